/*
 * Plays a saved run back in a throwaway data folder and turns the outcome into an exit status. The
 * folder is made and filled with the replay's saved files first, because whichever route plays the
 * run is given it as its data folder. There are three routes: the window, the window's frame notes
 * replayed without drawing, and the headless pilot. The last two have their summary printed here,
 * and once made the folder is removed whether the run succeeded or not.
 */
#include "app/ReplayRun.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/Autoplay.hpp"
#include "app/CommandLine.hpp"
#include "app/Replay.hpp"
#include "app/window/HostTape.hpp"
#include "app/window/KeyBindings.hpp"
#include "app/window/MatchWatch.hpp"
#include "app/window/WindowedRun.hpp"
#include "content/GameData.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/UiSystem.hpp"

namespace app {
namespace {}  // namespace

std::string PlayWindowRunHeadless(Replay& r, const std::filesystem::path& folder, std::string& error,
                                  const std::function<void(sv::Engine&)>& atEnd) {
    // The engine started as the window starts it, and every frame given what the window gave
    // it then (HostTape), without drawing.
    std::shared_ptr<const content::GameData> data;
    try {
        data = content::LoadGameData();
    } catch (const content::DataError& e) {
        error = e.what();
        return {};
    }
    sv::EngineOptions eo;
    // Seed and data folder must be those of the recorded run; with others the same input leads to
    // a different match.
    eo.seed = r.options.seed;
    eo.headless = true;
    eo.dataFolder = folder;
    sv::Engine engine(eo);
    sv::InputSystem& in = engine.System<sv::InputSystem>();
    in.keyLegend = r.window.keyLegend ? KeyLegend() : std::string();
    in.touchInterface = r.window.touch;
    const auto& a = r.window.safeArea;
    engine.System<sv::UiSystem>().SetSafeInsets(float(a[0]), float(a[1]), float(a[2]), float(a[3]));
    StartWindowScenes(engine, data, r.options, r.window.direct, false);
    // The tape is moved out of the replay, so the same Replay object cannot be played a second
    // time.
    in.StartPlayback(std::move(r.tape));
    const auto wallStart = std::chrono::steady_clock::now();
    HostTape host;
    HostBindings bindings;
    MatchWatch watch;
    while (!in.playbackFinished() && !engine.app.quitRequested()) {
        HostFrame f;
        // A note that cannot be taken ends the loop with its reason in error; the summary below
        // still covers the frames played before it.
        if (!host.Take(in, f, error)) break;
        // The recorded state goes in before the step that uses it, while the screen size goes in
        // after, so it counts from the next step.
        ApplyHostFrame(engine, f, bindings);
        engine.Step();
        ApplyScreenSize(engine, f.width, f.height);
        watch.AfterFrame(engine);
    }
    engine.prefs.Flush();
    if (atEnd) atEnd(engine);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return watch.Summary(engine, r.options.seed, wall);
}

int RunReplay(const Options& o) {
    Replay r;
    std::string error;
    if (!LoadReplay(*o.replay, r, error)) {
        std::fprintf(stderr, "sarvorak: --replay: %s\n", error.c_str());
        return 1;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "sarvorak-replay-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "sarvorak: --replay: cannot make a scratch data folder\n");
        return 1;
    }
    const std::filesystem::path scratch = pattern;
    int status = 0;
    for (const auto& [name, bytes] : r.saved) {
        if (!sv::WriteFileAtomic(scratch / name, bytes, &error)) {
            std::fprintf(stderr, "sarvorak: --replay: %s\n", error.c_str());
            // A failed write rules out the playback, but control still reaches the cleanup at the
            // end.
            status = 1;
        }
    }
    if (status == 0) {
        if (!o.headless) {
            status = RunWindowedReplay(o, r, scratch);
        } else if (r.host == "window") {
            const std::string summary = PlayWindowRunHeadless(r, scratch, error);
            if (!summary.empty()) {
                std::printf("%s\n", summary.c_str());
                std::fflush(stdout);
            }
            if (!error.empty()) {
                // An empty summary means the game data did not load, so the error is printed as it
                // is; otherwise the error came from a frame note and is reported as damage to the
                // tape.
                std::fprintf(
                    stderr, "sarvorak: --replay: %s\n",
                    summary.empty() ? error.c_str() : ("its input tape is damaged (" + error + ")").c_str());
                status = 1;
            }
        } else {
            AutoplayOptions ao = r.options;
            ao.dataDir = scratch.string();
            ao.quiet = o.quiet;
            ao.playback = std::make_shared<sv::InputTape>(std::move(r.tape));
            const AutoplayResult res = RunAutoplay(ao);
            if (!res.json.empty()) {
                std::printf("%s\n", res.json.c_str());
                std::fflush(stdout);
            }
            status = res.status;
        }
    }
    std::error_code ec;
    // With an error code passed in, a failed cleanup neither throws nor changes the run's status.
    std::filesystem::remove_all(scratch, ec);
    return status;
}

}  // namespace app
