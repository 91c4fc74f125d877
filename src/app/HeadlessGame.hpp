#pragma once
// A headless run of the game: the data folder made ready, the data tables checked, the engine
// made and its scenes registered, the start-up scene loaded.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sv {
class Engine;
}
namespace content {
struct GameData;
}

namespace app {

// The game's data tables; nullptr after printing why one of them is bad.
std::shared_ptr<const content::GameData> LoadTablesOrSay();

// nullptr after printing why (an unusable data folder or a bad data table).
std::unique_ptr<sv::Engine> OpenHeadlessGame(uint64_t seed, const std::optional<std::string>& dataDir);

}  // namespace app
