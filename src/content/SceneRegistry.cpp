#include "content/SceneRegistry.hpp"

#include "content/BattleScene.hpp"
#include "content/GameData.hpp"
#include "content/menu/MenuScene.hpp"
#include "menus/DataPersistance.hpp"
#include "platform/core/Engine.hpp"
#include "services/AdsManager.hpp"

namespace content {

void RegisterScenes(sv::Engine& engine, std::shared_ptr<const GameData> data) {
    // Start-up: the services that live for the whole run.
    engine.scenes.Register(kStartupScene, "Startup", [](sv::Engine& e) {
        e.world.Create("Startup");
        DataPersistance::Ensure();
        if (!AdsManager::instance) e.world.Create("AdsManager").AddComponent<AdsManager>();
    });
    engine.scenes.Register(kMainMenuScene, "MainMenu", [data](sv::Engine& e) { BuildMenuScene(e, *data); });
    static const char* kNames[] = {"Depot", "Timberyard", "Dunes", "Foundry", "Outpost"};
    for (int env = 1; env <= 5; ++env) {
        engine.scenes.Register(env + 1, kNames[env - 1],
                               [data, env](sv::Engine& e) { BuildBattleScene(e, *data, env); });
    }
}

}  // namespace content
