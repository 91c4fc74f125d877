#include "app/Pilot.hpp"

#include <algorithm>
#include <cmath>

#include "match/Pickups.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/kits/squad/SoldierHealth.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "player/IHealth.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace app {
namespace {
constexpr float kRad2Deg = sv::math::kRad2Deg;
constexpr float kSteadyAim = 1.0f;  // degrees: close enough for a sniper rifle's single round

float YawOf(const sv::Vector3& d) {
    return std::atan2(d.x, d.z) * kRad2Deg;
}
// Positive looks down, as the controller counts it.
float PitchOf(const sv::Vector3& d) {
    const float len = glm::length(d);
    return len > 0 ? -std::asin(sv::math::Clamp(d.y / len, -1.0f, 1.0f)) * kRad2Deg : 0.0f;
}

sv::Vector3 AimPointOf(sv::SceneObject& enemy) {
    // Centre mass: what a player aims at on a figure.
    if (sv::Transform* chest = enemy.transform().Find("Chest")) return chest->position();
    return enemy.transform().position() + sv::Vector3(0, 1.3f, 0);
}

// The magazine of the weapon in hand, as the ammunition counter shows it.
WeaponReloadSystem* WeaponInHand(sv::SceneObject& player) {
    for (auto* r : player.GetAllInChildren<WeaponReloadSystem>())
        if (r->isActiveAndEnabled()) return r;
    return nullptr;
}
}  // namespace

bool PilotSettings::ForSkill(std::string_view skill, PilotSettings& out) {
    PilotSettings s;
    if (skill == "novice") {
        s.reactionSeconds = 0.55f;
        s.aimError = 2.6f;
        s.hurtHealth = 15.0f;
        // Heals late, throws only into a crowd, and never plays for the item stars.
        s.items.healBelow = 20.0f;
        s.items.groupSize = 3;
        s.items.itemDelay = 1.5f;
        s.items.playsChallenges = false;
    } else if (skill == "expert") {
        s.reactionSeconds = 0.12f;
        s.aimError = 0.5f;
        // Backs off to cover early, and looks round when shot by someone out of view.
        s.hurtHealth = 70.0f;
        s.searchAfterHit = 1.5f;
        // Heals while one more volley could still be survived, throws at once.
        s.items.healBelow = 60.0f;
        s.items.throwFar = 26.0f;
    } else if (skill != "average") {
        return false;
    }
    out = s;
    return true;
}

Pilot::Pilot(uint64_t seed, PilotSettings settings)
    : rng_(seed ^ 0x9E3779B97F4A7C15ull), s_(settings), hands_(seed, settings.items) {}

std::optional<sv::Vector3> Pilot::SeenPickup(const View& view) {
    // A player glances round for things to collect a few times a second, not every frame.
    glance_ -= sv::engine().clock.FrameTime();
    if (glance_ > 0) return std::nullopt;
    glance_ = kGlanceSeconds;
    sv::Camera* cam = sv::Camera::Main();
    if (!cam) return std::nullopt;
    std::optional<sv::Vector3> best;
    float bestDistance = INFINITY;
    auto consider = [&](const sv::Vector3& at, float reach) {
        const float d = glm::distance(at, view.eye);
        const sv::Vector3 vp = cam->ProjectToViewport(at);
        if (d > reach || vp.z <= 0 || vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1) return;
        if (d < bestDistance) bestDistance = d, best = at;
    };
    // Drops are small: seen from near. The crate's smoke shows across the arena.
    for (const CollectMoney* p : sv::engine().world.FindAll<CollectMoney>())
        consider(p->transform().position(), 18);
    for (const AirDropScript* c : sv::engine().world.FindAll<AirDropScript>())
        consider(c->transform().position(), 70);
    return best;
}

