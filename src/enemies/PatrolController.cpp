/*
 * Steers an agent from point to point: PatrolHandler, called repeatedly after Initialize, checks
 * arrival, lets NextPoint choose and sends the agent there. current_ is -1 until a point is
 * chosen.
 */
#include "enemies/PatrolController.hpp"

#include "platform/core/Engine.hpp"
#include "platform/nav/NavAgent.hpp"

void PatrolController::Initialize(sv::Transform* self, sv::NavAgent* navMeshAgent) {
    self_ = self;
    agent_ = navMeshAgent;
    current_ = -1;
}

void PatrolController::NextPoint() {
    const int n = points ? static_cast<int>(points->size()) : 0;
    if (n == 0) {
        current_ = -1;
        return;
    }
    if (patrolType == PatrolType::Sequential) {
        // From -1 this gives point 0; with 3 points, 2 wraps to 0.
        current_ = (current_ + 1) % n;
    } else if (n == 1 || current_ < 0) {
        current_ = sv::Rng().Range(0, n);
    } else {
        // Never the point it stands at.
        int next = sv::Rng().Range(0, n - 1);
        // The draw covers one value fewer and skips the current index: with 4 points and current_
        // 1, draws 0, 1, 2 become 0, 2, 3.
        if (next >= current_) ++next;
        current_ = next;
    }
}

void PatrolController::PatrolHandler() {
    sv::NavAgent* agent = agent_.get();
    sv::Transform* self = self_.get();
    if (!agent || !self || !points || points->empty()) return;
    const sv::Transform* at = current_ >= 0 && current_ < static_cast<int>(points->size())
                                  ? (*points)[static_cast<size_t>(current_)].get()
                                  : nullptr;
    // Multiplying by this drops height, so a point above or below the agent's origin can still be
    // reached.
    const sv::Vector3 flat(1, 0, 1);
    const bool reached =
        at && sv::math::Distance(agent->nextPosition() * flat, at->position() * flat) <= reachDistance;
    if (!at || reached) {
        NextPoint();
        at = current_ >= 0 ? (*points)[static_cast<size_t>(current_)].get() : nullptr;
        if (at) agent->HeadFor(at->position());
        return;
    }
    // Back on the patrol after a fight (the agent was sent elsewhere), or the path was dropped:
    // walk to the point again.
    const bool elsewhere = !agent->pathPending() && sv::math::Distance(agent->destination() * flat,
                                                                       at->position() * flat) > reachDistance;
    // A pending path is left to finish; asking again each call would keep restarting it.
    if (elsewhere || (!agent->hasPath() && !agent->pathPending())) agent->HeadFor(at->position());
}
