#pragma once
// The player: capsule, cameras (the world's and the weapon's own), first-person controller,
// kill camera, health and inventory, with the weapons of the table under the weapon camera.
#include "content/battle/WeaponPrefabs.hpp"
#include "platform/core/Object.hpp"

namespace content {
struct GameData;
}

namespace content::battle {

sv::SceneObject& BuildPlayer(const GameData& data, WeaponSet& weapons);

}  // namespace content::battle
