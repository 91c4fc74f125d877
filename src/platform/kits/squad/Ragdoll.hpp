#pragma once
// A soldier's body let go: its animation and legs stop, every bone's rigid body falls freely
// with its collider on, and the last hit pushes it over.
#include "platform/core/Object.hpp"

namespace sv::squad {

// Lets the body under root fall. push is the last hit's push (direction times strength).
void StartRagdoll(SceneObject& root, const Vector3& push);

}  // namespace sv::squad
