#pragma once
// The headless run mode: prepares a match the way the menus do, lets the pilot play it, and
// reports the outcome as one JSON line.
#include <cstdint>
#include <optional>
#include <string>

namespace sv {
class Engine;
}

namespace app {

struct AutoplayOptions {
    std::string mode = "campaign";  // campaign or endless
    int level = 1;                  // global campaign level 1..100
    int environment = 0;            // 1..5; 0 picks the level's chapter (campaign) or 1
    uint64_t seed = 1;
    std::optional<std::string> dataDir;
    double maxSeconds = 900;  // simulated seconds before the run is stopped
    bool quiet = false;
};

struct AutoplayResult {
    std::string json;  // the summary line
    int status = 0;    // exit status
};

AutoplayResult RunAutoplay(const AutoplayOptions& options);

// What the menus do before a match (the start-up defaults, then the mode, level and
// environment); returns the build index of the battle scene to load. The window's runs use it
// to start a match directly too.
int PrepareMatch(sv::Engine& engine, const AutoplayOptions& options);

}  // namespace app
