// The window itself, under an X server (a private Xvfb when none is given): it opens, draws a
// battle scene that a person can read, follows resizes, and the executable saves screenshots.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/AtomicFile.hpp"
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "XDisplay.hpp"
#include "app/Autoplay.hpp"
#include "app/window/Png.hpp"
#include "app/window/TestArena.hpp"
#include "app/window/WindowedRun.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/gl/GlDrawer.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/TestWorld.hpp"

namespace sg = sv::gl;
using sv::Vector3;

namespace {

// Channel means are on the 0 to 255 scale of the pixels. The spread adds up the absolute
// differences of all three channels, so a region of one flat colour has spread 0.
struct Stats {
    float r = 0, g = 0, b = 0;
    float spread = 0;  // mean distance of pixels from the mean colour
};

// Colour statistics of a rectangle given in lower-left screen coordinates.
Stats RegionStats(const sg::Image& img, sg::TextBox box) {
    const int x0 = std::max(0, int(box.x)), x1 = std::min(img.width, int(box.x + box.width));
    // Image rows count from the top while boxes count from the bottom, so the box is flipped. In a
    // picture 720 high, a box at y 520 with height 40 covers rows 160 to 199. Both axes are cut to
    // the picture.
    const int top = std::max(0, img.height - int(box.y + box.height)),
              bottom = std::min(img.height, img.height - int(box.y));
    Stats s;
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = img.at(x, y);
            s.r += p[0];
            s.g += p[1];
            s.b += p[2];
            ++n;
        }
    // A box wholly outside the picture, or with no area, yields all zeros, which reads the same as
    // flat black.
    if (n == 0) return s;
    s.r /= float(n);
    s.g /= float(n);
    s.b /= float(n);
    // The spread needs the finished means, hence a second walk over the same pixels.
    for (int y = top; y < bottom; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = img.at(x, y);
            s.spread += std::fabs(p[0] - s.r) + std::fabs(p[1] - s.g) + std::fabs(p[2] - s.b);
        }
    s.spread /= float(n);
    return s;
}

