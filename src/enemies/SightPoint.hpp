#pragma once
// Where an enemy looks and aims at a target. Scene objects stand on their origin, so the
// origin of the player lies on the floor; sight and shots go to the middle of the body instead,
// or they would graze the ground at range and be stopped by ankle-high clutter.
#include "platform/core/Transform.hpp"

namespace enemies {

// The centre of the target's body collider (character capsule first), else its position.
sv::Vector3 SightPoint(const sv::Transform& target);

}  // namespace enemies
