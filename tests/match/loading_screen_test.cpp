// The loading panel: which scene it loads from where, the bar and the percentage, the held
// activation with the team-deathmatch hold, and the match's ways back to the menu, in the
// game's own scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "content/menu/LoadingPanel.hpp"
#include "match/GameManager.hpp"
#include "match/LoadingScreen.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scenes.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "services/AdsManager.hpp"
#include "services/Analytics.hpp"
#include "support/ServicesSupport.hpp"
#include "support/TestWorld.hpp"

namespace {

// The game data is loaded on first use and then shared by all the tests of this run, since a
// function's static is initialised once. It is const, so no test can change it for another.
const std::shared_ptr<const content::GameData>& Data() {
    static auto data = content::LoadGameData();
    return data;
}

LoadingScreen& ScreenOf(sv::SceneObject& panel) {
    LoadingScreen* s = panel.transform().GetChild(0)->object().Get<LoadingScreen>();
    EXPECT_NE(s, nullptr) << "the loading screen sits on the panel's first child";
    return *s;
}

}  // namespace

TEST(LoadingScreenMapping, EnvironmentNumberToBuildIndex) {
    // NaN compares false with everything, so a mapping built on range tests lets it fall through
    // to the same branch as numbers above 5.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The number is the level divided by 20, and the mapping rounds it up and adds 1: level 21
    // gives 1.05, rounds to 2, loads 3. Level 20 gives exactly 1 and stays in 2. Zero and negative
    // numbers end at the first battle, 2.
    const struct {
        float sceneNum;
        int expected;
    } cases[] = {
        {1.0f / 20, 2},
        {20.0f / 20, 2},
        {21.0f / 20, 3},
        {40.0f / 20, 3},
        {41.0f / 20, 4},
        {60.0f / 20, 4},
        {61.0f / 20, 5},
        {80.0f / 20, 5},
        {81.0f / 20, 6},
        {100.0f / 20, 6},
        {1, 2},
        {2, 3},
        {3, 4},
        {4, 5},
        {5, 6},
        {0, 2},
        {-3, 2},
        // Above 5 (or no number at all) keeps what was being loaded.
        {5.01f, 9},
        {7, 9},
        {nan, 9},
    };
    // The fallback 9 lies outside the results 2 to 6, so a kept value cannot be mistaken for a
    // computed one.
    for (const auto& c : cases)
        EXPECT_EQ(LoadingScreen::BuildIndexFor(c.sceneNum, 9), c.expected) << "sceneNum " << c.sceneNum;
}

class LoadingScreenTest : public svtest::TestWorld {
  protected:
    // The base class comes first, as it provides the engine that the game's scenes are registered
    // with.
    void SetUp() override {
        TestWorld::SetUp();
        content::RegisterScenes(*engine, Data());
    }
    // These statics survive the world, so a level or a pressed flag left here would steer the
    // loading panel of a later test.
    void TearDown() override {
        MainMenuManager::sceneNum = 1;
        MainMenuManager::otherModNum = 0;
        MainMenuManager::isBackPressed = MainMenuManager::isNextPressed = MainMenuManager::isWeaponPressed =
            false;
        TestWorld::TearDown();
    }
    // The menu scene with a loading panel of the game's builder on a canvas of its own.
    sv::SceneObject& MenuWithPanel(const content::LoadingPanelOptions& options = {}) {
        // The menu is loaded before the canvas is made, so both belong to the menu scene and go
        // when it is replaced. The returned reference must not be used after that.
        engine->scenes.Load(content::kMainMenuScene);
        auto& canvasObj = sv::CreateObject("Canvas");
        canvasObj.AddComponent<sv::Canvas>();
        return content::BuildLoadingPanel(canvasObj.transform(), *Data(), options);
    }
    int Active() const { return engine->scenes.ActiveIndex(); }
};

