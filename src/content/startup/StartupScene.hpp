#pragma once
// Build index 0: the services that live for the whole run, and the loading bar that takes the
// player on to the main menu once start-up has finished.
namespace sv {
class Engine;
}

namespace content {

struct GameData;

void BuildStartupScene(sv::Engine& engine, const GameData& data);

}  // namespace content
