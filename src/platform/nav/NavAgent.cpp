/*
 * Connects a component to the Detour crowd run by NavSystem. Enabling registers the agent, which
 * HeadFor and Warp need before they do anything; disabling or destroying takes it out again.
 * Setters hand the change to the crowd, while getters look up the live dtCrowdAgent and combine
 * its target state with the flags kept here. When there is no crowd or no live agent, getters fall
 * back to stored positions, zero vectors, infinity or false.
 */
#include "platform/nav/NavAgent.hpp"

#include <cmath>

#include "platform/nav/NavSystem.hpp"
#include "platform/nav/detail/NavCrowd.hpp"

namespace sv {

using navdetail::FromDt;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Keeps NaN and infinity out of the crowd. A NaN compares false with everything, so the distance
// test in HeadFor would not catch it.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The crowd is looked up on every call rather than kept: it belongs to the engine.
NavCrowd* NavAgent::Crowd() {
    NavSystem* system = NavSystem::Find();
    return system ? system->crowd_.get() : nullptr;
}

namespace {
const dtCrowdAgent* AgentIn(const NavCrowd* c, const NavAgent& a) {
    return c ? c->AgentOf(a) : nullptr;
}
}  // namespace

void NavAgent::OnEnabled() {
    NavSystem::Get().crowd_->Register(*this);
}

void NavAgent::OnDisabled() {
    NavCrowd* c = Crowd();
    if (c) c->Unregister(*this);
}

void NavAgent::OnDestroyed() {
    NavCrowd* c = Crowd();
    if (c) c->Unregister(*this);
}

bool NavAgent::HeadFor(const Vector3& target) {
    NavCrowd* c = Crowd();
    if (!c || !registered_ || slot_ < 0 || !Finite(target)) return false;
    // Compares with the raw point asked for, not with the mesh point in target_. A target that
    // failed is tried again even when the point is the same.
    if (hasTarget_ && !targetFailed_ && glm::length(target - requested_) < 1e-4f) return true;
    requested_ = target;
    hasTarget_ = true;
    remainingStamp_ = 0;
    if (NavCrowd::Pending(*c->AgentOf(*this))) {
        // True here means accepted, not reachable. If A is being planned and B, then C arrive, C
        // overwrites B.
        queued_ = true;
        queuedTarget_ = target;
        return true;
    }
    // An older queued point must not replace this one later.
    queued_ = false;
    return c->ApplyTarget(*this, target);
}

Vector3 NavAgent::destination() const {
    NavCrowd* c = Crowd();
    const dtCrowdAgent* ag = AgentIn(c, *this);
    if (!hasTarget_) return nextPosition();
    if (ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !targetFailed_) return FromDt(ag->targetPos);
    return target_;
}

void NavAgent::ResetPath() {
    NavCrowd* c = Crowd();
    if (c && c->crowd && slot_ >= 0) c->crowd->resetMoveTarget(slot_);
    hasTarget_ = queued_ = targetFailed_ = targetOffMesh_ = false;
    remainingStamp_ = 0;
}

// Asks for registered_ but not for a slot, because an agent off the mesh has slot_ -1 and may
// return this way.
bool NavAgent::Warp(const Vector3& position) {
    NavCrowd* c = Crowd();
    if (!c || !registered_ || !Finite(position)) return false;
    return c->Relocate(*this, position);
}

void NavAgent::SetNextPosition(const Vector3& position) {
    NavCrowd* c = Crowd();
    if (!c || slot_ < 0 || !Finite(position)) return;
    c->SurfaceMove(*this, position);
    if (updatePosition) c->WriteObject(*this);
}

void NavAgent::Move(const Vector3& offset) {
    SetNextPosition(nextPosition() + offset);
}

float NavAgent::remainingDistance() const {
    if (!hasTarget_) return 0;
    NavCrowd* c = Crowd();
    const dtCrowdAgent* ag = AgentIn(c, *this);
    // A queued target also counts as unknown, since the current path still leads to the point it
    // replaces.
    if (!ag || targetFailed_ || queued_ || NavCrowd::Pending(*ag) ||
        ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return kInfinity;
    return c->Remaining(*this);
}

Vector3 NavAgent::desiredVelocity() const {
    NavCrowd* c = Crowd();
    const dtCrowdAgent* ag = AgentIn(c, *this);
    return ag ? FromDt(ag->nvel) : Vector3(0);
}

Vector3 NavAgent::velocity() const {
    NavCrowd* c = Crowd();
    const dtCrowdAgent* ag = AgentIn(c, *this);
    return ag ? FromDt(ag->vel) : Vector3(0);
}

Vector3 NavAgent::nextPosition() const {
    NavCrowd* c = Crowd();
    const dtCrowdAgent* ag = AgentIn(c, *this);
    if (ag) return FromDt(ag->npos);
    // Without a live agent, the last simulated position serves if there is one, otherwise the
    // object's own feet.
    return registered_ && wrote_ ? lastNext_ : NavCrowd::FeetOf(*this);
}

Vector3 NavAgent::steeringTarget() const {
    NavCrowd* c = Crowd();
    const dtCrowdAgent* ag = AgentIn(c, *this);
    if (!ag) return nextPosition();
    // With no corners left this is the agent's own position, so the direction toward it is zero.
    return ag->ncorners > 0 ? FromDt(ag->cornerVerts) : FromDt(ag->npos);
}

NavPathStatus NavAgent::pathStatus() const {
    if (!hasTarget_) return NavPathStatus::Complete;
    NavCrowd* c = Crowd();
    const dtCrowdAgent* ag = AgentIn(c, *this);
    if (!ag || targetFailed_ || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavPathStatus::Invalid;
    // Tested before the Detour state, so a target beyond the mesh reads Partial even while
    // planning. Other pending paths fall through to Complete; check pathPending as well.
    if (targetOffMesh_) return NavPathStatus::Partial;
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial) return NavPathStatus::Partial;
    return NavPathStatus::Complete;
}

bool NavAgent::hasPath() const {
    if (!hasTarget_ || targetFailed_) return false;
    NavCrowd* c = Crowd();
    const dtCrowdAgent* ag = AgentIn(c, *this);
    return ag && (ag->targetState == DT_CROWDAGENT_TARGET_VALID ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

bool NavAgent::pathPending() const {
    if (!hasTarget_) return false;
    NavCrowd* c = Crowd();
    const dtCrowdAgent* ag = AgentIn(c, *this);
    return ag && (queued_ || NavCrowd::Pending(*ag));
}

bool NavAgent::isOnNavMesh() const {
    NavCrowd* c = Crowd();
    const dtCrowdAgent* ag = AgentIn(c, *this);
    return ag && ag->active && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

}  // namespace sv
