/*
 * Feeds a squad soldier match-level goals through a callback installed at start. When asked, it
 * first looks through the registry for a living team mate with a target, and otherwise rolls a
 * move based on the centres of the two spawn groups. Either way the chosen spot is moved onto the
 * nav mesh before it is handed back.
 */
#include "match/TeamBot.hpp"

#include "match/GameManager.hpp"
#include "match/MultiplayerMode.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/kits/squad/SquadRegistry.hpp"
#include "platform/kits/squad/SquadSoldier.hpp"
#include "platform/nav/NavSystem.hpp"

namespace {

// Gives null unless a game manager exists, carries the multiplayer mode and that mode has
// IshouldFunction set.
const MultiplayerMode* RunningMode() {
    const GameManager* gm = GameManager::instance.get();
    const MultiplayerMode* mm = gm ? gm->Get<MultiplayerMode>() : nullptr;
    return mm && mm->IshouldFunction ? mm : nullptr;
}

// Averages the positions of the group's direct children: two at x 0 and x 10 give x 5. A missing
// or empty group returns false before the division and leaves out untouched.
bool Centre(const sv::Ref<sv::Transform>& group, sv::Vector3& out) {
    const sv::Transform* g = group.get();
    if (!g || g->childCount() == 0) return false;
    sv::Vector3 sum(0);
    for (int i = 0; i < g->childCount(); ++i) sum += g->GetChild(i)->position();
    out = sum / static_cast<float>(g->childCount());
    return true;
}

}  // namespace

void TeamBot::OnStart() {
    if (auto* agent = Get<sv::squad::SquadAgent>())
        agent->SetAimAssist(sv::Preferences().GetInt(menus::prefkey::Tick) == 1);
    if (auto* soldier = Get<sv::squad::SquadSoldier>()) {
        // The callback outlives this call, so it holds a Ref and checks it each time instead of
        // keeping a bare pointer.
        sv::Ref<TeamBot> self(this);
        soldier->pickPatrolGoal = [self](sv::Vector3& goal, float& speed) {
            const TeamBot* b = self.get();
            return b && b->PickGoal(goal, speed);
        };
    }
}

// goal and speed may already have been written when this returns false, so a caller may use them
// only on true.
bool TeamBot::PickGoal(sv::Vector3& goal, float& speed) const {
    const auto* me = Get<sv::squad::SquadAgent>();
    const MultiplayerMode* mm = RunningMode();
    const sv::NavSystem* nav = sv::NavSystem::Find();
    if (!me || me->team == 0 || !mm || !nav) return false;
    const sv::Vector3 at = transform().position();

    // What the team knows: the nearest place a mate last saw an enemy.
    bool heard = false;
    float nearest = INFINITY;
    sv::squad::SquadRegistry::Current().ForEach([&](sv::squad::SquadAgent& a) {
        if (&a == me || a.dead() || a.team != me->team) return;
        const auto* s = a.Get<sv::squad::SquadSoldier>();
        if (!s || !s->target()) return;
        const float d = sv::math::Distance(at, s->lastKnownTargetPosition());
        if (d < nearest) {
            nearest = d;
            goal = s->lastKnownTargetPosition();
            heard = true;
        }
    });
    sv::Vector3 target;
    if (heard) {
        speed = advanceSpeed;
        target = goal;
    } else {
        sv::Vector3 own, enemy;
        const bool green = me->team == sv::squad::SquadAgent::kPlayerTeam;
        if (!Centre(green ? mm->GreenTeamPos : mm->redTeamPos, own) ||
            !Centre(green ? mm->redTeamPos : mm->GreenTeamPos, enemy))
            return false;
        const sv::Vector3 across = enemy - own;
        // A sideways unit vector. With the enemy centre 40 m away along z, side points along x,
        // and the flank goal below lies 26 m forward and 16 m to one side.
        const sv::Vector3 side = sv::math::Normalized(glm::cross(sv::math::kUp, across));
        const float length = sv::math::Magnitude(across);
        const int roll = sv::Rng().Range(0, 10);
        if (roll < 5) {
            // Advance on the enemy's end.
            target = enemy + sv::Vector3(sv::Rng().Range(-8.0f, 8.0f), 0, sv::Rng().Range(-4.0f, 4.0f));
            speed = advanceSpeed;
        } else if (roll < 8) {
            // Round a flank, two thirds of the way over.
            const float s = sv::Rng().Range(0, 2) == 0 ? -1.0f : 1.0f;
            target = own + across * 0.65f + side * (s * length * 0.4f);
            speed = advanceSpeed;
        } else {
            // Hold the middle for a while.
            target = own + across * 0.5f + side * sv::Rng().Range(-length * 0.3f, length * 0.3f);
            speed = holdSpeed;
        }
    }
    sv::NavHit hit;
    // The computed target may lie off the nav mesh, so the goal becomes the point found on it, and
    // with none found there is no plan.
    if (!nav->NearestPoint(target, hit, 6.0f)) return false;
    goal = hit.position;
    return true;
}
