#pragma once
// Builds a greybox arena from its table entry: floor, walls, platforms, ramps and cover, each
// with its collider, physics material, ground tag, drawn box and nav-mesh input.
#include "content/EnvironmentTable.hpp"

namespace sv {
class SceneObject;
}

namespace content {

// Layers the game uses (besides the engine's built-in ones).
inline constexpr int kLayerPlayer = 8;
inline constexpr int kLayerEnemy = 9;
inline constexpr int kLayerWeapon = 10;
void RegisterGameLayers();

// The arena under a new root object named "Environment"; the nav mesh is baked from it.
sv::SceneObject& BuildArena(const Environment& env);

}  // namespace content
