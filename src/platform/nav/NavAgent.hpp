#pragma once
// A navigation agent: walks its object over the scene's nav mesh toward a destination,
// steering around the other agents. While enabled on an active object it is one member of the
// NavSystem's crowd; the crowd moves it after the frame hooks and routines.
//
// Root motion: with updatePosition off the agent still simulates its own position
// (nextPosition) and proposes desiredVelocity, but never moves the object. The owner moves the
// object (from animation) and then hands the result back with SetNextPosition, which slides
// the simulated position along the mesh to it; Warp teleports instead.
#include <cstdint>
#include <limits>

#include "platform/core/Object.hpp"
#include "platform/nav/NavTypes.hpp"

namespace sv {

struct NavCrowd;

enum class NavAvoidance { None, Low, Medium, Good, High };

class NavAgent : public Component {
  public:
    // Tunables, read by the crowd every frame.
    float speed = 3.5f;             // m/s, top speed along the path
    float angularSpeed = 120.0f;    // degrees/s, turning with updateRotation
    float acceleration = 8.0f;      // m/s^2
    float stoppingDistance = 0.0f;  // the agent stops when its path has this much left
    bool autoBraking = true;        // slow down so as to stop at the stopping distance
    float radius = 0.5f;            // size for avoiding other agents
    float height = 2.0f;
    float baseOffset = 0.0f;  // the object's pivot above the agent's feet
    uint32_t areaMask = kNavAllAreas;
    NavAvoidance avoidance = NavAvoidance::Good;
    bool isStopped = false;      // hold still; the path is kept
    bool updatePosition = true;  // the agent moves the object
    bool updateRotation = true;  // the agent turns the object toward where it walks

    // Heads for target (or the mesh point nearest to it). False when the agent is not on a
    // mesh or no mesh lies within 32 m of target (the path status is then Invalid). Asking
    // again for the same point keeps the current path; asking while a path is still being
    // planned queues the newest point, which is planned next.
    bool HeadFor(const Vector3& target);
    // The point being walked to (on the mesh); the agent's own position when it has none.
    Vector3 destination() const;
    // Drops the destination; the agent brakes to a stop.
    void ResetPath();
    // Teleports the agent (and, with updatePosition, the object) to the mesh point at
    // position, keeping its destination. False, changing nothing, when position is not on
    // the mesh; an agent that was off the mesh is back on it after a successful warp.
    bool Warp(const Vector3& position);
    // Slides the simulated position along the mesh toward position (the root-motion sync).
    void SetNextPosition(const Vector3& position);
    // SetNextPosition(nextPosition() + offset).
    void Move(const Vector3& offset);

    // Path length left to the destination: 0 without a destination or on arrival, infinite
    // while the path is being planned or when there is none.
    float remainingDistance() const;
    Vector3 desiredVelocity() const;  // where the crowd wants it to go, avoidance included
    Vector3 velocity() const;         // how it actually moves
    Vector3 nextPosition() const;     // the simulated position (feet)
    Vector3 steeringTarget() const;   // the next corner of the path
    NavPathStatus pathStatus() const;
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    friend class NavSystem;
    friend struct NavCrowd;
    static NavCrowd* Crowd();

    int slot_ = -1;  // crowd index; -1 while off the mesh
    bool registered_ = false;
    bool hasTarget_ = false;
    bool targetFailed_ = false;   // nothing of the mesh near the destination
    bool targetOffMesh_ = false;  // the destination lies beyond the mesh: the path is partial
    bool queued_ = false;
    bool wrote_ = false;
    bool syncedPosition_ = false;  // updatePosition as of the last crowd step
    Vector3 requested_{0};
    Vector3 target_{0};
    Vector3 queuedTarget_{0};
    Vector3 lastWritten_{0};
    Vector3 lastNext_{0};
    mutable float remaining_ = 0;
    mutable uint64_t remainingStamp_ = 0;
};

}  // namespace sv