void Pilot::Count(const std::vector<sv::SceneObject*>& enemies, WeaponReloadSystem* w, float health) {
    if (lastHealth_ >= 0 && health < lastHealth_) {
        tally_.damageTaken += lastHealth_ - health;
        sinceHit_ = 0;
    }
    lastHealth_ = health;
    // Rounds: the magazine of the weapon in hand going down (a reload or a switch starts over).
    const PilotWeapons::Kind held = w ? PilotWeapons::KindOf(w->object().name()) : PilotWeapons::Kind::Other;
    if (w) {
        if (w == lastWeapon_ && w->bulletCount < lastRounds_) {
            tally_.shots += lastRounds_ - w->bulletCount;
            if (held == PilotWeapons::Kind::Launcher) tally_.rockets += lastRounds_ - w->bulletCount;
        }
        lastWeapon_ = w;
        lastRounds_ = w->bulletCount;
    } else {
        lastWeapon_ = nullptr;
    }
    // Only the enemies of this frame are kept, so a destroyed one never lends its record to a
    // newcomer.
    auto& seen = scratch_;
    seen.clear();
    for (sv::SceneObject* e : enemies) {
        // Every enemy kind takes its hits through the kit's health on its root.
        const auto* h = e->transform().root().object().Get<sv::squad::SoldierHealth>();
        if (!h) continue;
        const float now = h->health;
        if (auto it = enemyHealth_.find(h); it != enemyHealth_.end() && now < it->second) {
            ++tally_.hits;
            tally_.damageDealt += it->second - now;
            // The match counts a kill toward the sniper's star while the SRS-A1 is in hand.
            if (it->second > 0 && now <= 0 && held == PilotWeapons::Kind::Sniper) ++tally_.sniperKills;
        }
        seen.emplace(h, now);
    }
    std::swap(enemyHealth_, seen);
}

bool Pilot::InClearSight(const View& view, sv::SceneObject& enemy, sv::Vector3& aimPoint) const {
    aimPoint = AimPointOf(enemy);
    const sv::Vector3 d = aimPoint - view.eye;
    const float dist = glm::length(d);
    if (dist < 0.1f || dist > s_.viewDistance) return false;
    sv::Camera* cam = sv::Camera::Main();
    if (!cam) return false;
    const sv::Vector3 vp = cam->ProjectToViewport(aimPoint);
    if (vp.z <= 0 || vp.x < 0.02f || vp.x > 0.98f || vp.y < 0.02f || vp.y > 0.98f) return false;
    // Nothing solid in between: the first thing along the line is part of that soldier.
    sv::RayHit hit;
    const uint32_t mask = ~sv::LayerMask::Of(sv::engine().world.NameToLayer("Player"));
    if (!sv::Physics::CastRay(view.eye, d, hit, dist + 0.5f, mask, sv::TriggerQuery::Skip)) return false;
    sv::Collider* c = hit.collider();
    return c && &c->object().transform().root() == &enemy.transform().root();
}

sv::SceneObject* Pilot::PickTarget(const std::vector<sv::SceneObject*>& enemies, const View& view,
                                   sv::Vector3& aimPoint) {
    sv::SceneObject* best = nullptr;
    float bestScore = INFINITY;
    inSight_ = 0;
    nearest_ = INFINITY;
    for (sv::SceneObject* e : enemies) {
        if (auto* agent = e->Get<sv::squad::SquadAgent>();
            agent && (agent->dead() || !agent->hostileToPlayer()))
            continue;  // down already, or one of his own side (their look tells them apart)
        if (const IHealth* h = e->Get<IHealth>(); h && !h->IsAlive()) continue;
        sv::Vector3 p;
        if (!InClearSight(view, *e, p)) continue;
        ++inSight_;
        nearest_ = std::min(nearest_, glm::length(p - view.eye));
        // Prefer the one nearest the crosshair, then the nearest.
        const sv::Vector3 d = p - view.eye;
        const float off = std::fabs(sv::math::DeltaAngle(view.yaw, YawOf(d)));
        const float score = off + glm::length(d) * 0.5f + (e == target_.get() ? -10.0f : 0.0f);
        if (score < bestScore) {
            bestScore = score;
            best = e;
            aimPoint = p;
        }
    }
    return best;
}

