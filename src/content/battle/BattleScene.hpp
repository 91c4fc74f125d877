#pragma once
// The battle scenes (build indices 2 to 6): an arena, the player, the spawn-point groups with
// their level records, the HUD and panels, and the match manager wired to all of them.
#include <memory>

#include "content/GameData.hpp"

namespace sv {
class Engine;
}

namespace content {

// Builds the battle scene of an environment (1..5) into the running engine.
void BuildBattleScene(sv::Engine& engine, const GameData& data, int environment);

}  // namespace content
