/*
 * Loads two battle scenes in turn, lets the match spawn soldiers from the enemy templates, and
 * waits until the motionless player has lost health. The fixture sets the preferences and
 * registers the scenes, and each pass restarts the engine and registers them again before loading.
 * The templates go to the match manager after the load, before the first step.
 */
#include <gtest/gtest.h>

#include "content/battle/EnemyPrefabs.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "enemies/NPC.hpp"
#include "match/GameManager.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Log.hpp"
#include "player/PlayerHealth.hpp"
#include "support/TestWorld.hpp"

// The enemy templates in the game's own battle scenes, as the scenes will list them.
class EnemiesInBattleTest : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Past the first match's guide, which would pause the match.
        engine->prefs.SetInt(menus::prefkey::GamePlayTutorial, 1);
        static auto data = content::LoadGameData();
        content::RegisterScenes(*engine, data);
        MainMenuManager::otherModNum = 0;
    }
};

TEST_F(EnemiesInBattleTest, SoldiersSpawnedByTheMatchFindAndShootAPlayerWhoStandsStill) {
    for (int scene : {2, 4}) {
        SCOPED_TRACE(scene);
        Restart();
        content::RegisterScenes(*engine, content::LoadGameData());
        sv::LogCapture log(sv::LogLevel::Warning);
        // Scene 2 gets level 3 and scene 4 gets level 43.
        engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, (scene - 2) * 20 + 3);
        engine->scenes.Load(scene);
        auto* gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        gm->Enemies = content::EnemyPrefabs();
        auto* health = gm->Player->object().Get<PlayerHealth>();
        ASSERT_NE(health, nullptr);
        // Stepping ends at the first lost health, or fails after 5400 frames, 90 s at 60 a second.
        ASSERT_TRUE(StepUntil([&] { return health->health < health->maxHealth; }, 60 * 90))
            << "nobody found the player";
        EXPECT_GE(world().FindAll<NPC>().size(), 1u);
        for (auto& l : log.lines()) ADD_FAILURE() << l.text;
    }
}