TEST_F(LoadingScreenTest, ProgressFillsTheBarAndThePercentage) {
    auto& panel = MenuWithPanel();
    LoadingScreen& s = ScreenOf(panel);
    // The bar is progress divided by 0.9, capped at 1, because a load whose activation is held
    // back stops at 0.9. So 0.45 shows 50%, 0.3 shows 33%, and 1 still shows 100% rather than
    // 111%.
    const struct {
        float progress;
        float bar;
        const char* text;
    } cases[] = {
        {0, 0, "0%"}, {0.45f, 0.5f, "50%"}, {0.3f, 1.0f / 3, "33%"}, {0.9f, 1, "100%"}, {1, 1, "100%"}};
    for (const auto& c : cases) {
        s.ShowProgress(c.progress);
        EXPECT_NEAR(s.barSlider->value(), c.bar, 1e-5f) << c.progress;
        EXPECT_EQ(s.percentageText->text(), c.text) << c.progress;
    }
}

TEST_F(LoadingScreenTest, ShownInTheMenuItLoadsTheChosenLevelsBattleWithATip) {
    const struct {
        int level;
        int buildIndex;
    } cases[] = {{1, 2}, {40, 3}, {41, 4}, {100, 6}};
    for (const auto& c : cases) {
        auto& panel = MenuWithPanel();
        LoadingScreen& s = ScreenOf(panel);
        // Reads as null once the screen is destroyed, whereas the plain reference s would dangle
        // when the battle replaces the menu.
        const sv::Ref<LoadingScreen> alive(&s);
        // Has to be set before the panel is shown, because being shown is what makes the screen
        // choose its scene and start loading.
        MainMenuManager::sceneNum = static_cast<float>(c.level) / 20.0f;
        panel.SetActive(true);
        EXPECT_EQ(s.sceneToload, c.buildIndex) << "level " << c.level;
        const std::string tip = s.TipsText->text();
        EXPECT_NE(std::find(s.tips.begin(), s.tips.end(), tip), s.tips.end())
            << "a tip from the table: " << tip;
        // The bar climbs while the scene loads, then the battle replaces the menu.
        float lastBar = -1;
        // Steps frames until the condition holds, 600 at most. The active scene is tested first
        // and the weak reference second, so that s is not touched in the frame in which its scene
        // went away.
        ASSERT_TRUE(StepUntil(
            [&] {
                if (Active() != content::kMainMenuScene) return true;
                if (!alive) return false;
                // Starting from -1 lets the first reading of 0 pass; after that the bar may stand
                // still but not go back.
                EXPECT_GE(s.barSlider->value(), lastBar);
                lastBar = s.barSlider->value();
                return false;
            },
            600))
            << "level " << c.level;
        // The last reading taken while the menu was up must be a full bar, so the scene does not
        // change at a half-filled one.
        EXPECT_FLOAT_EQ(lastBar, 1.0f);
        EXPECT_EQ(alive.get(), nullptr) << "the menu and its panel are gone";
        EXPECT_EQ(Active(), c.buildIndex) << "level " << c.level;
    }
}

TEST_F(LoadingScreenTest, TeamDeathmatchHoldsTheLoadedSceneFourSecondsOfScaledTime) {
    // isTdmLoading is what adds the hold to an otherwise ordinary panel.
    auto& panel = MenuWithPanel({.name = "TdmLoadingPanel", .isTdmLoading = true});
    LoadingScreen& s = ScreenOf(panel);
    MainMenuManager::sceneNum = 3;
    panel.SetActive(true);
    // At 0.9 the scene is loaded and waits only for its activation, which is when the hold begins.
    ASSERT_TRUE(StepUntil([&] { return s.currentLoad() && s.currentLoad()->progress >= 0.9f; }, 600));
    EXPECT_EQ(s.percentageText->text(), "100%");
    // Paused, the hold does not count down, while the bar still shows the load as done.
    engine->clock.SetTimeScale(0);
    // Ten seconds' worth of frames, well over the four of the hold, so one counted in real time
    // would have let the scene through.
    Frames(600);
    EXPECT_EQ(Active(), content::kMainMenuScene);
    engine->clock.SetTimeScale(1);
    // Measured from the moment the time scale is restored: finding the whole 4 s still ahead shows
    // that nothing was counted while paused.
    const double from = engine->clock.Time();
    ASSERT_TRUE(StepUntil([&] { return Active() != content::kMainMenuScene; }, 600));
    EXPECT_EQ(Active(), 4);
    EXPECT_NEAR(engine->clock.Time() - from, 4.0, 0.1);
}

