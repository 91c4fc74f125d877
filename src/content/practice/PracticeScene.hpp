#pragma once
// The practice arena (its own build index, after the five battle scenes): the battle scene of
// the arena chosen in the menu, with the match manager in practice mode, basic agents that
// keep coming from their spawners, and a respawn point that brings the player back after a
// countdown.
#include "content/GameData.hpp"

namespace sv {
class Engine;
}

namespace content {

void BuildPracticeScene(sv::Engine& engine, const GameData& data);

}  // namespace content
