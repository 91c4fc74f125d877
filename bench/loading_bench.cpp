// The loading panel from the menu to a match: how many frames the loading routine runs (the
// engine's loader takes half a second of real time; headless frames are 1/60 s), what one of
// those frames costs while the menu is still up, and what the frame that activates the battle
// scene (building it) costs. Also the way back: a match's "Home" to the menu.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/HeadlessGame.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "content/menu/LoadingPanel.hpp"
#include "match/GameManager.hpp"
#include "match/LoadingScreen.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Canvas.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// The menu's loading panel: the one the menu scene carries, else one built the menu's way.
sv::SceneObject& MenuLoadingPanel(sv::Engine& engine) {
    if (sv::SceneObject* p = engine.world.Find("loadingPanel")) return *p;
    static auto data = content::LoadGameData();
    auto& canvas = sv::CreateObject("BenchCanvas");
    canvas.AddComponent<sv::Canvas>();
    return content::BuildLoadingPanel(canvas.transform(), *data);
}

void BM_MenuToMatch(benchmark::State& state) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    const int level = static_cast<int>(state.range(0));
    double loadingFrames = 0, heldFrameUs = 0, activationUs = 0, heldCount = 0, buildUs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = app::OpenHeadlessGame(1, std::string("/tmp/sv-bench-loading"));
        engine->prefs.SetInt(menus::prefkey::GamePlayTutorial, 1);
        engine->scenes.Load(content::kMainMenuScene);
        for (int i = 0; i < 30; ++i) engine->Step();
        MainMenuManager::otherModNum = 0;
        MainMenuManager::sceneNum = static_cast<float>(level) / 20.0f;
        engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, level);
        sv::SceneObject& panel = MenuLoadingPanel(*engine);
        state.ResumeTiming();
        panel.SetActive(true);
        int frames = 0;
        while (engine->scenes.ActiveIndex() == content::kMainMenuScene && frames < 600) {
            const auto t0 = Clock::now();
            engine->Step();
            const double us = Micros(t0, Clock::now());
            ++frames;
            if (engine->scenes.ActiveIndex() == content::kMainMenuScene) {
                heldFrameUs += us;
                ++heldCount;
            } else {
                buildUs += us;  // the frame that activated the battle: the scene is built in it
            }
        }
        // The battle's first frame of its own.
        const auto t0 = Clock::now();
        engine->Step();
        activationUs += Micros(t0, Clock::now());
        loadingFrames += frames;
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["loading_frames"] = loadingFrames / n;
    state.counters["menu_frame_us"] = heldCount > 0 ? heldFrameUs / heldCount : 0;
    state.counters["activation_frame_ms"] = buildUs / n / 1000.0;
    state.counters["first_battle_frame_us"] = activationUs / n;
}
BENCHMARK(BM_MenuToMatch)->Arg(1)->Arg(41)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MatchHomeToMenu(benchmark::State& state) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    double loadingFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = app::OpenHeadlessGame(1, std::string("/tmp/sv-bench-loading"));
        engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, 1);
        MainMenuManager::otherModNum = 0;
        engine->scenes.Load(content::kFirstBattleScene);
        for (int i = 0; i < 30; ++i) engine->Step();
        state.ResumeTiming();
        GameManager::instance->ButtonClick("Home");
        int frames = 0;
        while (engine->scenes.ActiveIndex() != content::kMainMenuScene && frames < 600) {
            engine->Step();
            ++frames;
        }
        loadingFrames += frames;
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["loading_frames"] = loadingFrames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MatchHomeToMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
