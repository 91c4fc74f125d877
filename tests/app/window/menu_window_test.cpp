// The menu in the window, played with the mouse: the pointer lights a button up, clicks go
// from the play button through a chapter and a level to the loading of the match, and the
// menu's background is a 3D scene rather than a flat colour.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "XDisplay.hpp"
#include "app/window/WindowedRun.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/render/gl/GlDrawer.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/TestWorld.hpp"

namespace {

class MenuWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SV_REQUIRE_DISPLAY();
        dataDir = svtest::MakeTempFolder("sv-menu-window");
    }
    void TearDown() override {
        session.reset();
        MainMenuManager::otherModNum = 0;
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }
    bool Open(bool named = true) {
        static auto data = content::LoadGameData();
        app::SessionOptions o = app::SessionOptions::Repeatable();
        o.dataFolder = dataDir;
        o.startScenes = [named](sv::Engine& e) {
            content::RegisterScenes(e, data);
            if (named) e.prefs.SetString("PlayerName", "Mouse");
            e.prefs.SetInt("GamePlayTutorial", 1);
            e.scenes.Load(content::kMainMenuScene);
        };
        session = svtest::StartSession(o, skipped);
        return session != nullptr;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(session->Frame());
            session->Present();
        }
    }
    sv::SceneObject* Find(const char* name) { return session->engine().world.Find(name); }
    // The window's pixel (from the top) at the visible centre of a control.
    SDL_Point Centre(const sv::SceneObject& o) {
        const sv::Rect r = o.Get<sv::UiRect>()->ScreenRect();
        const int h = session->renderer().height();
        return {int(r.center().x), h - int(r.center().y)};
    }
    void MoveTo(SDL_Point p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = p.x;
        e.motion.y = p.y;
        e.motion.windowID = session->window().id();
        SDL_PushEvent(&e);
    }
    void Button(bool down, SDL_Point p) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = p.x;
        e.button.y = p.y;
        e.button.windowID = session->window().id();
        SDL_PushEvent(&e);
    }
    // Moves the mouse onto the control, presses and lets go, as a hand does over a few frames.
    void ClickOn(const char* name) {
        sv::SceneObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        const SDL_Point p = Centre(*o);
        MoveTo(p);
        Run(2);
        Button(true, p);
        Run(2);
        Button(false, p);
        Run(3);
    }
    bool Shown(const sv::Ref<sv::SceneObject>& o) { return o && o->activeInHierarchy(); }

    std::filesystem::path dataDir;
    std::unique_ptr<app::WindowedSession> session;
    std::string skipped;
};

#define OPEN_OR_SKIP(...)                                  \
    do {                                                   \
        if (!Open(__VA_ARGS__)) {                          \
            if (!skipped.empty()) GTEST_SKIP() << skipped; \
            return;                                        \
        }                                                  \
    } while (0)

TEST_F(MenuWindowTest, MouseHoversAndClicksFromPlayToTheMatch) {
    OPEN_OR_SKIP();
    Run(5);
    MainMenuManager* m = MainMenuManager::instance.get();
    ASSERT_NE(m, nullptr);

    // The background shows a scene: the picture varies where no panel covers it.
    const sv::gl::Image shot = session->window().ReadPixels();
    double mean = 0, spread = 0;
    int n = 0;
    for (int y = 200; y < 420; ++y)
        for (int x = 700; x < 1000; ++x, ++n) mean += shot.at(x, y)[1];
    mean /= n;
    for (int y = 200; y < 420; ++y)
        for (int x = 700; x < 1000; ++x) spread += std::abs(shot.at(x, y)[1] - mean);
    EXPECT_GT(spread / n, 4.0) << "a flat colour behind the menu";

    // Hover: the play button brightens under the pointer and dims when it leaves.
    auto* play = Find("Campaign")->Get<sv::Button>();
    const sv::Color rest = play->targetGraphic->stateTint;
    MoveTo(Centre(play->object()));
    Run(2);
    EXPECT_TRUE(play->hovered());
    EXPECT_GT(play->targetGraphic->stateTint.r, rest.r);
    MoveTo({5, 700});
    Run(2);
    EXPECT_FALSE(play->hovered());

    ClickOn("Campaign");
    EXPECT_TRUE(Shown(m->modeSelectionPanel));
    ClickOn("Chapter1");
    ASSERT_TRUE(Shown(m->levelSelectionPanel));
    // The list glides to the open level; then it can be clicked.
    for (int i = 0; i < 900 && m->scrollView->horizontalNormalizedPosition() > 0.001f; ++i) Run(1);
    ClickOn("Level1");
    EXPECT_EQ(session->engine().prefs.GetInt("LastPlayedLevel"), 1);
    ClickOn("Combat");
    ASSERT_TRUE(Shown(m->preCombatPanel));
    ClickOn("StartCombat");
    EXPECT_TRUE(Shown(m->loadingPanel));
    for (int i = 0; i < 900 && session->engine().scenes.ActiveIndex() != 2; ++i) Run(1);
    EXPECT_EQ(session->engine().scenes.ActiveIndex(), 2) << "chapter 1 is played in build index 2";
}

// The first run's name typed on the keyboard: the entry opens with the keyboard on its field,
// text events reach the field only while it has the keyboard, and return saves the name.
TEST_F(MenuWindowTest, NameEntryTakesTypedTextFromTheKeyboard) {
    OPEN_OR_SKIP(false);
    Run(5);
    MainMenuManager* m = MainMenuManager::instance.get();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Shown(m->EnterNamePanel));
    EXPECT_TRUE(SDL_IsTextInputActive()) << "the entry gives its field the keyboard";
    auto type = [&](const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = session->window().id();
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        SDL_PushEvent(&e);
        Run(1);
    };
    // A click elsewhere takes the keyboard away; a click on the field gives it back.
    ClickOn("NameHint");
    EXPECT_FALSE(SDL_IsTextInputActive());
    type("ignored");
    ClickOn("NameField");
    EXPECT_TRUE(SDL_IsTextInputActive());
    type("Kat");
    type("\xC3\xA9");  // typed with a dead key or an input method: one composed letter
    type("a");
    auto key = [&](SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.windowID = session->window().id();
        SDL_PushEvent(&e);
        Run(1);
    };
    key(SDLK_RETURN, true);
    key(SDLK_RETURN, false);
    Run(2);
    EXPECT_EQ(session->engine().prefs.GetString("PlayerName"), "Kat\xC3\xA9" "a");
    EXPECT_FALSE(Shown(m->EnterNamePanel));
    EXPECT_TRUE(Shown(m->Header));
    EXPECT_FALSE(SDL_IsTextInputActive()) << "typing ends with the entry";
}

}  // namespace