void Pilot::Wander(sv::Engine& engine, const View& view, sv::Transform& player, float& moveX, float& moveY,
                   float& turn) {
    auto* nav = engine.FindSystem<sv::NavSystem>();
    const float dt = engine.clock.FrameTime();
    waypointTimer_ -= dt;
    const sv::Vector3 here = player.position();
    const float flat = glm::length(
        sv::Vector2(here.x - (waypoint_ ? waypoint_->x : 0), here.z - (waypoint_ ? waypoint_->z : 0)));
    if (!waypoint_ || waypointTimer_ <= 0 || flat < (pickupGoal_ ? 0.4f : 2.0f)) {
        pickupGoal_ = false;
        // Head for the far side of the arena, where enemies come from, with some spread.
        sv::Vector3 goal{rng_.Range(-20.0f, 20.0f), 0, rng_.Range(-5.0f, 22.0f)};
        sv::NavHit hit;
        if (nav && nav->NearestPoint(goal, hit, 6.0f)) goal = hit.position;
        waypoint_ = goal;
        waypointTimer_ = 8.0f;
        scanDirection_ = rng_.Value() < 0.5f ? -1.0f : 1.0f;
    }
    sv::Vector3 next = *waypoint_;
    if (nav) {
        sv::NavPath path;
        nav->FindPath(here, *waypoint_, path);
        if (path.corners.size() >= 2) next = path.corners[1];
    }
    sv::Vector3 to = next - here;
    to.y = 0;
    const float want = YawOf(to);
    const float delta = sv::math::DeltaAngle(view.yaw, want);
    // Turn toward the path while sweeping the view a little, as a player checks corners.
    turn = sv::math::Clamp(delta, -s_.turnSpeed * dt, s_.turnSpeed * dt) * 0.6f +
           scanDirection_ * 25.0f * dt * std::sin(static_cast<float>(engine.clock.Time()) * 1.3f);
    if (std::fabs(delta) < 60.0f) moveY = 1.0f;
    moveX = 0;
}