TEST_F(LoadingScreenTest, StartCoroutineLoadsSceneToLoadAgain) {
    auto& panel = MenuWithPanel();
    LoadingScreen& s = ScreenOf(panel);
    // Set before the panel is shown, so that there is a value for the screen to keep when the
    // environment number is out of range.
    s.sceneToload = 5;
    // Above 5 the panel keeps what it was set to load.
    MainMenuManager::sceneNum = 8;
    panel.SetActive(true);
    EXPECT_EQ(s.sceneToload, 5);
    // Starts a load of the scene already chosen, without choosing again, and the result must still
    // be 5.
    s.startCoroutine();
    ASSERT_TRUE(StepUntil([&] { return Active() != content::kMainMenuScene; }, 600));
    EXPECT_EQ(Active(), 5);
}

TEST_F(LoadingScreenTest, StartUpMovesOnToTheMenuByItself) {
    svtest::AnswerConsent(false);  // as a player did in an earlier run
    engine->scenes.Load(content::kStartupScene);
    // No button is pressed here: the start-up scene has ten seconds' worth of frames to reach the
    // menu.
    ASSERT_TRUE(StepUntil([&] { return Active() == content::kMainMenuScene; }, 600));
}

TEST_F(LoadingScreenTest, LeavingCommandsOfAMatch) {
    const struct {
        const char* command;
        bool isBackPressed, isNextPressed, isWeaponPressed;
        const char* event;  // the analytics event it fires, if any
        int interstitials;
    } cases[] = {
        {"Home", false, false, false, "User_Clicked_Home_From_GamePlay", 1},
        {"NextLevel", false, true, false, "User_Clicked_Next_Level", 1},
        {"BackToLevelSelection", true, false, false, "", 0},
        {"BackToWeaponSelection", false, false, true, "", 0},  // an interstitial only in endless
        {"Yes", false, false, false, "", 0},
    };
    // The services of the start-up scene, kept across scenes.
    engine->scenes.Load(content::kStartupScene);
    for (const auto& c : cases) {
        // Every command gets a match of its own, because the one before ended by leaving the
        // scene.
        engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, 3);
        engine->scenes.Load(2);
        Frames(2);
        GameManager* gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        // Whatever the environment numbers hold, a match goes back to the menu.
        MainMenuManager::sceneNum = 3;
        // Mapped as level numbers, 3 and 4 would load scenes 4 and 5, so arriving at the menu
        // shows that neither of them was followed.
        gm->sceneNum = 4;
        MainMenuManager::isBackPressed = MainMenuManager::isNextPressed = MainMenuManager::isWeaponPressed =
            false;
        // Pressed where a player presses it: the button of that name on a panel that is up.
        sv::SceneObject* button = nullptr;
        // Takes the first of the three panels that holds a button of this name and shows it, as a
        // button on a hidden panel cannot be pressed.
        for (sv::SceneObject* panel : {gm->CompletePanel.get(), gm->FailedPanel.get(), gm->exitPanel.get()}) {
            if (sv::Transform* t = panel->transform().Find(c.command)) {
                panel->SetActive(true);
                button = &t->object();
                break;
            }
        }
        ASSERT_NE(button, nullptr) << c.command;
        // The panel has only just been shown, so its layout is brought up to date before a press
        // is aimed at the button.
        engine->System<sv::UiSystem>().SyncLayout();
        Analytics::ClearEvents();
        AdsManager* ads = AdsManager::instance.get();
        ASSERT_NE(ads, nullptr);
        // The ads service is kept across scenes and its call list keeps growing, so the loop
        // compares the count before and after the press, not the total.
        auto asked = [&] { return std::count(ads->calls.begin(), ads->calls.end(), "showInterstitial"); };
        const auto interstitials = asked();
        // Raised by hand, so that a command which hides the banner can be told from one that
        // leaves it.
        ads->isBottomLeftBannerShowing = true;
        // Click returns the object that took the press; comparing it with the button shows that
        // nothing lying over it caught the press instead.
        EXPECT_EQ(engine->System<sv::UiSystem>().Click(*button), button) << c.command;
        EXPECT_EQ(asked() - interstitials, c.interstitials) << c.command;
        // Every way out but back to the levels hides the bottom-left banner.
        EXPECT_EQ(ads->isBottomLeftBannerShowing, std::string(c.command) == "BackToLevelSelection")
            << c.command;
        const bool fired = std::any_of(Analytics::Events().begin(), Analytics::Events().end(),
                                       [&](const Analytics::Event& e) { return e.name == c.event; });
        EXPECT_EQ(fired, *c.event != 0) << c.command;
        EXPECT_TRUE(gm->loadingPanel->activeSelf()) << c.command;
        EXPECT_EQ(ScreenOf(*gm->loadingPanel).sceneToload, content::kMainMenuScene) << c.command;
        EXPECT_FALSE(ScreenOf(*gm->loadingPanel).isBackPressed) << "cleared when it chose the menu";
        EXPECT_EQ(MainMenuManager::isBackPressed, c.isBackPressed) << c.command;
        EXPECT_EQ(MainMenuManager::isNextPressed, c.isNextPressed) << c.command;
        EXPECT_EQ(MainMenuManager::isWeaponPressed, c.isWeaponPressed) << c.command;
        ASSERT_TRUE(StepUntil([&] { return Active() != 2; }, 600)) << c.command;
        EXPECT_EQ(Active(), content::kMainMenuScene) << c.command;
    }
}

