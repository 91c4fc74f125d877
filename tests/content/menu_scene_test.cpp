// The menu scene as a player's screen shows it: every control on screen and inside it at the
// desktop and phone shapes, and a route of taps from the main panel to the loading of a match.
#include <gtest/gtest.h>

#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "content/menu/MenuRoute.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/TestWorld.hpp"

// Gives each test an engine with the game's scenes registered and the preferences filled in, but
// loads no scene: a test sets its screen size first and then loads the menu. Walk drives that menu
// by named steps.
class MenuSceneTest : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Static, so the tables are read once and shared by the tests, while the scenes are
        // registered again for every test.
        static auto data = content::LoadGameData();
        content::RegisterScenes(*engine, data);
        engine->prefs.SetString("PlayerName", "Tester");
        engine->prefs.SetInt("GamePlayTutorial", 1);
    }
    void TearDown() override {
        // A static value outlives the test's world, so it is put back to 0 for whichever test runs
        // next.
        MainMenuManager::otherModNum = 0;
        TestWorld::TearDown();
    }
    // Runs the route to its end (or failure); false on failure.
    bool Walk(const std::string& steps, int maxFrames = 3000) {
        content::menu::MenuRoute route(content::menu::MenuRoute::Parse(steps), 5);
        // One route step, then one engine frame, so that the menu can react to a tap before the
        // next. The loop ends when the route is done, reports an error or runs out of frames.
        for (int i = 0; i < maxFrames && !route.done() && route.error().empty(); ++i) {
            route.Step(*engine);
            engine->Step();
        }
        // Running out of frames leaves the error empty and passes this check; only the false
        // returned below tells of it, so callers must test the result.
        EXPECT_EQ(route.error(), "");
        return route.done();
    }
};

TEST_F(MenuSceneTest, RouteFromThePlayButtonToStartCombatAtBothScreenShapes) {
    for (auto size : {sv::Vector2(1280, 720), sv::Vector2(2340, 1080)}) {
        SCOPED_TRACE(size.x);
        engine->System<sv::UiSystem>().SetScreenSize(int(size.x), int(size.y));
        // Opened before the load, so errors logged while the scene comes up count as well.
        sv::LogCapture log(sv::LogLevel::Error);
        engine->scenes.Load(content::kMainMenuScene);
        // Stops short of the last tap, so the pre-combat panel and the stored level can be checked
        // while the menu is still there. The manager is not touched again after StartCombat.
        ASSERT_TRUE(Walk("Campaign,Chapter1,Level1,Combat"));
        MainMenuManager& m = *MainMenuManager::instance;
        EXPECT_TRUE(m.preCombatPanel->activeInHierarchy());
        EXPECT_EQ(engine->prefs.GetInt("LastPlayedLevel"), 1);
        EXPECT_TRUE(Walk("StartCombat"));
        EXPECT_EQ(log.CountAt(sv::LogLevel::Error), 0u);
    }
}

TEST_F(MenuSceneTest, EveryShownControlLiesOnScreenAtBothShapes) {
    for (auto size :
         {sv::Vector2(1280, 720), sv::Vector2(1920, 1080), sv::Vector2(2340, 1080), sv::Vector2(800, 600)}) {
        SCOPED_TRACE(size.x);
        auto& ui = engine->System<sv::UiSystem>();
        ui.SetScreenSize(int(size.x), int(size.y));
        engine->scenes.Load(content::kMainMenuScene);
        Frames(3);
        MainMenuManager& m = *MainMenuManager::instance;
        // Each panel in turn, with the controls a player presses there.
        const std::vector<std::pair<sv::Ref<sv::SceneObject>, std::vector<std::string>>> panels = {
            {m.mainMenuPanel,
             {"Campaign", "Settings", "Quit", "Store", "WeaponSelection", "PlayerProfile", "Skin",
              "VoteForUs", "AddCoins"}},
            {m.modeSelectionPanel, {"Chapter1", "Chapter5", "TeamDeathmatch", "Endless", "backBtn"}},
            {m.environmentSelectionPanel, {"Environment0", "Environment5"}},
            {m.preCombatPanel, {"StartCombat"}},
        };
        for (auto& [panel, names] : panels) {
            // Shows exactly one of the four panels, so that another cannot cover the controls
            // being checked.
            for (auto* p : {m.mainMenuPanel.get(), m.modeSelectionPanel.get(),
                            m.environmentSelectionPanel.get(), m.preCombatPanel.get()})
                p->SetActive(p == panel.get());
            m.backBtn->SetActive(panel.get() != m.mainMenuPanel.get());
            // The layout is brought up to date after the switch, before positions are read for the
            // panel just shown.
            ui.SyncLayout();
            for (const std::string& n : names) {
                sv::SceneObject* o = world().Find(n);
                ASSERT_NE(o, nullptr) << n;
                const sv::Rect r = o->Get<sv::UiRect>()->ScreenRect();
                EXPECT_GE(r.x, 0) << n;
                EXPECT_GE(r.y, 0) << n;
                EXPECT_LE(r.xMax(), size.x) << n;
                EXPECT_LE(r.yMax(), size.y) << n;
                // Nothing else lies over its centre.
                sv::Graphic* top = ui.CastRay(r.center());
                ASSERT_NE(top, nullptr) << n;
                // A hit on a child counts too, such as a label drawn on top of its own button.
                EXPECT_TRUE(top->transform().IsChildOf(o->transform()) || &top->object() == o)
                    << n << " is covered by " << top->object().name();
            }
        }
    }
}
