#pragma once
// The squad soldier's mind: it patrols (or keeps its slot behind its captain) until it sees a
// hostile, then turns to it and fires aimed bursts; when its magazine runs dry or it is hurt it
// runs to a place out of the enemy's line of fire, reloads there and comes back out to fight.
// A lost enemy is hunted at the place it was last seen for a while, then forgotten.
//
// Hostiles: in team deathmatch the members of the other team and, for the red team, the player
// (who fights on the green team); for mission enemies, the player. The nearest visible one is
// chosen; the current target is kept while it stays in sight unless another comes much nearer.
#include <functional>
#include <vector>

#include "platform/core/Object.hpp"

namespace sv {
class Animator;
class NavAgent;
}  // namespace sv

namespace sv::squad {

class FormationFollower;
class SquadAgent;
class SquadAim;
class SquadCaptain;
class SquadGun;

enum class SoldierState { Patrol, Follow, Engage, TakeCover, InCover, Search, Dead };
const char* ToString(SoldierState state);

class SquadSoldier : public Component {
  public:
    // ---- senses
    float viewDistance = 35;
    float viewAngle = 140;  // full cone, degrees
    // Anything this close is noticed whatever way the soldier faces.
    float hearingDistance = 5;
    float senseInterval = 0.2f;
    // Seconds a target out of sight is still hunted.
    float memorySeconds = 6;
    // ---- moving
    float patrolSpeed = 1.6f;
    float combatSpeed = 3.2f;
    std::vector<Ref<Transform>> patrolPoints;  // in turn; random points round home without them
    float patrolRadius = 12;
    float patrolWait = 2;
    float patrolGiveUpSeconds = 30;
    // ---- fighting
    float shootDistance = 30;
    float reactionTime = 0.5f;
    int burstMin = 3;
    int burstMax = 5;
    float shotInterval = 0.12f;
    float burstPauseMin = 0.7f;
    float burstPauseMax = 1.5f;
    // ---- cover
    float coverSearchRadius = 10;
    float coverCooldown = 5;    // seconds between hurried dashes for cover
    float coverSeconds = 2.5f;  // at least this long behind cover
    int coverSamples = 16;

    // Where to go next when patrolling without patrol points (a match's plan: advance, flank,
    // hold, hunt what the team saw). Returns false to fall back on a random point round home;
    // may set the speed to walk there at.
    std::function<bool(Vector3& goal, float& speed)> pickPatrolGoal;

    // Whether a target that is not a squad soldier (the player) still lives; true when unset.
    std::function<bool(const SceneObject& target)> targetAlive;

    Ref<SquadAgent> agent;
    Ref<NavAgent> nav;
    Ref<SquadGun> gun;
    Ref<SquadAim> aim;
    Ref<FormationFollower> follower;
    Ref<SquadCaptain> captain;
    Ref<Animator> animator;

    SoldierState state() const { return state_; }
    SceneObject* target() const { return target_.get(); }
    bool targetInSight() const { return targetVisible_; }
    const Vector3& lastKnownTargetPosition() const { return lastSeen_; }
    const Vector3& coverPoint() const { return cover_; }
    int burstsFired() const { return bursts_; }

    // Tells the soldier about an enemy it has not seen itself (a squad mate's call, a hit).
    void Alert(SceneObject& enemy);
    // Where a soldier looks at and shoots a target: the middle of its body.
    static Vector3 AimPointOf(const SceneObject& target);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

  private:
    void Sense();
    bool IsHostile(const SceneObject& o) const;
    bool Alive(const SceneObject& o) const;
    bool CanSee(const SceneObject& o, bool tracking) const;
    void SetTarget(SceneObject* t, bool seen);
    void TellSquad(SceneObject& enemy);
    void Patrol(float dt);
    void Follow();
    void Engage(float dt);
    void TakeCover();
    void InCover(float dt);
    void Search(float dt);
    bool FindCover(const Vector3& threat, Vector3& out) const;
    bool Hidden(const Vector3& threat, const Vector3& spot) const;
    void MoveTo(const Vector3& point, float speed);
    void Hold();
    bool Arrived() const;
    void Animate();
    void Hurt(float amount, bool byPlayer);
    void Die();
    void Enter(SoldierState s);

    SoldierState state_ = SoldierState::Patrol;
    Ref<SceneObject> target_;
    Ref<SceneObject> player_;
    bool targetVisible_ = false;
    Vector3 lastSeen_{0};
    double lastSeenTime_ = -1e9;
    double nextSense_ = 0;
    double stateSince_ = 0;
    double nextShot_ = 0;
    double lastCover_ = -1e9;
    int burstLeft_ = 0;
    int bursts_ = 0;
    bool hurt_ = false;
    Vector3 home_{0};
    Vector3 cover_{0};
    Vector3 patrolGoal_{0};
    bool hasPatrolGoal_ = false;
    double patrolGoalTime_ = 0;
    int patrolIndex_ = 0;
    double waitUntil_ = 0;
};

}  // namespace sv::squad
