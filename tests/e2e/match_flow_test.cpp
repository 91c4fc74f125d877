// A whole match as a player has it, through the real scenes and only the input layer: the first
// match's guide, a pause to read the objectives, a supply crate, a grenade and a medkit toward
// the level's challenges, the results counted to their end, and "NextLevel" into the next one.
#include <gtest/gtest.h>

#include "app/Autoplay.hpp"
#include "app/HeadlessGame.hpp"
#include "app/MenuPilot.hpp"
#include "app/Pilot.hpp"
#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "match/OnLevelFinish.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/nav/NavSystem.hpp"
#include "player/PlayerHealth.hpp"
#include "support/TestWorld.hpp"

namespace {
namespace key = menus::prefkey;

TEST(MatchFlow, GrenadeMedkitCrateResultsAndTheNextLevel) {
    const auto dir = svtest::MakeTempFolder("sv-e2e-flow");
    sv::LogCapture quiet(sv::LogLevel::Error);
    const uint64_t seed = 3;
    auto engine = app::OpenHeadlessGame(seed, dir.string());
    ASSERT_NE(engine, nullptr);
    // Level 14 asks for a grenade and a medkit.
    app::AutoplayOptions o;
    o.level = 14;
    engine->scenes.Load(content::kStartupScene);
    engine->scenes.Load(app::PrepareMatch(*engine, o));
    engine->Step();
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->TutotrialPanel->activeSelf()) << "a first match shows the guide";
    // A crate where the player stands looking, a few steps ahead on the ground.
    {
        sv::Transform& p = *gm->Player;
        sv::Vector3 at = p.position() + p.forward() * 7.0f;
        sv::NavHit hit;
        if (auto* nav = engine->FindSystem<sv::NavSystem>(); nav && nav->NearestPoint(at, hit, 5.0f))
            at = hit.position;
        sv::Spawn(gm->AirDropPrefab, at, gm->AirDropPrefab.rotation);
    }
    app::Pilot pilot(seed);
    bool hurt = false;
    const OnLevelFinish* results = nullptr;
    for (int frame = 0; frame < 60 * 240; ++frame) {
        pilot.Act(*engine);
        engine->Step();
        gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        // Hurt once the objectives have been read, so a medkit has something to heal.
        if (!hurt && pilot.hands().pauseChecked()) {
            gm->Player->object().Get<PlayerHealth>()->health = 70;
            hurt = true;
        }
        sv::SceneObject* panel = gm->CompletePanel->activeSelf() ? gm->CompletePanel.get()
                                 : gm->FailedPanel->activeSelf() ? gm->FailedPanel.get()
                                                                 : nullptr;
        results = panel ? panel->Get<OnLevelFinish>() : nullptr;
        if (results && results->finished()) break;
    }
    ASSERT_NE(results, nullptr) << "the match was never decided";
    EXPECT_TRUE(results->finished()) << "the results counted to their end";
    EXPECT_EQ(engine->prefs.GetInt(key::GamePlayTutorial), 1) << "the guide was closed with its OK";
    EXPECT_TRUE(pilot.hands().pauseChecked()) << "the clock stood while paused";
    EXPECT_TRUE(pilot.hands().crateCollected());
    EXPECT_GE(gm->UsedMedkits, 1);
    EXPECT_GE(gm->UsedGrenades, 1);
    ASSERT_TRUE(gm->CompletePanel->activeSelf()) << "lost: kills " << gm->levelKilledEnemies;
    EXPECT_GE(gm->TotalStars, 3) << "the grenade and medkit challenges are met";

    // "NextLevel": through the loading panel to the menu, which opens the next level.
    app::MenuPilot menu(seed);
    bool pressed = false;
    for (int i = 0; i < 600 && !pressed; ++i) {
        pressed = menu.Press(*engine, "NextLevel");
        engine->Step();
    }
    ASSERT_TRUE(pressed) << menu.state();
    for (int i = 0; i < 60 * 60 && engine->scenes.ActiveIndex() != content::kMainMenuScene; ++i)
        engine->Step();
    ASSERT_EQ(engine->scenes.ActiveIndex(), content::kMainMenuScene);
    menu.SetCampaignTarget(15);
    for (int i = 0; i < 60 * 120 && !(GameManager::instance && engine->scenes.ActiveIndex() == 2); ++i) {
        if (engine->scenes.ActiveIndex() == content::kMainMenuScene) menu.ActInMenu(*engine);
        engine->Step();
    }
    ASSERT_NE(GameManager::instance.get(), nullptr) << menu.state();
    EXPECT_EQ(engine->prefs.GetInt(key::LastPlayedLevel), 15);
    EXPECT_EQ(GameManager::instance->levelNum, 15);
    engine.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
