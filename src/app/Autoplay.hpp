#pragma once
// The headless run mode: the pilot plays matches and the run reports them as one JSON line.
// Through the menu (the default) it starts at build index 0 and reaches every match by
// pressing the menu's buttons; with a match chosen on the command line it loads that match
// directly, after doing what the menu's start would have done.
#include <cstdint>
#include <optional>
#include <string>

namespace sv {
class Engine;
}

namespace app {

struct AutoplayOptions {
    std::string mode = "campaign";  // campaign or endless (direct start)
    int level = 1;                  // global campaign level 1..100 (direct start)
    int environment = 0;            // 1..5; 0 picks the level's chapter (campaign) or 1
    // Start-up, then the menu; the next open campaign levels from the saved progress.
    bool throughMenu = false;
    int campaignRun = 1;  // matches to play through the menu
    uint64_t seed = 1;
    std::optional<std::string> dataDir;
    double maxSeconds = 900;  // simulated seconds of one match before it is stopped
    bool quiet = false;
};

struct AutoplayResult {
    std::string json;  // the summary line
    int status = 0;    // exit status
};

AutoplayResult RunAutoplay(const AutoplayOptions& options);

// A match started from the command line skips the menu, so this does what the menu's start and
// choices would: the missing preference keys with their defaults (the menu's own start-up
// pass), a generated name when there is none (the name entry a hurried player cancels), then
// the mode, level and environment. Returns the build index of the battle scene to load. The
// window's direct starts use it too.
int PrepareMatch(sv::Engine& engine, const AutoplayOptions& options);

// The campaign level the menu route plays next: the first open level, chapter by chapter, that
// has no stars yet; when every open level has stars, the last open one.
int NextOpenCampaignLevel(sv::Engine& engine);

}  // namespace app