// Sum of the three channel differences, from 0 to 765. A limit of 60 therefore means about 20
// levels on each channel, or more on just one.
float Distance(const Stats& a, const Stats& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// Bright pixels (text is white) in a rectangle.
int BrightPixels(const sg::Image& img, sg::TextBox box) {
    int n = 0;
    for (int y = std::max(0, img.height - int(box.y + box.height));
         y < std::min(img.height, img.height - int(box.y)); ++y)
        for (int x = std::max(0, int(box.x)); x < std::min(img.width, int(box.x + box.width)); ++x) {
            const uint8_t* p = img.at(x, y);
            // All three channels must be high, so a strong blue sky or a red bar does not count as
            // text.
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++n;
        }
    return n;
}

// Coordinates are window pixels from the top left, as SDL reports them, so callers flip y first.
// The window id ties the event to the session's own window.
SDL_Event MouseButton(bool down, int x, int y, uint32_t window) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = window;
    return e;
}
SDL_Event Key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Each test gets its own session and its own data folder, so preferences written by one test
// cannot reach another. Input goes in through SDL's event queue and takes effect in the next
// Frame, so a test pushes events, runs frames and then looks at the result.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SV_REQUIRE_DISPLAY();
        dataDir = svtest::MakeTempFolder("sv-window");
    }
    void TearDown() override {
        // The session goes first, because it works with files in the folder that is deleted next.
        session.reset();
        std::error_code ec;
        // The path is still empty if SetUp ended before making the folder. Passing an error code
        // keeps a failed delete from throwing out of the teardown.
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }
    // A session showing the test arena; skips when the display refuses a window.
    bool Open(int width = 1280, int height = 720, bool gles = false) {
        app::SessionOptions o = app::SessionOptions::Repeatable(width, height);
        o.window.gles = gles;
        o.dataFolder = dataDir;
        // The callbacks capture this, and the inner one fills the arena member when the scene is
        // built. The fixture must therefore outlive the session, which the reset in TearDown
        // ensures.
        o.startScenes = [this](sv::Engine& e) {
            e.scenes.Register(0, "Arena", [this](sv::Engine& en) { arena = app::BuildTestArena(en); });
            e.scenes.Load(0);
        };
        session = svtest::StartSession(o, skipped);
        return session != nullptr;
    }
    // Presents each frame but the last, which is read back first: once buffers are swapped, OpenGL
    // no longer guarantees what the back buffer holds.
    sg::Image Shot(int frames) {
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(session->Frame());
            if (i + 1 < frames) session->Present();
        }
        return session->window().ReadPixels();
    }
    // Frames without looking at the picture.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // A failed ASSERT leaves only Run, so the test body carries on with its own checks.
            ASSERT_TRUE(session->Frame());
            session->Present();
        }
    }
    sg::TextBox ScreenBox(const sv::Graphic& g) {
        const sv::Rect r = g.rectTransform().ScreenRect();
        return {r.x, r.y, r.width, r.height};
    }
    // SDL counts window pixels from the top.
    void Click(sv::Vector2 screen) {
        // Flips y with the renderer's current height, so a click still lands after a resize. Press
        // and release are queued together, and nothing happens until the test runs a frame.
        const int h = session->renderer().height();
        const uint32_t id = session->window().id();
        SDL_Event down = MouseButton(true, int(screen.x), h - int(screen.y), id);
        SDL_Event up = MouseButton(false, int(screen.x), h - int(screen.y), id);
        SDL_PushEvent(&down);
        SDL_PushEvent(&up);
    }
    // SDL copies the event into its queue, so passing the address of a parameter is fine.
    void Push(SDL_Event e) { SDL_PushEvent(&e); }

    std::filesystem::path dataDir;
    std::unique_ptr<app::WindowedSession> session;
    // Filled when the Arena scene is built during Open; its members are not to be used before
    // that.
    app::TestArena arena;
    // The reason why no window could be opened. It stays empty when there was none to give, and
    // then the test returns without being marked as skipped.
    std::string skipped;
};

// A macro and not a function, because both the skip and the return have to leave the test body
// itself. The do-while wrapper makes it one statement that takes a semicolon.
#define OPEN_OR_SKIP(...)                                  \
    do {                                                   \
        if (!Open(__VA_ARGS__)) {                          \
            if (!skipped.empty()) GTEST_SKIP() << skipped; \
            return;                                        \
        }                                                  \
    } while (0)

// The same pictures on both profiles: desktop OpenGL 3.3 and OpenGL ES 3.0, as phones have.
class WindowProfileTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

}  // namespace

// The parameter is handed to Open as its gles flag. The lambda gives the test names a readable
// ending in place of an index.
INSTANTIATE_TEST_SUITE_P(Profiles, WindowProfileTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? std::string("GLES30") : std::string("GL33"); });

