/*
 * Runs one soldier as a state machine. OnFrame refreshes the target through Sense at intervals,
 * then lets the current state's method move, turn or shoot, and updates the animation last. Sense,
 * a hit or a squad mate's alert can supply target_, and targetVisible_ then decides between
 * fighting and searching. Enter makes nearly all state changes, stamping the time and choosing who
 * turns the body. Death comes in through the agent's onDeath hook and is final: Enter and OnFrame
 * do nothing once the state is Dead.
 */
#include "platform/kits/squad/SquadSoldier.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/Ragdoll.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/kits/squad/SquadAim.hpp"
#include "platform/kits/squad/SquadCaptain.hpp"
#include "platform/kits/squad/SquadGun.hpp"
#include "platform/kits/squad/SquadRegistry.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/Physics.hpp"

namespace sv::squad {

namespace {
double Now() {
    return Time().Time();
}

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

SquadSoldier* SoldierOf(const Component* c) {
    return c ? c->Get<SquadSoldier>() : nullptr;
}

// The first thing a line meets, leaving out the bodies of the given roots and all triggers.
const RayHit* FirstHit(const std::vector<RayHit>& hits, const Transform* skipA,
                           const Transform* skipB) {
    // The first match wins, so hits must come nearest first. Bodies are told apart by their root
    // transform, which lets one comparison leave out a whole soldier with its bones and gun.
    for (const RayHit& h : hits) {
        Transform* t = h.transform();
        if (!t) continue;
        const Transform* root = &t->root();
        if (root == skipA || root == skipB) continue;
        return &h;
    }
    return nullptr;
}
}  // namespace

const char* ToString(SoldierState s) {
    switch (s) {
        case SoldierState::Patrol:
            return "Patrol";
        case SoldierState::Follow:
            return "Follow";
        case SoldierState::Engage:
            return "Engage";
        case SoldierState::TakeCover:
            return "TakeCover";
        case SoldierState::InCover:
            return "InCover";
        case SoldierState::Search:
            return "Search";
        case SoldierState::Dead:
            return "Dead";
    }
    return "?";
}

Vector3 SquadSoldier::AimPointOf(const SceneObject& target) {
    // The best known middle of the body wins: the agent's own centre, then halfway between the
    // ends of an active capsule, then the collider's bounds, and last a point one unit above the
    // object.
    if (const auto* a = target.Get<SquadAgent>()) return a->BodyCentre();
    if (const auto* cc = target.Get<CharacterController>(); cc && cc->isActiveAndEnabled())
        return (cc->bottomSphereCenter() + cc->topSphereCenter()) * 0.5f;
    if (const auto* c = target.Get<Collider>(); c && c->inWorld()) return c->bounds().center;
    return target.transform().position() + math::kUp;
}

void SquadSoldier::OnCreate() {
    if (!agent) agent = Get<SquadAgent>();
    if (!nav) nav = Get<NavAgent>();
    if (!gun) gun = GetInChildren<SquadGun>();
    if (!aim) aim = GetInChildren<SquadAim>();
    if (!follower) follower = Get<FormationFollower>();
    if (!captain) captain = Get<SquadCaptain>();
    if (!animator) animator = GetInChildren<Animator>();
    Ref<SquadSoldier> self(this);
    if (SquadAgent* a = agent.get()) {
        // The hook set earlier is kept and runs first, so work wired by the scene is done before
        // this soldier falls.
        auto before = std::move(a->onDeath);
        a->onDeath = [self, before] {
            if (before) before();
            if (SquadSoldier* s = self.get()) s->Die();
        };
        // The hurt hook is chained only if the agent already has its health by now, so that link
        // must be set before this runs.
        if (SoldierHealth* h = a->health.get()) {
            auto was = std::move(h->onHurt);
            h->onHurt = [self, was](float amount, bool byPlayer) {
                if (was) was(amount, byPlayer);
                if (SquadSoldier* s = self.get()) s->Hurt(amount, byPlayer);
            };
        }
    }
}

void SquadSoldier::OnStart() {
    home_ = transform().position();
    if (SceneObject* p = engine().world.FindWithTag("Player")) player_ = p;
    // Spread the soldiers' looks over the frames.
    nextSense_ = Now() + Rng().Range(0.0f, senseInterval);
    stateSince_ = Now();
    // Only the default Patrol gives way to Follow; a state chosen before the start stays.
    if (state_ == SoldierState::Patrol && follower && follower->inSquad()) Enter(SoldierState::Follow);
}

void SquadSoldier::Enter(SoldierState s) {
    if (state_ == SoldierState::Dead) return;
    state_ = s;
    stateSince_ = Now();
    // While fighting or in cover TurnToward faces the body to the enemy, so the nav agent must not
    // turn it along its path at the same time.
    if (NavAgent* n = nav.get()) n->updateRotation = s != SoldierState::Engage && s != SoldierState::InCover;
    // When there is nowhere to hide, TakeCover moves straight on to InCover, so state_ may already
    // differ from s when Enter returns.
    if (s == SoldierState::TakeCover) TakeCover();
}

// ---- senses -------------------------------------------------------------------------------

bool SquadSoldier::IsHostile(const SceneObject& o) const {
    const SquadAgent* me = agent.get();
    if (&o == &object()) return false;
    // A soldier without an agent has no side, and all other soldiers and the player are hostile to
    // it.
    if (const auto* other = o.Get<SquadAgent>()) return !me || me->IsHostileTo(other->team);
    if (o.HasTag("Player")) return !me || me->hostileToPlayer();
    return false;
}

bool SquadSoldier::Alive(const SceneObject& o) const {
    if (!o.activeInHierarchy() || o.destroyQueued()) return false;
    if (const auto* a = o.Get<SquadAgent>()) return !a->dead();
    // Objects without an agent, such as the player, are judged by the targetAlive hook; with no
    // hook set, being active is enough.
    return !targetAlive || targetAlive(o);
}

bool SquadSoldier::CanSee(const SceneObject& o, bool tracking) const {
    const Vector3 eye = aim ? aim->EyePosition() : transform().position() + math::kUp * 1.6f;
    const Vector3 to = AimPointOf(o) - eye;
    const float d = math::Magnitude(to);
    if (d > viewDistance) return false;
    // The angle counts only for a new target beyond hearingDistance. Nearer ones are noticed even
    // from behind, and a target already tracked is not lost because the body turned away.
    // viewAngle is the full cone: 120 allows 60 degrees to each side.
    if (!tracking && d > hearingDistance &&
        math::Angle(Flat(transform().forward()), Flat(to)) > viewAngle * 0.5f)
        return false;
    const auto hits = Physics::CastRayAll(eye, to, d + 0.5f, LayerMask::kDefaultQueryLayers,
                                          TriggerQuery::Skip);
    const RayHit* first = FirstHit(hits, &const_cast<Transform&>(transform()).root(), nullptr);
    // A clear line counts as seen, so a target whose colliders the ray misses is still visible;
    // otherwise the first thing hit must belong to the target's own root.
    return !first || &first->transform()->root() == &const_cast<Transform&>(o.transform()).root();
}

void SquadSoldier::Sense() {
    if (!player_)
        if (SceneObject* p = engine().world.FindWithTag("Player")) player_ = p;
    SceneObject* cur = target_.get();
    // Checked before the search for others, so a target that died or changed sides is dropped at
    // once and not remembered for memorySeconds.
    if (cur && (!Alive(*cur) || !IsHostile(*cur))) {
        target_ = nullptr;
        cur = nullptr;
        targetVisible_ = false;
    }
    const Vector3 at = transform().position();
    const bool curVisible = cur && CanSee(*cur, true);

    // Candidates by distance; only the nearest few get a line-of-sight ray.
    struct Candidate {
        float distance;
        SceneObject* obj;
    };
    std::vector<Candidate> candidates;
    auto consider = [&](SceneObject& o) {
        // The current target is left out because it was judged above with the looser tracking
        // rule.
        if (&o == cur || !IsHostile(o) || !Alive(o)) return;
        const float d = math::Distance(at, o.transform().position());
        if (d <= viewDistance) candidates.push_back({d, &o});
    };
    if (SceneObject* p = player_.get()) consider(*p);
    SquadRegistry::Current().ForEach([&](SquadAgent& a) {
        if (&a.object() != &object() && !a.dead()) consider(a.object());
    });
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    SceneObject* best = nullptr;
    float bestDistance = INFINITY;
    // The list is sorted, so the first candidate in sight is the nearest one and no further rays
    // are needed.
    for (const Candidate& c : candidates) {
        if (!CanSee(*c.obj, false)) continue;
        best = c.obj;
        bestDistance = c.distance;
        break;
    }

    if (curVisible) {
        const float curDistance = math::Distance(at, cur->transform().position());
        // A rival must be clearly nearer to take over, or the aim would flip between two enemies
        // at like distances. With the current target 20 away, another must be closer than 12.
        SetTarget(best && bestDistance < curDistance * 0.6f ? best : cur, true);
    } else if (best) {
        SetTarget(best, true);
    } else if (cur) {
        targetVisible_ = false;
        // Until memorySeconds have passed the unseen target is kept, which lets Search go on
        // toward lastSeen_.
        if (Now() - lastSeenTime_ > memorySeconds) target_ = nullptr;
    }
}

void SquadSoldier::SetTarget(SceneObject* t, bool seen) {
    const bool fresh = t != target_.get();
    target_ = t;
    if (!t) return;
    if (seen) {
        targetVisible_ = true;
        lastSeen_ = t->transform().position();
        lastSeenTime_ = Now();
    }
    // target_ is already set at this point, so an alert that comes back from the squad stops at
    // Alert's first check. Telling only about a fresh target keeps repeated looks from repeating
    // the alarm.
    if (fresh) TellSquad(*t);
    if (state_ == SoldierState::Patrol || state_ == SoldierState::Follow || state_ == SoldierState::Search) {
        // Finding a known target again during a search costs no new reaction time; a new target,
        // or one met on patrol or in formation, does. In the cover states neither the delay nor
        // the switch to Engage happens, so hiding is finished first.
        if (fresh || state_ != SoldierState::Search) nextShot_ = Now() + reactionTime;
        Enter(SoldierState::Engage);
    }
}

void SquadSoldier::Alert(SceneObject& enemy) {
    // A soldier that has a target ignores the alert and does not pass it on. This also ends the
    // round of calls between Alert and TellSquad, since target_ is set before the squad is told.
    if (state_ == SoldierState::Dead || target_ || !IsHostile(enemy) || !Alive(enemy)) return;
    target_ = &enemy;
    // The enemy is only reported, not seen, so the soldier goes to look at its present position
    // and cannot shoot until Sense finds it.
    targetVisible_ = false;
    lastSeen_ = enemy.transform().position();
    lastSeenTime_ = Now();
    TellSquad(enemy);
    if (state_ != SoldierState::TakeCover && state_ != SoldierState::InCover) Enter(SoldierState::Search);
}

void SquadSoldier::TellSquad(SceneObject& enemy) {
    if (const SquadCaptain* c = captain.get())
        for (const auto& m : c->members)
            if (SquadSoldier* s = SoldierOf(m.get())) s->Alert(enemy);
    // A follower tells only its captain; the captain's own Alert then passes the news to the other
    // members.
    if (const FormationFollower* f = follower.get(); f && f->inSquad())
        if (SquadSoldier* s = SoldierOf(f->captain.get())) s->Alert(enemy);
}

// ---- the frame ----------------------------------------------------------------------------

void SquadSoldier::OnFrame() {
    if (state_ == SoldierState::Dead) return;
    if (const SquadAgent* a = agent.get(); a && a->dead()) return;
    const double now = Now();
    const float dt = Time().FrameTime();
    if (now >= nextSense_) {
        nextSense_ = now + senseInterval;
        Sense();
    }
    switch (state_) {
        case SoldierState::Patrol:
            Patrol(dt);
            break;
        case SoldierState::Follow:
            Follow();
            break;
        case SoldierState::Engage:
            Engage(dt);
            break;
        case SoldierState::TakeCover:
            // Enter has already picked the spot and started the run, so only the arrival is left
            // to watch.
            if (Arrived()) Enter(SoldierState::InCover);
            break;
        case SoldierState::InCover:
            InCover(dt);
            break;
        case SoldierState::Search:
            Search(dt);
            break;
        case SoldierState::Dead:
            break;
    }
    Animate();
}

void SquadSoldier::Patrol(float) {
    if (follower && follower->inSquad()) {
        Enter(SoldierState::Follow);
        return;
    }
    const double now = Now();
    // A goal it cannot reach (blocked by the crowd, off the mesh) is given up after a while.
    if (hasPatrolGoal_ && !Arrived() && now - patrolGoalTime_ < patrolGiveUpSeconds) return;
    if (hasPatrolGoal_) {
        // At a point: look about for a while, then on to the next.
        hasPatrolGoal_ = false;
        // Giving up on a goal takes the same way as reaching it: stop, wait patrolWait seconds,
        // then choose again.
        waitUntil_ = now + patrolWait;
        Hold();
    }
    if (now < waitUntil_) return;
    // Home is the goal when no other source gives one. Fixed patrol points come first, then the
    // hook, which may also change the speed, then a random point on the nav mesh around home.
    Vector3 goal = home_;
    float speed = patrolSpeed;
    if (patrolPoints.empty() && pickPatrolGoal && pickPatrolGoal(goal, speed)) {
        // The match's plan.
    } else if (!patrolPoints.empty()) {
        // Wrapped before use, so three points are visited as 0, 1, 2, 0, and an index left over
        // from a longer list still fits.
        patrolIndex_ %= static_cast<int>(patrolPoints.size());
        if (const Transform* p = patrolPoints[static_cast<size_t>(patrolIndex_)].get()) goal = p->position();
        ++patrolIndex_;
    } else if (const NavSystem* ns = NavSystem::Find()) {
        Vector3 p;
        if (ns->RandomPoint(home_, patrolRadius, p, nav ? nav->areaMask : kNavAllAreas)) goal = p;
    }
    patrolGoal_ = goal;
    patrolGoalTime_ = now;
    hasPatrolGoal_ = true;
    MoveTo(goal, speed);
}

void SquadSoldier::Follow() {
    const FormationFollower* f = follower.get();
    if (!f || !f->inSquad()) {
        Enter(SoldierState::Patrol);
        return;
    }
    const Vector3 slot = f->SlotPosition();
    const float d = math::Distance(Flat(slot), Flat(transform().position()));
    // Within 1.5 it stands still, so small moves of the captain do not make it shuffle; more than
    // 6 behind, it catches up at combatSpeed.
    if (d > 1.5f)
        MoveTo(slot, d > 6 ? combatSpeed : patrolSpeed);
    else
        Hold();
}

void SquadSoldier::Engage(float dt) {
    SceneObject* t = target_.get();
    if (!t) {
        Enter(SoldierState::Patrol);
        return;
    }
    if (!targetVisible_) {
        Enter(SoldierState::Search);
        return;
    }
    SquadGun* g = gun.get();
    const double now = Now();
    const bool dry = !g || g->empty() || g->reloading();
    // hurt_ stays set while the cooldown runs, so a soldier hit too soon after its last cover
    // still hides once the cooldown is over, if it is still fighting.
    if ((dry || hurt_) && now - lastCover_ >= coverCooldown) {
        hurt_ = false;
        Enter(SoldierState::TakeCover);
        return;
    }
    // Reached with an empty gun only during the cover cooldown: it then reloads in the open. dry
    // was read before this, so no shot is tried this frame.
    if (g && g->empty()) g->Reload();
    const Vector3 point = AimPointOf(*t);
    const float d = math::Distance(transform().position(), t->transform().position());
    if (d > shootDistance)
        MoveTo(t->transform().position(), combatSpeed);
    else
        Hold();
    const bool facing = !aim || aim->TurnToward(point, dt);
    if (!g || dry || d > shootDistance || !facing || now < nextShot_) return;
    if (burstLeft_ <= 0) {
        burstLeft_ = Rng().Range(burstMin, burstMax + 1);
        ++bursts_;
    }
    const Vector3 dir = aim ? aim->AimDirection(point) : math::Normalized(point - g->muzzlePosition());
    if (g->Fire(dir))
        if (Animator* a = animator.get(); a && a->HasState(1, "Shot")) a->Play("Shot", 1, 0.0f);
    --burstLeft_;
    // A burst of 3 gives two gaps of shotInterval, then a random pause once burstLeft_ reaches 0.
    nextShot_ = now + (burstLeft_ > 0 ? shotInterval : Rng().Range(burstPauseMin, burstPauseMax));
}

void SquadSoldier::TakeCover() {
    // The cooldown counts from the start of the run, not from leaving cover, so time spent hidden
    // is part of it.
    lastCover_ = Now();
    burstLeft_ = 0;
    // Started before the run, so the reload is partly or wholly done on arrival.
    if (SquadGun* g = gun.get(); g && g->ammo < g->magazine) g->Reload();
    const SceneObject* t = target_.get();
    // The threat is taken at head height, from where Hidden casts its rays; without a target the
    // last known position serves.
    const Vector3 threat = (t ? t->transform().position() : lastSeen_) + math::kUp * 1.6f;
    Vector3 spot;
    if (FindCover(threat, spot)) {
        cover_ = spot;
        MoveTo(spot, combatSpeed);
        return;
    }
    // Nowhere to hide: reload where it stands.
    cover_ = transform().position();
    Hold();
    // This runs inside Enter, which has already stored TakeCover, so the state written here is the
    // one that stays.
    state_ = SoldierState::InCover;
    stateSince_ = Now();
}

void SquadSoldier::InCover(float dt) {
    Hold();
    SquadGun* g = gun.get();
    if (g && g->ammo < g->magazine) g->Reload();
    if (const SceneObject* t = target_.get(); t && aim) aim->TurnToward(t->transform().position(), dt);
    // Both must be over, the hiding time and the reload, so a long reload keeps the soldier in
    // cover beyond coverSeconds.
    if (Now() - stateSince_ < coverSeconds || (g && g->reloading())) return;
    // Hits taken on the way or in cover are forgotten here, or Engage would send it back to hide
    // for them.
    hurt_ = false;
    // Back out: fight from here if the enemy shows, else go and find it.
    if (!target_)
        Enter(SoldierState::Patrol);
    else if (targetVisible_)
        Enter(SoldierState::Engage);
    else
        Enter(SoldierState::Search);
}

void SquadSoldier::Search(float) {
    // Sense drops a target unseen for memorySeconds, so the search can end here before the soldier
    // has reached the spot.
    if (!target_) {
        Enter(SoldierState::Patrol);
        return;
    }
    if (targetVisible_) {
        Enter(SoldierState::Engage);
        return;
    }
    MoveTo(lastSeen_, combatSpeed);
    if (Arrived() && Now() - lastSeenTime_ > memorySeconds) {
        target_ = nullptr;
        hasPatrolGoal_ = false;
        Enter(SoldierState::Patrol);
    }
}

// ---- cover --------------------------------------------------------------------------------

bool SquadSoldier::Hidden(const Vector3& threat, const Vector3& spot) const {
    const SceneObject* t = target_.get();
    const Transform* threatRoot = t ? &const_cast<Transform&>(t->transform()).root() : nullptr;
    const Transform* own = &const_cast<Transform&>(transform()).root();
    // A standing soldier's chest and head both out of the line of fire.
    for (float h : {1.1f, 1.6f}) {
        const Vector3 body = spot + math::kUp * h;
        const Vector3 to = body - threat;
        const float d = math::Magnitude(to);
        const auto hits = Physics::CastRayAll(threat, to, d, LayerMask::kDefaultQueryLayers,
                                              TriggerQuery::Skip);
        // The soldier's own body is skipped because it will have moved to the spot, and the
        // target's because the ray starts inside it. The ray ends at the tested height, so a wall
        // behind the spot does not count as cover.
        const RayHit* first = FirstHit(hits, own, threatRoot);
        // Another soldier is no cover: it moves.
        if (!first || first->transform()->root().object().Get<SquadAgent>()) return false;
    }
    return true;
}

bool SquadSoldier::FindCover(const Vector3& threat, Vector3& out) const {
    const NavSystem* ns = NavSystem::Find();
    if (!ns) return false;
    const Vector3 at = transform().position();
    const float threatDistance = math::Distance(Flat(at), Flat(threat));
    // A random start angle makes each search try different spots.
    const float turn = Rng().Range(0.0f, 360.0f);
    float bestScore = INFINITY;
    const int n = std::max(coverSamples, 4);
    for (int i = 0; i < n; ++i) {
        const float angle = turn + 360.0f * static_cast<float>(i) / static_cast<float>(n);
        // Samples alternate between an inner and an outer ring: with 8 samples and a radius of 10
        // they lie 45 degrees apart, at 4.5 and 10 in turn.
        const float r = coverSearchRadius * (i % 2 == 0 ? 0.45f : 1.0f);
        const Vector3 candidate = at + math::AngleAxis(angle, math::kUp) * Vector3(0, 0, r);
        NavHit hit;
        if (!ns->NearestPoint(candidate, hit, 2.0f, nav ? nav->areaMask : kNavAllAreas)) continue;
        const Vector3 p = hit.position;
        const float toThreat = math::Distance(Flat(p), Flat(threat));
        // The cheap distance test comes first, so spots closer than 4 to the threat cost no rays.
        if (toThreat < 4.0f || !Hidden(threat, p)) continue;
        // Near is good; running toward the enemy to hide is not.
        float score = math::Distance(at, p);
        // With the threat 15 away, a spot 5 off that lies 12 from the threat scores 5 + 8 = 13 and
        // loses to a spot 12 off that does not lead closer.
        if (toThreat < threatDistance - 2.0f) score += 8.0f;
        if (score < bestScore) {
            bestScore = score;
            out = p;
        }
    }
    // The score is still infinite when no spot passed, and out was then never written.
    return std::isfinite(bestScore);
}

// ---- moving, hurting, dying ---------------------------------------------------------------

void SquadSoldier::MoveTo(const Vector3& point, float speed) {
    NavAgent* n = nav.get();
    if (!n) return;
    n->speed = speed;
    n->isStopped = false;
    // Called every frame, so a new path is asked for only when there is none or the goal has moved
    // by more than 0.5; otherwise the path would be planned anew each time.
    if (!n->hasPath() && !n->pathPending())
        n->HeadFor(point);
    else if (math::Distance(n->destination(), point) > 0.5f)
        n->HeadFor(point);
}

void SquadSoldier::Hold() {
    if (NavAgent* n = nav.get()) n->isStopped = true;
}

bool SquadSoldier::Arrived() const {
    const NavAgent* n = nav.get();
    // Without a nav agent nothing can move, so it counts as arrived and no state waits for a walk
    // that never ends.
    if (!n) return true;
    if (n->pathPending()) return false;
    // The floor of 0.6 lets a soldier arrive even with a stoppingDistance of 0.
    return n->remainingDistance() <= std::max(0.6f, n->stoppingDistance);
}

void SquadSoldier::Animate() {
    Animator* a = animator.get();
    const NavAgent* n = nav.get();
    if (!a || !n) return;
    const Vector3 local = transform().InverseTransformDirection(n->velocity());
    const float dt = Time().FrameTime();
    // Speeds are given in units of patrolSpeed: at patrolSpeed 2, running ahead at 5 sets Forward
    // to 2.5. The floor of 0.1 avoids dividing by zero.
    a->Set("Forward", local.z / std::max(patrolSpeed, 0.1f), 0.1f, dt);
    a->Set("Horizontal", local.x / std::max(patrolSpeed, 0.1f), 0.1f, dt);
    if (a->layerCount() > 1) a->SetLayerWeight(1, state_ == SoldierState::Engage ? 1.0f : 0.0f);
}

void SquadSoldier::Hurt(float, bool byPlayer) {
    // The health calls onHurt before onDied, so the killing hit also passes through here while the
    // state is not yet Dead.
    if (state_ == SoldierState::Dead) return;
    hurt_ = true;
    if (Animator* a = animator.get(); a && a->HasState(1, "Hit")) a->Play("Hit", 1, 0.0f);
    if (target_) return;
    // Shot at by someone unseen: the player, or the nearest enemy about.
    if (byPlayer) {
        if (SceneObject* p = player_.get()) Alert(*p);
        return;
    }
    SceneObject* nearest = nullptr;
    // Looks twice as far as it can see, since the shot may have come from beyond its view.
    float best = viewDistance * 2;
    SquadRegistry::Current().ForEach([&](SquadAgent& other) {
        if (other.dead() || !IsHostile(other.object())) return;
        const float d = math::Distance(other.transform().position(), transform().position());
        if (d < best) {
            best = d;
            nearest = &other.object();
        }
    });
    if (nearest) Alert(*nearest);
}

void SquadSoldier::Die() {
    if (state_ == SoldierState::Dead) return;
    Hold();
    // Written directly, and before the ragdoll starts, so that no later Enter can bring the
    // soldier back into action.
    state_ = SoldierState::Dead;
    target_ = nullptr;
    CancelAllScheduled();
    const SoldierHealth* h = agent ? agent->health.get() : nullptr;
    // The health stores the push before it reports the death, so the body falls by the killing
    // hit.
    StartRagdoll(object(), h ? h->lastPush() : Vector3(0));
}

}  // namespace sv::squad
