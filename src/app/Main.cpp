/*
 * Turns the argument list into one run and its exit status. A leading tool name takes the
 * remaining arguments past the option parser; otherwise the options are parsed and the first
 * branch that fits wins, in the order error, help, replay, window, autoplay, plain frames. Results
 * of the headless runs go to stdout as JSON, while errors go to stderr.
 */
#include "app/Main.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/Autoplay.hpp"
#include "app/Balance.hpp"
#include "app/CommandLine.hpp"
#include "app/HeadlessGame.hpp"
#include "app/ReplayRun.hpp"
#include "app/SaveStatus.hpp"
#include "app/SaveTool.hpp"
#include "app/window/WindowedRun.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/core/DataFolder.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace app {

namespace {
// Status 1 means the game could not be opened or its progress could not be saved.
int RunFrames(const Options& o) {
    auto game = OpenHeadlessGame(o.seed, o.dataDir);
    if (!game) return 1;
    sv::Engine& engine = *game;
    // Started after the game is open, so wall_seconds leaves out the loading time.
    const auto wallStart = std::chrono::steady_clock::now();
    // The default applies only when no count was given; an explicit 0 is passed on as 0.
    const uint64_t frames = o.frames.value_or(600);
    engine.Run(frames);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    nlohmann::json summary = {
        {"frames", engine.clock.FrameCount()},      {"seed", o.seed},
        {"scene", engine.scenes.ActiveIndex()},     {"objects", engine.world.ObjectCount()},
        {"simulated_seconds", engine.clock.Time()}, {"wall_seconds", wall}};
    // Flushed before SaveFailure is asked, so that a failure of this last write can still be
    // reported.
    engine.prefs.Flush();
    const std::string saveFailure = SaveFailure(engine);
    summary["saved"] = saveFailure.empty();
    if (!saveFailure.empty()) summary["save_error"] = saveFailure;
    std::printf("%s\n", summary.dump().c_str());
    // Pushes the summary out before the error text, which keeps their order when both streams
    // share one destination.
    std::fflush(stdout);
    if (!saveFailure.empty()) {
        std::fprintf(stderr, "sarvorak: the progress of this run could not be saved: %s\n",
                     saveFailure.c_str());
        return 1;
    }
    return 0;
}
}  // namespace

int RunMain(const std::vector<std::string>& args) {
    // Recognised only as the first argument; the tool gets the rest without this word.
    if (!args.empty() && args.front() == "save") return RunSaveTool({args.begin() + 1, args.end()});
    if (!args.empty() && args.front() == "balance") return RunBalance({args.begin() + 1, args.end()});
    ParseResult parsed = ParseOptions(args);
    // Tested before help, so a command line with an error ends with 2 even if it also asks for
    // help.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "sarvorak: %s\n%s", parsed.error.c_str(), Usage().c_str());
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::printf("%s", Usage().c_str());
        return 0;
    }
    if (o.quiet) sv::Log::SetLevel(sv::LogLevel::Warning);
    // Comes before the headless test, so a replay takes this path with or without --headless.
    if (o.replay) return RunReplay(o);
    // Headless runs never touch the display or the sound card.
    if (!o.headless) return RunWindowed(o);
    if (o.autoplay) {
        AutoplayOptions ao;
        ao.mode = o.mode;
        ao.level = o.level;
        ao.environment = o.environment;
        ao.seed = o.seed;
        ao.dataDir = o.dataDir;
        ao.maxSeconds = o.maxSeconds;
        ao.pilot = o.pilot;
        ao.loadout = o.loadout;
        ao.recordFile = o.record;
        // Without a match named on the command line the pilot starts where a player does.
        ao.throughMenu = !o.matchChosen || o.viaMenu;
        // Without --campaign-run this is 1.
        ao.campaignRun = o.campaignRun.value_or(1);
        ao.quiet = o.quiet;
        const AutoplayResult r = RunAutoplay(ao);
        // The status is returned even when there is no JSON to print.
        if (!r.json.empty()) {
            std::printf("%s\n", r.json.c_str());
            std::fflush(stdout);
        }
        return r.status;
    }
    return RunFrames(o);
}

}  // namespace app
