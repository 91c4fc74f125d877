#pragma once
// The game's battle scene in a real window for the drawing benchmarks: the shipped tables, the
// start-up scene, then the chosen campaign match with its guide already seen, drawn `warmup`
// frames so that pictures are uploaded before measuring. Skips the benchmark (and returns
// null) when the tables do not load or no window opens (run under xvfb-run without a display).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Autoplay.hpp"
#include "app/window/WindowedRun.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "menus/PrefKeys.hpp"

namespace svbench {

inline std::unique_ptr<app::WindowedSession> OpenBattleWindow(benchmark::State& state, app::AutoplayOptions match,
                                                              int width = 1280, int height = 720, int warmup = 10) {
    app::SessionOptions o = app::SessionOptions::Repeatable(width, height);
    std::shared_ptr<const content::GameData> data;
    try {
        data = content::LoadGameData();
    } catch (const content::DataError& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
    o.startScenes = [data, match](sv::Engine& e) {
        content::RegisterScenes(e, data);
        e.scenes.Load(content::kStartupScene);
        e.Step();
        e.prefs.SetInt(menus::prefkey::GamePlayTutorial, 1);
        e.scenes.Load(app::PrepareMatch(e, match));
    };
    std::string error;
    auto session = app::WindowedSession::Start(o, error);
    if (!session) {
        state.SkipWithError(("no window: " + error).c_str());
        return nullptr;
    }
    session->wantsPointerCapture = [] { return false; };
    for (int i = 0; i < warmup; ++i) {
        session->Frame();
        session->Present();
    }
    return session;
}

}  // namespace svbench
