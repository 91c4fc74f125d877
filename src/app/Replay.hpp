#pragma once
// Replay files: a run saved as what it needs to happen again - the run's options and seed, the
// saved progress it started from, and the input tape - stamped with the build and the data
// tables it was played with. Two kinds: a headless pilot's run (the pilots decide again, the
// tape drives the input), and a window run (a person's: the tape drives everything, with the
// window's own notes of each frame's time, screen and bindings, see HostTape). Played back with the same
// build and tables it reaches the same result frame for frame; anything else is refused, because a different
// build or table plays a different match from the same input.
//
// The file is text: a first line of JSON (the header), then the tape (see InputTape).
#include <array>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Autoplay.hpp"
#include "platform/input/InputTape.hpp"

namespace app {

// How a window run started, beyond the match options.
struct WindowStart {
    bool direct = false;    // a match named on the command line, loaded before the first frame
    bool keyLegend = true;  // the HUD's key legend (a desktop; a phone has none)
    bool touch = false;     // the touch controls showing from the start (--touch, a phone)
    int width = 1280, height = 720;
    std::array<int, 4> safeArea{0, 0, 0, 0};
};

struct Replay {
    // "pilot": a headless pilot's run; "window": a run in the window.
    std::string host = "pilot";
    WindowStart window;                      // for "window"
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

// Whether a replay can be written there (its folder exists and takes files); false with why.
// Asked before a run starts, so nobody plays a match whose replay cannot be kept.
bool ReplayFileWritable(const std::filesystem::path& file, std::string& error);
// The tape's first `frames` input frames (what came after belongs to no played frame).
sv::InputTape FramesOf(const sv::InputTape& tape, uint64_t frames);

bool SaveReplay(const std::filesystem::path& file, const Replay& r, std::string& error);
bool LoadReplay(const std::filesystem::path& file, Replay& out, std::string& error);

}  // namespace app
