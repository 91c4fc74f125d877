// The general scene loader for scene controls: a slow then fast percentage, the scene let in
// only by the key once shown complete, unknown names refused, and its web pages.
#include <gtest/gtest.h>

#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/MenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Text.hpp"
#include "support/TestWorld.hpp"

// Registers the game's scenes, starts in the main menu and builds a loader there by hand: a hidden
// bar, two texts and a MenuManager wired to them. The pointers are raw and own nothing, so manager
// must not be used once another scene has replaced the menu.
class MenuManagerTest : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Loaded once and kept for all the tests, while the scenes are registered on the engine
        // before each one.
        static auto data = content::LoadGameData();
        content::RegisterScenes(*engine, data);
        engine->scenes.Load(content::kMainMenuScene);
        auto& canvas = sv::CreateObject("LoaderCanvas");
        canvas.AddComponent<sv::Canvas>();
        bar = &sv::CreateRect("LoadingBar", canvas.transform()).object();
        bar->SetActive(false);
        progress = &sv::CreateRect("Progress", canvas.transform()).object().AddComponent<sv::Text>();
        label = &sv::CreateRect("LoadingText", canvas.transform()).object().AddComponent<sv::Text>();
        manager = &sv::CreateObject("MenuManager").AddComponent<MenuManager>();
        manager->loadingBar = bar;
        manager->progress = progress;
        manager->loadingText = label;
        manager->compliteLoadingText = "Tap to start";
        manager->documentationUrl = "https://example.org/docs";
        manager->forumUrl = "https://example.org/forum";
        Frames(1);
    }
    sv::SceneObject* bar = nullptr;
    sv::Text *progress = nullptr, *label = nullptr;
    MenuManager* manager = nullptr;
};

TEST_F(MenuManagerTest, LoadsByNameAndWaitsForTheKey) {
    // The raw pointer cannot tell that its object is gone. This reference turns false then, which
    // the last check uses to see that the manager went with the menu scene.
    const sv::Ref<MenuManager> alive(manager);
    manager->SetLevelName(engine->scenes.NameOf(3));
    manager->LoadScene();
    EXPECT_TRUE(bar->activeSelf());
    // While the engine is still loading (half a second) the shown progress creeps at 3 a second.
    Frames(15);
    // 15 frames at 60 a second are 0.25 s, so the progress is near 0.75: above 0, yet still shown
    // as 0%.
    EXPECT_GT(manager->GetLoadingProgress(), 0.0f);
    EXPECT_LT(manager->GetLoadingProgress(), 2.0f);
    EXPECT_EQ(progress->text(), "0%");
    // Then it runs to 100 within about a second, and the text is cleared there.
    ASSERT_TRUE(StepUntil([&] { return manager->GetLoadingProgress() >= 100; }, 90));
    Frames(1);
    EXPECT_EQ(progress->text(), "");
    EXPECT_EQ(label->text(), "Tap to start");
    // Two more seconds at 100 give a scene that let itself in time to show up.
    Frames(120);
    EXPECT_EQ(engine->scenes.ActiveIndex(), content::kMainMenuScene) << "held until the key";
    engine->System<sv::InputSystem>().scripted().TapKey(sv::KeyCode::Space);
    ASSERT_TRUE(StepUntil([&] { return engine->scenes.ActiveIndex() == 3; }, 10));
    EXPECT_FALSE(alive);
}

TEST_F(MenuManagerTest, UnknownSceneNamesStartNothing) {
    sv::LogCapture log(sv::LogLevel::Error);
    manager->SetLevelName("Moon");
    manager->LoadScene();
    EXPECT_EQ(log.CountAt(sv::LogLevel::Error), 1u);
    EXPECT_FALSE(bar->activeSelf());
    // A full second passes, so a load that started late would be noticed too.
    Frames(60);
    EXPECT_FALSE(engine->scenes.loading());
    EXPECT_EQ(manager->GetLoadingProgress(), 0.0f);
}

TEST_F(MenuManagerTest, WebPagesAndQuit) {
    const struct {
        const char* action;
        const char* url;  // nullptr: nothing opens
    } cases[] = {{"Documentation", "https://example.org/docs"},
                 {"Twitter", "https://example.org/docs"},
                 {"Forum", "https://example.org/forum"},
                 {"Shop", nullptr},
                 {"", nullptr}};
    for (const auto& c : cases) {
        // The list of opened pages grows through the loop, so each case is judged by the change in
        // its length.
        const size_t before = engine->app.openedUrls().size();
        manager->OpenWeb(c.action);
        if (c.url) {
            // This must stop the test on failure, since back() on an empty list is undefined.
            ASSERT_EQ(engine->app.openedUrls().size(), before + 1) << c.action;
            EXPECT_EQ(engine->app.openedUrls().back(), c.url) << c.action;
        } else {
            EXPECT_EQ(engine->app.openedUrls().size(), before) << c.action;
        }
    }
    // Checked first, so the request seen below can only come from QuitGame.
    EXPECT_FALSE(engine->app.quitRequested());
    manager->QuitGame();
    EXPECT_TRUE(engine->app.quitRequested());
}
