// Cost of the main menu: building its scene (background environments with their nav meshes,
// every panel) and one frame of the menu at rest and with the level list gliding.
#include <benchmark/benchmark.h>

#include "app/HeadlessGame.hpp"
#include "content/SceneRegistry.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/UiSystem.hpp"

namespace {

std::unique_ptr<sv::Engine> Game() {
    sv::Log::SetLevel(sv::LogLevel::Error);
    auto engine = app::OpenHeadlessGame(1, std::string("/tmp/sv-bench-menu"));
    engine->prefs.SetString(menus::prefkey::PlayerName, "Bench");
    engine->prefs.SetInt(menus::prefkey::GamePlayTutorial, 1);
    return engine;
}

// Loading the menu scene: the builder, the first frame's start-up, and the objects made.
void BM_MenuSceneBuild(benchmark::State& state) {
    auto engine = Game();
    for (auto _ : state) {
        engine->scenes.Load(content::kMainMenuScene);
        engine->Step();  // the start-up runs in the first frame
        engine->Step();  // the background bakes its nav mesh in the second
    }
    state.counters["objects"] = double(engine->world.ObjectCount());
}
BENCHMARK(BM_MenuSceneBuild)->Unit(benchmark::kMillisecond);

// The same on a fresh engine, whose nav-mesh cache is empty: the first menu of a run.
void BM_MenuSceneFirstBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = Game();
        state.ResumeTiming();
        engine->scenes.Load(content::kMainMenuScene);
        engine->Step();
        engine->Step();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuSceneFirstBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// One menu frame with the main panel up (the background soldier walking), at two screen shapes.
void BM_MenuFrame(benchmark::State& state) {
    auto engine = Game();
    engine->System<sv::UiSystem>().SetScreenSize(int(state.range(0)), 1080);
    engine->scenes.Load(content::kMainMenuScene);
    for (int i = 0; i < 120; ++i) engine->Step();
    for (auto _ : state) engine->Step();
}
BENCHMARK(BM_MenuFrame)->Arg(1920)->Arg(2340)->Unit(benchmark::kMicrosecond);

// One frame of level selection while the list glides and the draw list is built.
void BM_LevelSelectionFrame(benchmark::State& state) {
    auto engine = Game();
    engine->scenes.Load(content::kMainMenuScene);
    for (int i = 0; i < 5; ++i) engine->Step();
    std::vector<sv::DrawItem> items;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 200 == 0) {
            // A new glide from the far end every 200 frames.
            MainMenuManager::instance->OnChapBtnClick(2);
            MainMenuManager::instance->OnChapBtnClick(1);
        }
        engine->Step();
        engine->System<sv::UiSystem>().BuildDrawList(items);
        benchmark::DoNotOptimize(items.size());
    }
    state.counters["graphics"] = double(items.size());
}
BENCHMARK(BM_LevelSelectionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
