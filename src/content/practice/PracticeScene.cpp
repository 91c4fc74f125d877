#include "content/practice/PracticeScene.hpp"

#include <algorithm>
#include <cmath>

#include "content/battle/BattleScene.hpp"
#include "content/practice/BasicAgent.hpp"
#include "content/practice/PracticeUi.hpp"
#include "enemies/AISpawnManager.hpp"
#include "match/GameManager.hpp"
#include "match/LoadingScreen.hpp"
#include "match/PracticeArena.hpp"
#include "match/SpawnManager.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Text.hpp"
#include "player/IHealth.hpp"

namespace content {
namespace {

// Agents of one spawner alive at once, and seconds between its spawns.
constexpr int kAgentsPerSpawner = 3;
constexpr float kSpawnInterval = 5.0f;
constexpr int kSpawners = 3;

}  // namespace

void BuildPracticeScene(sv::Engine& engine, const GameData& data) {
    // The arena chosen in the menu (or on the command line); the first one otherwise.
    const int environment = std::clamp(LoadingScreen::BuildIndexFor(MainMenuManager::sceneNum, 2) - 1, 1, 5);
    // The scene is practice whatever the menu last chose; the manager reads the mode at start.
    MainMenuManager::otherModNum = kPracticeModeNum;
    BuildBattleScene(engine, data, environment);
    const Environment& env = data.environments.Get(environment);

    sv::SceneObject* managerObj = engine.world.Find("GameManager");
    GameManager* gm = managerObj ? managerObj->Get<GameManager>() : nullptr;
    sv::Transform* player = gm ? gm->Player.get() : nullptr;
    sv::SceneObject* canvas = gm ? gm->hudManager.get() : nullptr;
    if (!gm || !player || !canvas) {
        sv::Log::Error("practice: the battle scene has no match manager, player or HUD; no practice here");
        return;
    }

    // The player starts, and comes back, around the arena's first player spawn.
    const SpawnPoint& home = env.playerSpawns.front();
    player->SetPosition(home.position);
    player->SetRotation(sv::math::Euler(0, home.yaw, 0));

    practice::PracticeUi ui = practice::BuildPracticeUi(canvas->transform());
    auto& respawnObj = sv::CreateObject("PlayerSpawnManager");
    respawnObj.transform().SetPosition(home.position);
    auto& voice = respawnObj.AddComponent<sv::AudioSource>();
    voice.playOnAwake = false;
    auto& respawn = respawnObj.AddComponent<SpawnManager>();
    respawn.player = player;
    respawn.shape = SpawnShape::Circle;
    respawn.radius = 2;
    respawn.rotation = {0, home.yaw, 0};
    respawn.time = 3;
    respawn.autoSpawn = true;
    respawn.spawnKey = sv::KeyCode::R;
    respawn.sound = sv::AudioClip::Create("practice_respawn", 0.6f);
    respawn.panel = ui.respawnPanel;
    respawn.message = ui.respawnMessage;

    // Patrol points: the arena's enemy spawn points, shared by every agent.
    auto points = std::make_shared<PatrolController::Points>();
    auto& patrolGroup = sv::CreateObject("PracticePatrolPoints");
    for (size_t i = 0; i < env.enemySpawns.size(); ++i) {
        auto& p = sv::CreateObject("Patrol" + std::to_string(i), &patrolGroup.transform());
        p.transform().SetPosition(env.enemySpawns[i]);
        points->emplace_back(&p.transform());
    }
    // The spawners stand at the enemy spawn points farthest from the player's.
    std::vector<sv::Vector3> far = env.enemySpawns;
    std::sort(far.begin(), far.end(), [&](const sv::Vector3& a, const sv::Vector3& b) {
        return sv::math::Distance(a, home.position) > sv::math::Distance(b, home.position);
    });
    far.resize(std::min<size_t>(far.size(), kSpawners));
    const sv::Prefab agent = BasicAgentPrefab();
    for (size_t i = 0; i < far.size(); ++i) {
        auto& s = sv::CreateObject("AISpawnManager" + std::to_string(i));
        s.transform().SetPosition(far[i]);
        auto& spawner = s.AddComponent<AISpawnManager>();
        spawner.shape = SpawnShape::Circle;
        spawner._AI = agent;
        spawner.radius = 2;
        // Facing the middle of the arena.
        spawner.rotation = {0, glm::degrees(std::atan2(-far[i].x, -far[i].z)), 0};
        spawner.interval = kSpawnInterval;
        spawner.startTime = 0;
        spawner.patrolPoint = points;
        spawner.maxAlive = kAgentsPerSpawner;
    }

    auto& keeper = sv::CreateObject("PracticeArena").AddComponent<PracticeArena>();
    keeper.player = player;
    if (sv::SceneObject* kills = gm->enemiesCountText.get()) keeper.killsText = kills->Get<sv::Text>();
    if (sv::SceneObject* clock = gm->timeCountText.get()) keeper.clockText = clock->Get<sv::Text>();
}

}  // namespace content
