#pragma once
// Whether the game's saved progress can be used and kept: the check before a run opens the
// data folder, and what a run reports when saving failed.
#include <filesystem>
#include <string>

namespace sv {
class Engine;
}

namespace app {

// False, with the reason, when a save file exists but cannot be read at all (permissions, not
// a regular file, too large). Such a file may hold all the progress, so the game does not
// start over it rather than treat it as damage.
bool SaveFilesReadable(const std::filesystem::path& dataFolder, std::string& problem);

// Why saving failed during the run (preferences or stars), empty when everything was kept.
std::string SaveFailure(sv::Engine& engine);

}  // namespace app