TEST_P(WindowProfileTest, DrawsABattleAPersonCanRead) {
    OPEN_OR_SKIP(1280, 720, GetParam());
    const sg::Image img = Shot(3);
    // With the variable set to a path, the picture is saved before any check can fail, so a bad
    // frame can be looked at. Both profiles write to the same path, and the later one replaces the
    // earlier.
    if (const char* keep = std::getenv("SV_KEEP_SHOT")) {
        std::string error;
        app::WritePng(keep, img, error);
    }
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // Not blank: the whole picture varies.
    const Stats all = RegionStats(img, {0, 0, 1280, 720});
    EXPECT_GT(all.spread, 20);
    // Sky (top middle, above the walls), floor (lower middle, between the HUD's controls)
    // and the HUD's health bar are three different things.
    const Stats sky = RegionStats(img, {500, 520, 280, 40});
    const Stats floor = RegionStats(img, {420, 30, 300, 60});
    const Stats hud = RegionStats(img, ScreenBox(*arena.healthBar));
    EXPECT_GT(sky.b, sky.r + 30) << "the sky is blue";
    EXPECT_GT(Distance(sky, floor), 60);
    EXPECT_GT(Distance(hud, sky), 60);
    EXPECT_GT(Distance(hud, floor), 60);
    // The clock: white text inside its box, on a dark panel, and nothing white just below it.
    const sg::TextBox clock = ScreenBox(*arena.clock);
    EXPECT_GT(BrightPixels(img, clock), 150);
    // A strip from 30 to 10 pixels below the clock's box. White pixels there would mean that the
    // text is drawn too low or spills out of its panel.
    EXPECT_EQ(BrightPixels(img, {clock.x, clock.y - 30, clock.width, 20}), 0);
    // Instanced drawing: a handful of calls for the whole frame.
    const sg::DrawStats& st = session->renderer().stats();
    // Twenty-one or more mesh instances in at most 16 calls is only possible when instances share
    // a call; one call for each mesh would break the limit.
    EXPECT_GT(st.meshInstances, 20);
    EXPECT_LE(st.drawCalls, 16);
}

TEST_P(WindowProfileTest, WeaponCameraDrawsOverTheWorld) {
    OPEN_OR_SKIP(1280, 720, GetParam());
    const sg::Image img = Shot(2);
    // The gun sits in the lower right, dark metal, in front of the brighter floor.
    const Stats gun = RegionStats(img, {850, 60, 60, 60});
    const Stats floorBeside = RegionStats(img, {500, 60, 60, 60});
    // The limits are mean channel levels, times three for the sum: the gun stays below 90 and the
    // floor beside it above 150, at the same height on the screen.
    EXPECT_LT(gun.r + gun.g + gun.b, 3 * 90.0f);
    EXPECT_GT(floorBeside.r + floorBeside.g + floorBeside.b, 3 * 150.0f);
}

TEST_F(WindowTest, AClickAtAButtonsScreenPositionReachesThatButton) {
    OPEN_OR_SKIP(960, 540);
    // With the pointer captured, the mouse turns the view and does not drive the UI pointer, so a
    // click would not land on the button.
    session->wantsPointerCapture = [] { return false; };  // a free pointer, as in a menu
    Run(2);
    const sv::Vector2 at =
        arena.pauseButton->object().Get<sv::Image>()->rectTransform().ScreenRect().center();
    Click(at);
    Run(2);
    EXPECT_EQ(*arena.pauseClicks, 1);
    // The button's effect is checked along with its count: a press stops the game clock.
    EXPECT_EQ(session->engine().clock.TimeScale(), 0.0f);
    // A click beside the button reaches nothing.
    Click({at.x - 200, at.y});
    Run(2);
    EXPECT_EQ(*arena.pauseClicks, 1);
}