void Pilot::Act(sv::Engine& engine) {
    auto& input = engine.System<sv::InputSystem>();
    auto& keys = input.scripted();
    sv::SceneObject* player = engine.world.FindWithTag("Player");
    sv::Camera* cam = sv::Camera::Main();
    if (!player || !cam) {
        keys.Clear();
        return;
    }
    // The interface first: a panel, a guide or an item button takes the frame, as does a weapon
    // swap on the match's weapon panel while it is under way. Meanwhile the hands stay still.
    if (hands_.Act(engine) || weapons_.OnPanel(engine, hands_)) {
        for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) keys.SetAxis(axis, 0);
        keys.Release("Fire");
        if (s_.fingers) fingers_.LiftAll(engine);
        fireHeld_ = false;
        return;
    }
    const float dt = engine.clock.FrameTime();
    View view;
    view.eye = cam->transform().position();
    view.forward = cam->transform().forward();
    view.yaw = YawOf(view.forward);
    view.pitch = PitchOf(view.forward);

    float moveX = 0, moveY = 0, turnYaw = 0, turnPitch = 0;
    bool fire = false;
    float aimOff = INFINITY;  // degrees between the aim and where it wants it
    sv::Vector3 aim;
    // Everyone tagged as an enemy, looked up once for the frame's aiming and its tally.
    const std::vector<sv::SceneObject*> enemies = engine.world.FindAllWithTag("AI");
    sv::SceneObject* target = dt > 0 ? PickTarget(enemies, view, aim) : nullptr;
    if (target != target_.get()) seenFor_ = 0;
    target_ = target;
    IHealth* health = FindHealth(*player);
    const float hp = health ? static_cast<float>(health->Health()) : 100.0f;
    // While a tape plays back, the pilot still decides everything (it sees the same match, so it
    // keeps the same tally and record), but the input layer takes only the tape's input.
    sinceHit_ += dt;
    // Nothing the pilot does this frame changes the weapon in hand before the next step.
    WeaponReloadSystem* const inHand = WeaponInHand(*player);
    Count(enemies, inHand, hp);

    if (target) {
        ++framesWithTarget_;
        seenFor_ += dt;
        // The hand wobbles: a new small offset a few times a second.
        wobbleTimer_ -= dt;
        if (wobbleTimer_ <= 0) {
            wobble_ = {rng_.Range(-s_.aimError, s_.aimError), rng_.Range(-s_.aimError, s_.aimError)};
            wobbleTimer_ = rng_.Range(0.15f, 0.4f);
        }
        const sv::Vector3 d = aim - view.eye;
        const float dyaw = sv::math::DeltaAngle(view.yaw, YawOf(d) + wobble_.x);
        const float dpitch = PitchOf(d) + wobble_.y - view.pitch;
        const float maxStep = s_.turnSpeed * dt;
        // Fast on a big turn, fine on the last degrees.
        turnYaw = sv::math::Clamp(dyaw * 0.35f, -maxStep, maxStep);
        turnPitch = sv::math::Clamp(dpitch * 0.35f, -maxStep, maxStep);
        const float off = std::sqrt(dyaw * dyaw + dpitch * dpitch);
        aimOff = off;
        fire = seenFor_ >= s_.reactionSeconds && off <= s_.fireCone + s_.aimError;
        // A grenade at a group (or toward a grenade challenge), once it is lined up.
        if (fire && hands_.MaybeThrow(engine, inSight_, glm::length(d))) fire = false;
        strafeTimer_ -= dt;
        if (strafeTimer_ <= 0) {
            strafe_ = rng_.Range(-1, 2) * 0.7f;
            strafeTimer_ = rng_.Range(0.8f, 2.0f);
        }
        moveX = strafe_;
        // Hurt: back away from the shooter toward cover behind.
        if (hp < s_.hurtHealth) moveY = -1.0f;
        waypoint_.reset();
    } else if (dt > 0 && sinceHit_ < s_.searchAfterHit) {
        // Shot by someone out of view: stop and turn to find him, as a player looks round.
        turnYaw = scanDirection_ * s_.turnSpeed * dt;
        waypoint_.reset();
    } else if (dt > 0) {
        // Something to collect in view: that is where it goes next.
        if (!pickupGoal_)
            if (auto goal = SeenPickup(view)) {
                waypoint_ = *goal;
                waypointTimer_ = 12.0f;
                pickupGoal_ = true;
            }
        Wander(engine, view, player->transform(), moveX, moveY, turnYaw);
    }

    lull_ = target ? 0.0f : lull_ + dt;
    // The star weapons come out when the fight suits them; a change takes the trigger finger.
    if (dt > 0) {
        WeaponSituation ws;
        ws.target = target != nullptr;
        ws.targetDistance = target ? glm::length(aim - view.eye) : 0.0f;
        ws.nearest = nearest_;
        ws.inSight = inSight_;
        ws.hurt = hp < s_.hurtHealth;
        ws.rocketsFired = tally_.rockets;
        ws.sniperKills = tally_.sniperKills;
        if (const WeaponReloadSystem* w = inHand) {
            ws.inHand = w->object().name();
            ws.rounds = w->bulletCount;
            ws.reserve = w->clipCount;
        }
        if (weapons_.Act(engine, hands_, ws, dt)) fire = false;
    }
    if (WeaponReloadSystem* w = inHand) {
        const std::string& name = w->object().name();
        // Reload when dry, and top up a used magazine when nothing has been in sight a while.
        const bool dry = w->bulletCount <= 0;
        const bool topUp =
            lull_ >= s_.lullReload &&
            static_cast<float>(w->bulletCount) < s_.lullReloadShare * static_cast<float>(w->maxBulletCount);
        // Fingers have no reload button: a dry magazine reloads by itself.
        if ((dry || (topUp && !s_.fingers)) && w->clipCount > 0 && !w->isReloading) {
            if (!s_.fingers) keys.Tap("Reload");
            ++reloadsAsked_;
            fire = false;
            lull_ = 0;
        }
        // A rocket needs room: nothing solid closer than the blast would reach back from.
        if (fire && name.find("Launcher") != std::string::npos) {
            const uint32_t mask = ~sv::LayerMask::Of(sv::engine().world.NameToLayer("Player"));
            sv::RayHit hit;
            if (sv::Physics::CastRay(view.eye, view.forward, hit, s_.blastMargin, mask,
                                     sv::TriggerQuery::Skip))
                fire = false;
        }
        // The scoped sniper shoots on letting go: press, then let go on the next frame.
        if (fire && name.find("Sniper") != std::string::npos && fireHeld_) fire = false;
        // One slow round at a time: a sniper rifle waits until the aim has settled on the mark.
        if (fire && PilotWeapons::KindOf(name) == PilotWeapons::Kind::Sniper && aimOff > kSteadyAim)
            fire = false;
    }

    // The look axes are in the controller's units: degrees per unit of sensitivity.
    float sens = menus::ReadSensitivity(engine.prefs);
    if (sens <= 0) sens = 1;
    if (s_.fingers) {
        fingers_.Play(engine, moveX, moveY, turnYaw / sens, -turnPitch / sens, fire);
        fireHeld_ = fire;
        return;
    }
    keys.SetAxis("Mouse X", turnYaw / sens);
    keys.SetAxis("Mouse Y", -turnPitch / sens);
    keys.SetAxis("Horizontal", moveX);
    keys.SetAxis("Vertical", moveY);
    if (fire)
        keys.Press("Fire");
    else
        keys.Release("Fire");
    fireHeld_ = fire;
}

}  // namespace app
