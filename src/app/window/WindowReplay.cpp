// --replay in the window: either kind of replay shown at its recorded pace. A window run's
// tape drives the window's own notes too (HostTape); a headless pilot run is played by the same
// route as the headless replay, with the window showing each of its fixed frames.
#include <SDL.h>

#include <chrono>
#include <cstdio>

#include "app/Autoplay.hpp"
#include "app/CommandLine.hpp"
#include "app/HeadlessGame.hpp"
#include "app/Replay.hpp"
#include "app/window/KeyBindings.hpp"
#include "app/window/MatchWatch.hpp"
#include "app/window/Png.hpp"
#include "app/window/WindowedRun.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/UiSystem.hpp"

namespace app {
namespace {

// A headless run's pilots at the controls again, the window showing every frame.
int ShowPilotReplay(const Options& o, Replay& r, const std::filesystem::path& folder,
                    const std::shared_ptr<const content::GameData>& data) {
    SessionOptions so;
    // The cameras' own size: a headless run's cameras never learn another.
    so.window.width = 1280;
    so.window.height = 720;
    so.window.vsync = false;
    so.seed = r.options.seed;
    so.dataFolder = folder;
    so.fixedFrameTime = true;
    so.sound = !o.screenshot.has_value();
    so.startScenes = [data](sv::Engine& e) {
        // As a headless engine has them, before the scenes are built: the touch interface flag
        // up, no key legend.
        sv::InputSystem& in = e.System<sv::InputSystem>();
        in.touchInterface = true;
        in.keyLegend.clear();
        content::RegisterScenes(e, data);
        e.scenes.Load(content::kStartupScene);
    };
    std::string error;
    auto session = OpenWindowOrSay(so);
    if (!session) return 1;
    session->PlayAsHeadless();
    session->StartPlayback(std::move(r.tape));
    AutoplayOptions ao = r.options;
    ao.dataDir = folder.string();
    ao.quiet = o.quiet;
    const uint64_t frames = o.frames.value_or(0);
    int status = 0;
    uint64_t n = 0;
    ao.step = [&](sv::Engine& e) {
        if (!session->Frame()) {
            e.Quit();
            return;
        }
        if (o.screenshot && ++n == frames) {
            if (!WritePng(*o.screenshot, session->window().ReadPixels(), error)) {
                std::fprintf(stderr, "sarvorak: %s\n", error.c_str());
                status = 1;
            }
            e.Quit();
            return;
        }
        if (!o.screenshot && frames > 0 && ++n >= frames) e.Quit();
        session->Present();
    };
    const AutoplayResult res = RunAutoplayOn(session->engine(), ao);
    if (!res.json.empty()) {
        std::printf("%s\n", res.json.c_str());
        std::fflush(stdout);
    }
    return status ? status : res.status;
}

}  // namespace

int RunWindowedReplay(const Options& o, Replay& r, const std::filesystem::path& folder) {
    const std::shared_ptr<const content::GameData> data = LoadTablesOrSay();
    if (!data) return 1;
    if (r.host == "pilot") return ShowPilotReplay(o, r, folder, data);

    SessionOptions so;
    so.window.width = r.window.width;
    so.window.height = r.window.height;
    so.window.vsync = false;  // the tape sets the pace
    so.seed = r.options.seed;
    so.dataFolder = folder;
    so.sound = !o.screenshot.has_value();
    so.safeArea = r.window.safeArea;
    const AutoplayOptions match = r.options;
    const bool direct = r.window.direct;
    const bool touch = r.window.touch, legend = r.window.keyLegend;
    so.startScenes = [data, match, direct, touch, legend](sv::Engine& e) {
        // What the recorded window showed before its scenes were built.
        sv::InputSystem& in = e.System<sv::InputSystem>();
        in.touchInterface = touch;
        in.keyLegend = legend ? KeyLegend() : std::string();
        StartWindowScenes(e, data, match, direct, false);
    };
    auto session = OpenWindowOrSay(so);
    if (!session) return 1;
    session->StartPlayback(std::move(r.tape));
    const auto wallStart = std::chrono::steady_clock::now();
    MatchWatch watch;
    int status = PlayWindowFrames(*session, o, watch);
    if (!session->playbackError().empty()) {
        std::fprintf(stderr, "sarvorak: --replay: its input tape is damaged (%s)\n",
                     session->playbackError().c_str());
        status = 1;
    }
    sv::Engine& engine = session->engine();
    engine.prefs.Flush();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("%s\n", watch.Summary(engine, r.options.seed, wall).c_str());
    std::fflush(stdout);
    return status;
}

}  // namespace app