TEST_F(WindowTest, SlidersAndTouchControlsTakeTheirInput) {
    OPEN_OR_SKIP(1280, 720);
    session->wantsPointerCapture = [] { return false; };
    Run(2);
    // Dragging along the slider sets its value.
    const sv::Rect s = arena.volume->object().Get<sv::Image>()->rectTransform().ScreenRect();
    const int h = session->renderer().height();
    // Pressed a quarter of the way along the slider, which should give a value near 0.25. Press
    // and release fall in separate frames, so the slider sees the pointer held down.
    Push(MouseButton(true, int(s.x + s.width * 0.25f), h - int(s.center().y), session->window().id()));
    Run(1);
    Push(MouseButton(false, int(s.x + s.width * 0.25f), h - int(s.center().y), session->window().id()));
    Run(1);
    EXPECT_NEAR(arena.volume->value(), 0.25f, 0.05f);
    // A finger on the joystick, pushed right, moves the player.
    const sv::Rect j = arena.joystick->object().Get<sv::Image>()->rectTransform().ScreenRect();
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 42;
    // Finger positions are fractions of the window from the top left, so the rect's pixel centre
    // is divided by the window size and y is turned over.
    f.tfinger.x = j.center().x / 1280.0f;
    f.tfinger.y = 1.0f - j.center().y / 720.0f;
    Push(f);
    Run(1);
    f.type = SDL_FINGERMOTION;
    // Two fifths of the joystick's width from its centre, or four fifths of the way to its edge,
    // enough to bring the axis past one half. The finger id stays 42, so this continues the same
    // touch.
    f.tfinger.x = (j.center().x + j.width * 0.4f) / 1280.0f;
    Push(f);
    Run(2);
    EXPECT_GT(sv::Input().GetAxisRaw("Horizontal"), 0.5f);
    f.type = SDL_FINGERUP;
    Push(f);
    Run(2);
    EXPECT_EQ(sv::Input().GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(WindowTest, DesktopKeysDriveTheNamedControls) {
    OPEN_OR_SKIP(640, 360);
    Run(1);
    Push(Key(SDLK_d, true));
    Push(Key(SDLK_r, true));
    Run(1);
    EXPECT_EQ(sv::Input().GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_TRUE(sv::Input().GetButtonDown("Reload"));
    // The key is still held, but the press belongs to the frame before: GetButtonDown holds for
    // one frame, while GetButton lasts until the release.
    Run(1);
    EXPECT_FALSE(sv::Input().GetButtonDown("Reload"));
    EXPECT_TRUE(sv::Input().GetButton("Reload"));
    Push(Key(SDLK_d, false));
    Push(Key(SDLK_r, false));
    Run(1);
    EXPECT_TRUE(sv::Input().GetButtonUp("Reload"));
    EXPECT_EQ(sv::Input().GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(WindowTest, PlayingCapturesThePointerAndEscapePausesAndFreesIt) {
    OPEN_OR_SKIP(640, 360);
    Run(2);
    // The arena shows a look pad and is not paused: mouse look.
    ASSERT_TRUE(session->input().pointerCaptured()) << "the pointer could not be captured on this display";
    // Captured, the mouse must not move the UI pointer as well; the two flags are expected to be
    // opposite, here and after Esc.
    EXPECT_FALSE(sv::Input().mouseDrivesPointer);
    // Esc presses the pause button and lets the pointer go.
    Push(Key(SDLK_ESCAPE, true));
    Push(Key(SDLK_ESCAPE, false));
    Run(2);
    EXPECT_EQ(*arena.pauseClicks, 1);
    EXPECT_EQ(session->engine().clock.TimeScale(), 0.0f);
    EXPECT_FALSE(session->input().pointerCaptured());
    EXPECT_TRUE(sv::Input().mouseDrivesPointer);
    // Clicking the pause button again resumes, and play takes the pointer back.
    Click(arena.pauseButton->object().Get<sv::Image>()->rectTransform().ScreenRect().center());
    Run(3);
    EXPECT_EQ(*arena.pauseClicks, 2);
    EXPECT_EQ(session->engine().clock.TimeScale(), 1.0f);
    EXPECT_TRUE(session->input().pointerCaptured());
}

TEST_F(WindowTest, FollowsResizes) {
    OPEN_OR_SKIP(640, 360);
    Shot(1);
    EXPECT_EQ(session->renderer().width(), 640);
    // The window changes size here, but the event below is pushed by hand, so the test does not
    // depend on when, or whether, the display server reports the change.
    SDL_SetWindowSize(session->window().handle(), 800, 500);
    // The resize arrives as an event, as a person dragging the corner would send it.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = session->window().id();
    SDL_PushEvent(&e);
    const sg::Image img = Shot(2);
    EXPECT_EQ(session->renderer().width(), 800);
    EXPECT_EQ(session->renderer().height(), 500);
    EXPECT_EQ(img.width, 800);
    EXPECT_EQ(sv::Ui().screenWidth(), 800);
    EXPECT_EQ(arena.camera->pixelWidth, 800);
    // The HUD is laid out for 720 pixels of height and follows the new one.
    const sv::Rect bar = arena.healthBar->rectTransform().ScreenRect();
    // The layout scale is 500 / 720, about 0.69: the bar's 30 units become 20.8 pixels, and its
    // gap of 26 units to the top edge becomes 18.1.
    EXPECT_NEAR(bar.height, 30 * 500.0f / 720.0f, 0.5f);
    EXPECT_NEAR(bar.y + bar.height, 500 - 26 * 500.0f / 720.0f, 0.5f);
}

TEST_F(WindowTest, TheGamesSoundsReachTheMixer) {
    OPEN_OR_SKIP(320, 200);
    Run(2);
    // The arena's music plays on the mixer, at its source's volume; stopping it stops it.
    EXPECT_EQ(session->mixer().voiceCount(), 1u);
    arena.music->Stop();
    // The stop reaches the mixer through a frame, so the voice count is read only after one has
    // run.
    Run(1);
    EXPECT_EQ(session->mixer().voiceCount(), 0u);
}

namespace {
// Hears the app go away and come back.
struct PauseProbe : sv::Component {
    std::vector<bool> heard;
    void OnAppPause(bool paused) override { heard.push_back(paused); }
};
}  // namespace

TEST_F(WindowTest, GoingToTheBackgroundPausesSavesAndSilencesAndComingBackResumes) {
    OPEN_OR_SKIP(320, 200);
    Run(1);
    sv::Engine& e = session->engine();
    auto& probe = e.world.Create("Probe").AddComponent<PauseProbe>();
    // Only set, never saved by the test: if the value is found on disk later, going to the
    // background wrote it.
    e.prefs.SetInt("Cash", 4321);
    sv::InputSystem& in = e.System<sv::InputSystem>();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    key.key.windowID = session->window().id();
    session->HandleEvent(key);
    Run(1);
    // Makes sure the key really was down, or the check after the pause would prove nothing.
    ASSERT_TRUE(in.GetKey(sv::KeyCode::W));

    SDL_Event away{};
    away.type = SDL_APP_WILLENTERBACKGROUND;
    // Given straight to the handler with no frame after it. A phone may stop the app as soon as it
    // is in the background, so pausing, saving and silencing must be done by the time this call
    // returns.
    session->HandleEvent(away);
    EXPECT_TRUE(e.app.paused());
    EXPECT_EQ(probe.heard, std::vector<bool>{true});
    EXPECT_TRUE(session->soundPaused());
    // Saved before the system may kill the app: the file on disk has the new value.
    const auto text = sv::ReadFile(dataDir / "prefs.json");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("4321"), std::string::npos);
    Run(1);
    EXPECT_FALSE(in.GetKey(sv::KeyCode::W)) << "a key held when the app went away is let go";

    SDL_Event back{};
    back.type = SDL_APP_DIDENTERFOREGROUND;
    session->HandleEvent(back);
    EXPECT_FALSE(e.app.paused());
    EXPECT_EQ(probe.heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(session->soundPaused());
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRun) {
    OPEN_OR_SKIP(320, 200);
    EXPECT_TRUE(session->Frame());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // The same call that meets the quit event returns false, so a loop on Frame ends without
    // drawing another picture.
    EXPECT_FALSE(session->Frame());
    EXPECT_TRUE(session->engine().app.quitRequested());
}

// ---- the game's own battle scene ------------------------------------------------------

class BattleWindowTest : public WindowTest {
  protected:
    // Campaign level 1, started as the menus would start it, with the first-match tutorial
    // already seen so that nothing covers the HUD.
    bool OpenBattle() {
        app::SessionOptions o = app::SessionOptions::Repeatable();
        o.dataFolder = dataDir;
        std::string error;
        std::shared_ptr<const content::GameData> data;
        // Loaded before the session starts, so a data error becomes a test failure with its
        // message. The skip reason stays empty in that case, and the test does not pass itself off
        // as skipped.
        try {
            data = content::LoadGameData();
        } catch (const content::DataError& e) {
            ADD_FAILURE() << e.what();
            return false;
        }
        // Captures the shared pointer by value, so the data lives as long as the callback does.
        // The tutorial preference is written before the match scene is loaded, so that it is in
        // place when the battle starts.
        o.startScenes = [data](sv::Engine& e) {
            content::RegisterScenes(e, data);
            e.scenes.Load(content::kStartupScene);
            e.prefs.SetInt(menus::prefkey::GamePlayTutorial, 1);
            app::AutoplayOptions match;
            e.scenes.Load(app::PrepareMatch(e, match));
        };

        session = svtest::StartSession(o, skipped);
        return session != nullptr;
    }
};

TEST_F(BattleWindowTest, ABattleSceneRendersWithSkyFloorAndHud) {
    // The same steps as OPEN_OR_SKIP, written out because that macro calls Open and not
    // OpenBattle.
    if (!OpenBattle()) {
        if (!skipped.empty()) GTEST_SKIP() << skipped;
        return;
    }
    const sg::Image img = Shot(120);
    if (const char* keep = std::getenv("SV_KEEP_BATTLE_SHOT")) {
        std::string error;
        app::WritePng(keep, img, error);
    }
    EXPECT_GT(RegionStats(img, {0, 0, 1280, 720}).spread, 15) << "not blank";
    // Where the sky and the floor are, from the player's own camera.
    sv::Camera* cam = sv::Camera::Main();
    ASSERT_TRUE(cam);
    const sv::Transform& eye = cam->transform();
    // The view direction laid flat on the ground, so the sample points do not depend on how far
    // the camera looks up or down.
    const Vector3 flatAhead = sv::math::Normalized(sv::math::ProjectOnPlane(eye.forward(), sv::math::kUp));
    // 50 units ahead and 15 above the eye is about 17 degrees over the horizon. The floor point
    // lies at height 0, 6 units in front of the player.
    const Vector3 skyAt = cam->ProjectToScreen(eye.position() + flatAhead * 50.0f + Vector3(0, 15, 0));
    const Vector3 floorAt =
        cam->ProjectToScreen(Vector3(eye.position().x, 0, eye.position().z) + flatAhead * 6.0f);
    // A depth of zero or less would put the point behind the camera, where its screen position
    // means nothing.
    ASSERT_GT(skyAt.z, 0);
    ASSERT_GT(floorAt.z, 0);
    const Stats sky = RegionStats(img, {skyAt.x - 20, skyAt.y - 10, 40, 20});
    const Stats floor = RegionStats(img, {floorAt.x - 20, floorAt.y - 10, 40, 20});
    sv::SceneObject* grenade = session->engine().world.Find("GrenadeBtn");
    ASSERT_TRUE(grenade);
    const Stats hud = RegionStats(img, ScreenBox(*grenade->Get<sv::Image>()));
    EXPECT_GT(Distance(sky, floor), 30);
    EXPECT_GT(Distance(hud, sky), 30);
    EXPECT_GT(Distance(hud, floor), 30);
    // The match clock is drawn: light pixels of text in its box.
    sv::SceneObject* clock = session->engine().world.Find("TimeCount");
    ASSERT_TRUE(clock);
    const sg::TextBox box = ScreenBox(*clock->Get<sv::Text>());
    int lit = 0;
    for (int y = std::max(0, 720 - int(box.y + box.height)); y < std::min(720, 720 - int(box.y)); ++y)
        for (int x = std::max(0, int(box.x)); x < std::min(1280, int(box.x + box.width)); ++x) {
            const uint8_t* p = img.at(x, y);
            // A mean level above 150 is enough here, where BrightPixels wants each channel above
            // 200, so tinted or softly edged digits count too.
            if (p[0] + p[1] + p[2] > 3 * 150) ++lit;
        }
    EXPECT_GT(lit, 60) << "the clock's digits";
}

// ---- the executable -------------------------------------------------------------------

namespace {
// The status is the exit code, or -1 when the process did not end by exiting, for example after a
// signal.
struct RunResult {
    int status;
    std::string err;
};
RunResult RunBinary(const std::string& args) {
    // The order of the redirections matters: standard error is sent to the pipe first, and only
    // then is standard output thrown away. The other way round, both would be lost.
    const std::string cmd = std::string(SV_BINARY) + " " + args + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // Called only after the pipe has been read to its end, so the child is never cut off while
    // writing. pclose returns a wait status, which has to be unpacked before it can be compared
    // with an exit code.
    const int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}
}  // namespace

class ExecutableWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        SV_REQUIRE_DISPLAY();
        dir = svtest::MakeTempFolder("sv-shot");
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

TEST_F(ExecutableWindow, ScreenshotSavesTheLastFrameAtTheWindowSize) {
    // On desktop OpenGL and on OpenGL ES, as phones draw.
    for (const char* profile : {"", " --gles"}) {
        const auto shot = dir / "shot.png";
        const RunResult r = RunBinary("--frames 3 --width 480 --height 270 --screenshot " + shot.string() +
                                      " --data-dir " + (dir / "data").string() + profile);
        ASSERT_EQ(r.status, 0) << profile << r.err;
        std::string error;
        auto img = app::ReadPng(shot, error);
        ASSERT_TRUE(img) << profile << error;
        EXPECT_EQ(img->width, 480) << profile;
        EXPECT_EQ(img->height, 270) << profile;
        // Removed before the next profile runs, or a run that saved nothing could pass on the
        // picture left by the first.
        std::filesystem::remove(shot);
    }
}

TEST_F(ExecutableWindow, ScreenshotThatCannotBeWrittenFailsLoudly) {
    // A "folder" that is a plain file cannot hold the picture.
    std::FILE* f = std::fopen((dir / "plain").c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    // A path through a plain file cannot be opened by any user, where a folder without write
    // permission would not stop root.
    const RunResult r = RunBinary("--frames 1 --width 320 --height 180 --screenshot " +
                                  (dir / "plain/x.png").string() + " --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

TEST(ExecutableWithoutDisplay, SaysSoInsteadOfPlayingUnseen) {
    const auto dir = svtest::MakeTempFolder("sv-nodisplay");
    // Clears the variables through which SDL would find a display or a chosen driver, and merges
    // both output streams, so the message is found on either.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(SV_BINARY) +
                            " --frames 5 --data-dir " + dir.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int st = pclose(p);
    EXPECT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 1) << out;
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

TEST(ExecutableOffscreen, ScreenshotsNeedNoXServerWhenAskedToDrawOffscreen) {
    const auto dir = svtest::MakeTempFolder("sv-offscreen");
    const auto shot = dir / "off.png";
    const std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
        std::string(SV_BINARY) + " --frames 2 --width 320 --height 180 --screenshot " + shot.string() +
        " --data-dir " + (dir / "data").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int st = pclose(p);
    // Not each SDL build or machine can draw off-screen, and that message alone counts as a reason
    // to skip. The folder is removed first because GTEST_SKIP leaves the test at once; other
    // failures go on to the status check.
    if (out.find("cannot start the video system") != std::string::npos) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "no off-screen drawing here: " << out;
    }
    ASSERT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 0) << out;
    std::string error;
    auto img = app::ReadPng(shot, error);
    ASSERT_TRUE(img) << error;
    EXPECT_EQ(img->width, 320);
    EXPECT_EQ(img->height, 180);
    std::filesystem::remove_all(dir);
}

TEST(ExecutableHeadless, NeverNeedsADisplay) {
    const auto dir = svtest::MakeTempFolder("sv-headless");
    // The driver name is one that SDL does not have, so starting the video system would fail. An
    // exit code of 0 thus shows that a headless run does not depend on it.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none " +
                            std::string(SV_BINARY) + " --headless --frames 5 --quiet --data-dir " +
                            dir.string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::filesystem::remove_all(dir);
}
