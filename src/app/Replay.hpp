#pragma once
// Replay files: a headless pilot's run saved as what it needs to happen again - the run's
// options and seed, the saved progress it started from, and the input tape - stamped with the
// build and the data tables it was played with. Played back with the same build and tables
// it reaches the same result frame for frame; anything else is refused, because a different
// build or table plays a different match from the same input.
//
// The file is text: a first line of JSON (the header), then the tape (see InputTape).
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Autoplay.hpp"
#include "platform/input/InputTape.hpp"

namespace app {

struct Replay {
    AutoplayOptions options;                 // dataDir and quiet are not kept
    std::map<std::string, std::string> saved;  // the data folder's files at the start, by name
    sv::InputTape tape;
};

// Fingerprints: of this executable, and of the data tables it reads (every *.json in the
// tables folder, by name and content).
std::string BuildFingerprint();
std::string TablesFingerprint();

// The regular files of a data folder (each at most 1 MB; others are skipped), by name.
std::map<std::string, std::string> SnapshotDataFolder(const std::filesystem::path& folder);

std::string WriteReplayText(const Replay& r);
// False with the reason for a file that is not a replay, is damaged, or comes from another
// build or other tables.
bool ReadReplayText(const std::string& text, Replay& out, std::string& error);

bool SaveReplay(const std::filesystem::path& file, const Replay& r, std::string& error);
bool LoadReplay(const std::filesystem::path& file, Replay& out, std::string& error);

}  // namespace app
