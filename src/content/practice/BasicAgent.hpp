#pragma once
// The basic agent of the practice arena: the greybox enemy rig in its own colours with a
// rifle, a navigation agent, field of view and patrol, hit-scan shots at the player, and the
// body-part hit boxes through which the player's weapons reach its health.
#include "platform/core/Prefab.hpp"

namespace content {

sv::Prefab BasicAgentPrefab();

}  // namespace content
