#pragma once
// The headless run mode: the pilot plays matches and the run reports them as one JSON line.
// Through the menu (the default) it starts at build index 0 and reaches every match by
// pressing the menu's buttons; with a match chosen on the command line it loads that match
// directly, after doing what the menu's start would have done.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sv {
class Engine;
class InputTape;
}

namespace app {

struct AutoplayOptions {
    std::string mode = "campaign";  // campaign, endless, practice or tdm (direct start; tdm also through the menu)
    int level = 1;                  // global campaign level 1..100 (direct start)
    int environment = 0;            // 1..5; 0 picks the level's chapter (campaign) or 1
    // Start-up, then the menu; the next open campaign levels from the saved progress.
    bool throughMenu = false;
    int campaignRun = 1;  // matches to play through the menu
    uint64_t seed = 1;
    std::optional<std::string> dataDir;
    double maxSeconds = 900;  // simulated seconds of one match before it is stopped
    std::string pilot = "average";  // the match pilot's skill (see PilotSettings::ForSkill)
    // Weapons the pilot owns and carries in the slots (backup, primary, secondary); none: the
    // saved loadout.
    std::optional<std::array<int, 3>> loadout;
    // Saves the run as a replay file there (see Replay.hpp).
    std::optional<std::string> recordFile;
    // Plays this tape back instead of letting the pilots act (the replay's own options and
    // saved progress must be the run's).
    std::shared_ptr<const sv::InputTape> playback;
    bool quiet = false;
    // Runs one frame instead of Engine::Step: a window showing the run (a replay played back in
    // the window). Unset: the engine steps headless.
    std::function<void(sv::Engine&)> step;
};

struct AutoplayResult {
    std::string json;  // the summary line
    int status = 0;    // exit status
};

AutoplayResult RunAutoplay(const AutoplayOptions& options);
// The same on an engine already made (with the scenes registered and the start-up scene
// loaded, as OpenHeadlessGame does): the window's replay of a headless run.
AutoplayResult RunAutoplayOn(sv::Engine& engine, const AutoplayOptions& options);

// A match started from the command line skips the menu, so this does what the menu's start and
// choices would: the missing preference keys with their defaults (the menu's own start-up
// pass), a generated name when there is none (the name entry a hurried player cancels), then
// the mode, level and environment. Returns the build index of the battle scene to load. The
// window's direct starts use it too.
int PrepareMatch(sv::Engine& engine, const AutoplayOptions& options);

class MenuPilot;
class Pilot;

// Both pilots at the controls of a running game, one frame at a time (the window's autoplay):
// the menu pilot while the menu is up, aiming at the next open campaign level; the match pilot
// in a battle; then the results panel's "NextLevel" after a win, "Home" otherwise. It goes on
// until the game is closed.
class AutoplayDriver {
  public:
    explicit AutoplayDriver(uint64_t seed);
    ~AutoplayDriver();
    // Call before each Step.
    void Act(sv::Engine& engine);
    int matchesStarted() const { return matches_; }

  private:
    uint64_t seed_;
    std::unique_ptr<MenuPilot> menu_;
    std::unique_ptr<Pilot> pilot_;
    bool menuArmed_ = false;
    int matches_ = 0;
};

// The campaign level the menu route plays next: the first open level, chapter by chapter, that
// has no stars yet; when every open level has stars, the last open one.
int NextOpenCampaignLevel(sv::Engine& engine);

}  // namespace app
