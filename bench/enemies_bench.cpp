// Frame cost of fights with enemies: a campaign match with the player and three soldiers
// fighting him, and team deathmatch with twelve squad-kit soldiers (six a side) fighting each
// other. Both arenas are 60 m across with crates and walls to see, hide and be hidden behind.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/battle/EnemyPrefabs.hpp"
#include "match/GameManager.hpp"
#include "match/LevelStats.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Random.hpp"
#include "platform/kits/squad/SoldierHealth.hpp"
#include "platform/kits/squad/SquadRegistry.hpp"
#include "platform/nav/NavSources.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsMaterial.hpp"
#include "player/PlayerHealth.hpp"

using namespace sv;

namespace {

// Makes one block of the arena, with the collider and the navigation source given the same size so
// that what stops bodies and bullets also shapes the paths. The position is the block's centre.
void Box(const std::string& name, Vector3 at, Vector3 size, NavSourceKind kind, const char* material) {
    auto& o = CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>(size).SetSharedMaterial(PhysicsMaterial::Find(material));
    auto& nav = o.AddComponent<NavBoxSource>();
    nav.size = size;
    nav.kind = kind;
}

void Arena() {
    // Centred half a metre down and 1 m thick, so its top lies at y = 0, the height at which
    // players and soldiers are placed.
    Box("Floor", {0, -0.5f, 0}, {62, 1, 62}, NavSourceKind::Walkable, "Sand");
    // The fixed seed gives both benchmarks the same layout.
    Random rng(7);
    for (int i = 0; i < 24; ++i) {
        const Vector3 at(rng.Range(-25.0f, 25.0f), 0, rng.Range(-25.0f, 25.0f));
        // Keeps 4 m around the origin clear, where the campaign player stands. A rejected spot is
        // not drawn again, so there may be fewer than 24 obstacles.
        if (glm::length(Vector3(at.x, 0, at.z)) < 4) continue;
        // Every third index is a wall, the others crates. Each is raised by half its height (1.25
        // of 2.5, 0.6 of 1.2) to rest on the floor.
        if (i % 3 == 0)
            Box("Wall", at + Vector3(0, 1.25f, 0), {rng.Range(3.0f, 6.0f), 2.5f, 0.3f},
                NavSourceKind::Obstacle, "Stone");
        else
            Box("Crate", at + Vector3(0, 0.6f, 0), {1.2f, 1.2f, 1.2f}, NavSourceKind::Obstacle, "Wood");
    }
    NavBuildSettings s;
    s.agentRadius = 0.35f;
    // Baked last, once every box exists, since the mesh is built from their navigation sources.
    NavSystem::Get().BakeScene(s);
}

SceneObject& Player(Vector3 at) {
    auto& p = CreateObject("Player");
    p.SetTag("Player");
    p.transform().SetPosition(at);
    auto& cc = p.AddComponent<CharacterController>();
    cc.SetRadius(0.35f);
    cc.SetHeight(1.8f);
    // Half the 1.8 m height, which puts the capsule's feet at the object's own position.
    cc.SetCenter({0, 0.9f, 0});
    auto& h = p.AddComponent<PlayerHealth>();
    h.useRegeniration = false;
    return p;
}

// Builds the match by hand instead of loading a scene. The mode and level are set before the
// GameManager is added, and the Player, spawn and level objects are wired to it before the first
// step.
void BM_CampaignFrameThreeSoldiers(benchmark::State& state) {
    EngineOptions options;
    options.seed = 99;
    Engine engine(options);
    MainMenuManager::otherModNum = 0;
    engine.prefs.SetInt(menus::prefkey::LastPlayedLevel, 1);
    Arena();
    auto& player = Player({0, 0, 0});
    auto& gmObj = CreateObject("GameManager");
    auto& gm = gmObj.AddComponent<GameManager>();
    gm.Player = &player.transform();
    auto& spawns = CreateObject("PlayerSpawns");
    auto& stats = CreateObject("Level1", &spawns.transform()).AddComponent<LevelStats>();
    // Time and enemy totals are set far beyond what the benchmark plays, to keep the level from
    // ending while frames are measured.
    stats.LevelTotalTime = 100000;
    stats.LevelTotalEnemies = 1000;
    stats.EnemyBulletAccuracy = 0.08f;
    stats.BulletMode = 2;
    stats.FireRate = 1.0f;
    // The manager is handed only the parent; the LevelStats sit on its child Level1.
    gm.playerSpawnPositions = &spawns.transform();
    const auto prefabs = content::EnemyPrefabs();
    for (Vector3 at : {Vector3(-14, 0, 12), Vector3(15, 0, 10), Vector3(2, 0, -16)})
        Spawn(prefabs[0], at, math::kIdentity);
    engine.Run(60 * 3);  // the fight is on
    auto* health = player.Get<PlayerHealth>();
    for (auto _ : state) {
        // Refilled before every step, so damage from one frame never adds to that of the next.
        health->health = 100;  // he stands and takes it
        engine.Step();
    }
    // A running total that includes the hits of the 180 warm-up frames.
    state.counters["bulletHitCount"] = static_cast<double>(gm.bulletHitCount);
}
BENCHMARK(BM_CampaignFrameThreeSoldiers)->Unit(benchmark::kMicrosecond);

// The mode is a static that outlives the engine, so it is set to 1 before anything is built and
// put back to 0 at the end for benchmarks run later in the process.
void BM_TeamDeathmatchFrameTwelveSquadSoldiers(benchmark::State& state) {
    EngineOptions options;
    options.seed = 99;
    Engine engine(options);
    MainMenuManager::otherModNum = 1;
    Arena();
    Player({0, 0, -27});
    for (int i = 0; i < 12; ++i) {
        // Even indices join team 1 and odd ones team 2, and each pair shares a column. For i = 5:
        // team 2, x = -15 + 5 * 2 = -5, z = 20, turned 180 degrees to face the other line.
        const int team = 1 + i % 2;
        const float x = -15.0f + 5.0f * static_cast<float>(i / 2);
        auto& s = Spawn(content::SquadSoldierPrefab(team), {x, 0, team == 1 ? -20.0f : 20.0f},
                        math::Euler(0, team == 1 ? 0.0f : 180.0f, 0));
        // Hurt as usual (cover, reloads) but never killed, so the fight stays twelve strong.
        auto* h = s.Get<squad::SoldierHealth>();
        h->health = h->maxHealth = 1e9f;
    }
    // 180 untimed frames let the two lines start fighting before measurement.
    engine.Run(60 * 3);
    for (auto _ : state) engine.Step();
    // Read after the last frame, so it shows how many soldiers are still registered.
    state.counters["soldiers"] = static_cast<double>(squad::SquadRegistry::Current().count());
    MainMenuManager::otherModNum = 0;
}
BENCHMARK(BM_TeamDeathmatchFrameTwelveSquadSoldiers)->Unit(benchmark::kMicrosecond);

}  // namespace
