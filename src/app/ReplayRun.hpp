#pragma once
// --replay FILE: a saved run played back, headless or in the window, on a scratch copy of the
// saved progress it started from (the player's own folder is never touched).
#include <filesystem>
#include <functional>
#include <string>

namespace sv {
class Engine;
}

namespace app {

struct Options;
struct Replay;

// A window run's replay played headless on the saved progress already in `dataFolder`: its
// summary line; `error` says why it stopped early (a damaged note), empty otherwise. `atEnd`
// sees the engine after the last frame.
std::string PlayWindowRunHeadless(Replay& replay, const std::filesystem::path& dataFolder, std::string& error,
                                  const std::function<void(sv::Engine&)>& atEnd = {});

// Prints the run's summary line; returns the exit status.
int RunReplay(const Options& options);

}  // namespace app
