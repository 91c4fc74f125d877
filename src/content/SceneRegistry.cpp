#include "content/SceneRegistry.hpp"

#include "content/GameData.hpp"
#include "content/battle/BattleScene.hpp"
#include "content/menu/MenuScene.hpp"
#include "content/practice/PracticeScene.hpp"
#include "content/startup/ServicePanels.hpp"
#include "content/startup/StartupScene.hpp"
#include "match/PracticeArena.hpp"
#include "menus/DataPersistance.hpp"
#include "platform/core/Engine.hpp"
#include "services/AdsManager.hpp"

namespace content {

static_assert(kPracticeScene == kPracticeSceneIndex,
              "the loading panel and the registry agree on the practice scene");

void RegisterScenes(sv::Engine& engine, std::shared_ptr<const GameData> data) {
    // Start-up: the services that live for the whole run, then on to the menu.
    engine.scenes.Register(kStartupScene, "Startup", [data](sv::Engine& e) { BuildStartupScene(e, *data); });
    engine.scenes.Register(kMainMenuScene, "MainMenu", [data](sv::Engine& e) { BuildMenuScene(e, *data); });
    static const char* kNames[] = {"Depot", "Timberyard", "Dunes", "Foundry", "Outpost"};
    for (int env = 1; env <= 5; ++env) {
        engine.scenes.Register(env + 1, kNames[env - 1],
                               [data, env](sv::Engine& e) { BuildBattleScene(e, *data, env); });
    }
    engine.scenes.Register(kPracticeScene, "Practice",
                           [data](sv::Engine& e) { BuildPracticeScene(e, *data); });
    // The consent form is drawn by the game's interface whenever the service asks for it.
    InstallConsentForm(engine);
}

}  // namespace content