TEST_F(LoadingScreenTest, RetryReloadsTheMatchDirectly) {
    // Marks the first-match guide as done, so that it does not open over the match and pause it.
    engine->prefs.SetInt(menus::prefkey::GamePlayTutorial, 1);
    engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, 21);
    MainMenuManager::sceneNum = 21.0f / 20;
    engine->scenes.Load(3);
    Frames(2);
    // The retry loads the same build index, so the scene number cannot show that it happened. The
    // old manager going away can.
    const sv::Ref<GameManager> first(GameManager::instance.get());
    ASSERT_TRUE(first);
    first->FailedPanel->SetActive(true);
    sv::Transform* retry = first->FailedPanel->transform().Find("Retry");
    ASSERT_NE(retry, nullptr);
    // A finger on the button, as the window would deliver it.
    engine->System<sv::UiSystem>().SyncLayout();
    const sv::Rect r = retry->object().Get<sv::UiRect>()->ScreenRect();
    // Goes in as a touch through the input system, unlike the direct Click used for the other
    // commands, so input handling and hit testing are covered too.
    engine->System<sv::InputSystem>().scripted().TouchTap(r.center());
    // Five frames leave no room for the gradual load of the loading panel.
    ASSERT_TRUE(StepUntil([&] { return !first; }, 5));
    EXPECT_FALSE(engine->scenes.loading()) << "loaded at once, not through the loading panel";
    EXPECT_EQ(Active(), 3);
    ASSERT_NE(GameManager::instance.get(), nullptr);
    EXPECT_FALSE(GameManager::instance->FailedPanel->activeSelf()) << "a fresh match";
}

TEST_F(LoadingScreenTest, UnknownCommandsDoNothing) {
    engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, 1);
    engine->scenes.Load(2);
    Frames(2);
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    gm->ButtonClick("Teleport");
    gm->ButtonClick("");
    // A second of frames gives a delayed or gradual load time to show itself.
    Frames(60);
    EXPECT_EQ(Active(), 2);
    EXPECT_FALSE(gm->loadingPanel->activeSelf());
    // The same manager must still be there: a reload of scene 2 would pass the scene check but
    // replace it.
    EXPECT_EQ(GameManager::instance.get(), gm);
}
