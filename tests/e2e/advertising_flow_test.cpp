// A first start as a player has it, with advertisements allowed: the consent form, the
// start-up's loading bar (and the interstitial it may show), the menu to campaign level 1, a
// won level whose reward a rewarded advertisement doubles, and home again. The pilot acts
// only through the interface; only the kills are given, to keep the run short.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/HeadlessGame.hpp"
#include "app/MenuPilot.hpp"
#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "match/OnLevelFinish.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "services/AdsManager.hpp"
#include "support/ServicesSupport.hpp"
#include "support/TestWorld.hpp"

namespace {

TEST(AdvertisingFlow, ConsentMenuAndARewardedAdvertisementThatDoublesALevelsReward) {
    const auto dir = svtest::MakeTempFolder("sv-e2e-ads");
    sv::LogCapture quiet(sv::LogLevel::Error);
    auto engine = app::OpenHeadlessGame(5, dir.string());
    ASSERT_NE(engine, nullptr);
    sv::HouseAds& house = *sv::Services().houseAds();
    house.countdownSeconds = 1.0f;  // a short video
    app::MenuPilot pilot(5);
    pilot.SetConsentAnswer(true);
    pilot.SetCampaignTarget(1);
    auto until = [&](int frames, auto done, auto act) {
        for (int i = 0; i < frames && !done(); ++i) {
            act();
            engine->Step();
        }
        return done();
    };
    auto scene = [&] { return engine->scenes.ActiveIndex(); };

    // Start-up: the form, then the bar; in the menu the pilot closes whatever came up.
    ASSERT_TRUE(until(
        900, [&] { return scene() == content::kMainMenuScene; }, [&] { pilot.ActAtStartup(*engine); }))
        << pilot.state();
    EXPECT_EQ(engine->prefs.GetString(sv::LocalConsent::kAnswerKey), "granted");
    AdsManager* ads = AdsManager::instance.get();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(AdsManager::initState(), AdsManager::InitState::Done);
    ASSERT_TRUE(until(
        2400, [&] { return scene() >= content::kFirstBattleScene && GameManager::instance; },
        [&] {
            if (scene() == content::kMainMenuScene) pilot.ActInMenu(*engine);
        }))
        << pilot.state();

    // In the match: the interstitial of "StartCombat" is closed, the guide too; the kills are given.
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(until(
        600, [&] { return !house.showing() && !gm->TutotrialPanel->activeSelf(); },
        [&] {
            pilot.Press(*engine, "HouseAdClose");
            pilot.Press(*engine, "TutorialOk");
        }));
    gm->levelKilledEnemies = gm->LevelTotalEnemies;
    auto* results = gm->CompletePanel->Get<OnLevelFinish>();
    ASSERT_TRUE(until(
        900, [&] { return gm->CompletePanel->activeSelf() && results->finished(); }, [] {}));
    const int cash = engine->prefs.GetInt(menus::prefkey::Cash);
    const int reward = results->totalRewardScore;
    ASSERT_GT(reward, 0);

    // The doubling: the advertisement plays its countdown, pays, and is closed.
    ASSERT_TRUE(until(
        300, [&] { return house.showing() != nullptr; },
        [&] {
            pilot.Press(*engine, "LevelUpOk");
            pilot.Press(*engine, "DoubleReward");
        }));
    EXPECT_TRUE(sv::IsRewarded(house.showing()->format()));
    EXPECT_EQ(engine->prefs.GetInt(menus::prefkey::Cash), cash) << "nothing before the countdown ends";
    ASSERT_TRUE(until(
        240, [&] { return !house.showing(); }, [&] { pilot.Press(*engine, "HouseAdClose"); }));
    EXPECT_EQ(engine->prefs.GetInt(menus::prefkey::Cash), cash + reward);
    EXPECT_EQ(results->totalRewardScore, 2 * reward);
    EXPECT_FALSE(gm->DoubleRewadBtn->activeSelf());

    // Home, through the loading panel (and its interstitial), to the menu.
    ASSERT_TRUE(until(
        1200, [&] { return scene() == content::kMainMenuScene && !house.showing(); },
        [&] {
            if (scene() == content::kMainMenuScene)
                pilot.Press(*engine, "HouseAdClose");
            else
                pilot.Press(*engine, "Home");
        }));

    // The events of the run are in the data folder, one JSON line each.
    engine->Step();
    std::ifstream in(dir / sv::LocalAnalytics::kFileName);
    std::string line, events;
    while (std::getline(in, line)) events += nlohmann::json::parse(line)["event"].get<std::string>() + " ";
    EXPECT_NE(events.find("User_Clicked_Start_Combat"), std::string::npos) << events;
    EXPECT_NE(events.find("Level_Completed_At_Level_No_"), std::string::npos) << events;
    EXPECT_NE(events.find("User_Clicked_Home_From_GamePlay"), std::string::npos) << events;
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
