#pragma once
// A squad-kit soldier in greybox: a capsule body with head, chest, upper and lower hit boxes,
// its health and death report wired to the match, on the nav mesh.
#include "platform/core/Prefab.hpp"

namespace content {

sv::Prefab BasicSoldierPrefab(int team = 0);

}  // namespace content
