#pragma once
// The player's motion pieces (head bob, landing dip, field-of-view kick, lean, grab,
// footsteps) with the settings the battle scenes use.
#include "platform/core/Object.hpp"

namespace content::battle {

void AddPlayerMotion(sv::SceneObject& player);

}  // namespace content::battle
