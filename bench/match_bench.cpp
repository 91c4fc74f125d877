// Frame cost of a real battle scene.
#include <benchmark/benchmark.h>

#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace {

// Campaign level 1 with the player and the first wave of three soldiers standing idle.
void BM_MatchFrameIdle(benchmark::State& state) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    static auto data = content::LoadGameData();
    sv::Engine engine;
    content::RegisterScenes(engine, data);
    engine.prefs.SetInt(menus::prefkey::LastPlayedLevel, 1);
    engine.scenes.Load(2);
    // Let the wave arrive: one at once, the rest 5 s apart.
    for (int i = 0; i < 60 * 12; ++i) engine.Step();
    if (auto* gm = GameManager::instance.get()) gm->SpawnEnemies = false;
    for (auto _ : state) engine.Step();
    state.counters["enemies"] = GameManager::instance ? GameManager::instance->enemiesCount : 0;
}
BENCHMARK(BM_MatchFrameIdle)->Unit(benchmark::kMicrosecond);

void BM_BuildBattleScene(benchmark::State& state) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    static auto data = content::LoadGameData();
    sv::Engine engine;
    content::RegisterScenes(engine, data);
    engine.prefs.SetInt(menus::prefkey::LastPlayedLevel, 1);
    for (auto _ : state) engine.scenes.Load(2);
}
BENCHMARK(BM_BuildBattleScene)->Unit(benchmark::kMillisecond);

}  // namespace
