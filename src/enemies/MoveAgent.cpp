/*
 * obstacleAvoid decides who moves the object: the agent while it is false, OnFrame itself while it
 * is true. Each frame runs the front probe, the side probes if a detour is on and the front gives
 * nothing to avoid, the test for an obstacle left behind, and last the object's own step. The
 * agent gets its destination at the start and when a detour ends, so a target that moves in
 * between is not followed by the agent.
 */
#include "enemies/MoveAgent.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/DebugLines.hpp"

void MoveAgent::SetTarget(sv::Transform* tIn) {
    target = tIn;
}

void MoveAgent::OnStart() {
    if (!nma) nma = Get<sv::NavAgent>();
    if (sv::NavAgent* a = nma.get())
        if (const sv::Transform* t = target.get()) a->HeadFor(t->position());
    // Unset probe points fall back to the object itself, so the rays may share one origin.
    if (!probePoint) probePoint = &transform();
    if (!leftR) leftR = &transform();
    if (!rightR) rightR = &transform();
}

// Casts from a side point along the object's forward and adds its push to dir, which the caller
// steers by. A false from the left probe makes OnFrame try the right one.
bool MoveAgent::SideProbe(const sv::Transform& from, const sv::Color& color, sv::Vector3& dir) {
    sv::RayHit hit;
    const sv::Vector3 origin = from.position();
    if (!sv::Physics::CastRay(origin, transform().forward(), hit, probeRange)) return false;
    if (obstacleInPath.get() == target.get()) return false;
    sv::DebugLines::DrawLine(origin, hit.point, color);
    obstacleAvoid = true;
    if (sv::NavAgent* a = nma.get()) a->isStopped = true;
    sv::Transform* hitT = hit.transform();
    if (!hitT || hitT == &transform()) return false;
    obstacleInPath = hitT;
    dir += hit.normal * turnSpeed;
    return true;
}

void MoveAgent::OnFrame() {
    const sv::Transform* goal = target.get();
    if (!goal) return;
    sv::Transform& self = transform();
    sv::NavAgent* agent = nma.get();
    sv::Vector3 dir = sv::math::Normalized(goal->position() - self.position());

    sv::RayHit hit;
    const sv::Transform& front = probePoint.get() ? *probePoint.get() : self;
    const bool frontHit = sv::Physics::CastRay(front.position(), self.forward(), hit, probeRange);
    // Once the recorded obstacle is the target itself, neither the front nor the side probes push
    // away from it, so the object can close in on it.
    if (frontHit && obstacleInPath.get() != goal) {
        sv::Log::Debug("Found an object in path! - " + object().name());
        sv::DebugLines::DrawLine(front.position(), hit.point, sv::Color::Green());
        obstacleAvoid = true;
        if (agent) {
            agent->isStopped = true;
            agent->ResetPath();
        }
        sv::Transform* hitT = hit.transform();
        if (hitT && hitT != &self) {
            obstacleInPath = hitT;
            sv::Log::Debug("I hit: " + hitT->object().name());
            sv::Log::Debug("moving around an object - " + object().name());
            // The push outweighs the unit direction to the target: with turnSpeed 50, a target at
            // (0, 0, 1) and a normal of (0, 0, -1) give (0, 0, -49).
            dir += hit.normal * turnSpeed;
        }
    } else if (obstacleAvoid) {
        const sv::Transform& left = leftR.get() ? *leftR.get() : self;
        const sv::Transform& right = rightR.get() ? *rightR.get() : self;
        if (!SideProbe(left, sv::Color::Red(), dir)) SideProbe(right, sv::Color::Green(), dir);
    }

    if (const sv::Transform* obstacle = obstacleInPath.get()) {
        // A negative dot means the obstacle's origin is over 90 degrees off forward: facing +z, an
        // offset of (2, 0, -0.1) gives -0.1 and ends the detour.
        if (glm::dot(self.forward(), obstacle->position() - self.position()) < 0) {
            sv::Log::Debug("Back on Navigation! unit - " + object().name());
            obstacleAvoid = false;
            obstacleInPath = nullptr;
            if (agent) {
                // The object has moved by itself since the agent stopped, so the route is set anew
                // from here before the agent is released.
                agent->ResetPath();
                agent->HeadFor(goal->position());
                agent->isStopped = false;
            }
        }
    }

    if (obstacleAvoid) {
        // The frame time is also the Slerp fraction: at 0.02 s the object turns 2% of the
        // remaining angle. The length of dir does not speed up the turn, and a zero dir is skipped
        // because it has no direction to look in.
        const float dt = sv::Time().FrameTime();
        if (sv::math::Normalized(dir) != sv::Vector3(0))
            self.SetRotation(sv::math::Slerp(self.rotation(), sv::math::LookRotation(dir), dt));
        const float speed = agent ? agent->speed : 0.0f;
        // The step follows the current facing, not dir, so the path curves as the object turns.
        // Without an agent the speed is 0 and it only turns.
        self.SetPosition(self.position() + self.forward() * speed * dt);
    }
}
