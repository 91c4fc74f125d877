#pragma once
// The main menu scene (build index 1): the 3D background, the menu canvas with every panel,
// and the menu controller wired to all of them.
#include "content/GameData.hpp"

namespace sv {
class Engine;
}

namespace content {

void BuildMenuScene(sv::Engine& engine, const GameData& data);

}  // namespace content
