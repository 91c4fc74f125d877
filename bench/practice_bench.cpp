// Frame cost of the practice arena with twenty live basic agents: some patrolling, some
// following and shooting at the player, who stands at the respawn point and cannot die.
#include <benchmark/benchmark.h>

#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "content/practice/BasicAgent.hpp"
#include "enemies/AIBehaviour.hpp"
#include "enemies/AIHealth.hpp"
#include "enemies/AISpawnManager.hpp"
#include "match/GameManager.hpp"
#include "match/PracticeArena.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/kits/squad/SoldierHealth.hpp"
#include "player/PlayerHealth.hpp"

namespace {

void BM_PracticeFrameTwentyAgents(benchmark::State& state) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    static auto data = content::LoadGameData();
    sv::Engine engine;
    content::RegisterScenes(engine, data);
    MainMenuManager::otherModNum = kPracticeModeNum;
    MainMenuManager::sceneNum = 1;
    engine.scenes.Load(content::kPracticeScene);
    for (int i = 0; i < 10; ++i) engine.Step();
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        state.SkipWithError("no practice scene");
        return;
    }
    // A fixed crowd: the spawners stop, twenty agents stand around the arena's patrol points,
    // and nobody dies, so every frame measures the same twenty.
    for (AISpawnManager* s : engine.world.FindAll<AISpawnManager>()) s->SetIsSpawn(false);
    auto points = engine.world.FindAll<AISpawnManager>().front()->patrolPoint;
    if (auto* h = gm->Player->object().Get<PlayerHealth>()) h->health = h->maxHealth = 1000000000;
    const sv::Prefab agent = content::BasicAgentPrefab();
    for (int i = 0; i < 20; ++i) {
        const sv::Vector3 at =
            (*points)[static_cast<size_t>(i) % points->size()]->position() +
            sv::Vector3(static_cast<float>(i % 3) - 1.0f, 0, static_cast<float>(i / 3 % 3) - 1.0f);
        sv::SceneObject& a = sv::Spawn(agent, at, sv::math::kIdentity);
        a.Get<AIBehaviour>()->patrol.points = points;
        a.Get<AIHealth>()->health = 1000000000;
        a.Get<sv::squad::SoldierHealth>()->health = 1e9f;
    }
    for (int i = 0; i < 120; ++i) engine.Step();
    for (auto _ : state) engine.Step();
    int alive = 0, engaged = 0;
    for (AIBehaviour* b : engine.world.FindAll<AIBehaviour>()) {
        ++alive;
        if (b->Target()) ++engaged;
    }
    state.counters["agents"] = alive;
    state.counters["engaged"] = engaged;
}
BENCHMARK(BM_PracticeFrameTwentyAgents)->Unit(benchmark::kMicrosecond);

}  // namespace
