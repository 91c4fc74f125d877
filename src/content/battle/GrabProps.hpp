#pragma once
// Loose objects in the arenas that the player can grab and throw.
#include "content/EnvironmentTable.hpp"
#include "platform/core/Object.hpp"

namespace content::battle {

// A few small crates and cans beside the first player spawns, on the floor and clear of the
// arena's boxes; returns how many were placed.
int AddGrabProps(sv::SceneObject& arena, const Environment& env);

}  // namespace content::battle
