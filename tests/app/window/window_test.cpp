// The window itself, under an X server (a private Xvfb when none is given): it opens, draws a
// battle scene that a person can read, follows resizes, and the executable saves screenshots.
#include <gtest/gtest.h>
#include <SDL.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "XDisplay.hpp"
#include "app/window/Png.hpp"
#include "app/window/TestArena.hpp"
#include "app/window/WindowedRun.hpp"
#include "platform/render/gl/GlDrawer.hpp"
#include "support/TestWorld.hpp"

namespace sg = sv::gl;

namespace {

struct Stats {
    float r = 0, g = 0, b = 0;
    float spread = 0;  // mean distance of pixels from the mean colour
};

// Colour statistics of a rectangle given in lower-left screen coordinates.
Stats RegionStats(const sg::Image& img, sg::TextBox box) {
    const int x0 = std::max(0, int(box.x)), x1 = std::min(img.width, int(box.x + box.width));
    const int top = std::max(0, img.height - int(box.y + box.height)), bottom = std::min(img.height, img.height - int(box.y));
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
    if (n == 0) return s;
    s.r /= float(n);
    s.g /= float(n);
    s.b /= float(n);
    for (int y = top; y < bottom; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = img.at(x, y);
            s.spread += std::fabs(p[0] - s.r) + std::fabs(p[1] - s.g) + std::fabs(p[2] - s.b);
        }
    s.spread /= float(n);
    return s;
}

float Distance(const Stats& a, const Stats& b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

// Bright pixels (text is white) in a rectangle.
int BrightPixels(const sg::Image& img, sg::TextBox box) {
    int n = 0;
    for (int y = std::max(0, img.height - int(box.y + box.height)); y < std::min(img.height, img.height - int(box.y)); ++y)
        for (int x = std::max(0, int(box.x)); x < std::min(img.width, int(box.x + box.width)); ++x) {
            const uint8_t* p = img.at(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++n;
        }
    return n;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SV_REQUIRE_DISPLAY();
        dataDir = svtest::MakeTempFolder("sv-window");
    }
    void TearDown() override {
        session.reset();
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }
    // A session showing the test arena; skips when the display refuses a window.
    bool Open(int width = 1280, int height = 720) {
        app::SessionOptions o;
        o.window.width = width;
        o.window.height = height;
        o.window.vsync = false;
        o.sound = false;
        o.fixedFrameTime = true;
        o.dataFolder = dataDir;
        o.startScenes = [this](sv::Engine& e) {
            e.scenes.Register(0, "Arena", [this](sv::Engine& en) {
                arena = &en.world.Create("Arena").AddComponent<app::TestArena>();
            });
            e.scenes.Load(0);
        };
        std::string error;
        session = app::WindowedSession::Start(o, error);
        if (!session && error.rfind("cannot start the video system", 0) == 0) {
            skipped = "no usable X display: " + error;
            return false;
        }
        EXPECT_TRUE(session) << error;
        return session != nullptr;
    }
    sg::Image Shot(int frames) {
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(session->Frame());
            if (i + 1 < frames) session->Present();
        }
        return session->window().ReadPixels();
    }

    std::filesystem::path dataDir;
    std::unique_ptr<app::WindowedSession> session;
    app::TestArena* arena = nullptr;
    std::string skipped;
};

#define OPEN_OR_SKIP(...)                           \
    do {                                            \
        if (!Open(__VA_ARGS__)) {                   \
            if (!skipped.empty()) GTEST_SKIP() << skipped; \
            return;                                 \
        }                                           \
    } while (0)

}  // namespace

TEST_F(WindowTest, DrawsABattleAPersonCanRead) {
    OPEN_OR_SKIP();
    const sg::Image img = Shot(3);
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
    const Stats sky = RegionStats(img, {500, 600, 280, 40});
    const Stats floor = RegionStats(img, {420, 30, 300, 60});
    const Stats hud = RegionStats(img, arena->healthBar);
    EXPECT_GT(sky.b, sky.r + 30) << "the sky is blue";
    EXPECT_GT(Distance(sky, floor), 60);
    EXPECT_GT(Distance(hud, sky), 60);
    EXPECT_GT(Distance(hud, floor), 60);
    // The clock: one line of white text inside its box, drawn on a dark panel.
    EXPECT_EQ(arena->clockLines, 1);
    EXPECT_GT(BrightPixels(img, arena->clockBox), 150);
    EXPECT_EQ(BrightPixels(img, {arena->clockBox.x, arena->clockBox.y - 60, arena->clockBox.width, 40}), 0)
        << "below the clock box is the sky and the far wall, no text";
    // Instanced drawing: a handful of calls for the whole frame, whatever the crate count.
    const sg::DrawStats& st = session->renderer().stats();
    EXPECT_GT(st.meshInstances, 20);
    EXPECT_LE(st.drawCalls, 14);
}

TEST_F(WindowTest, WeaponCameraDrawsOverTheWorld) {
    OPEN_OR_SKIP();
    const sg::Image img = Shot(2);
    // The gun sits in the lower right, dark metal, in front of the brighter floor.
    const Stats gun = RegionStats(img, {850, 60, 60, 60});
    const Stats floorBeside = RegionStats(img, {500, 60, 60, 60});
    EXPECT_LT(gun.r + gun.g + gun.b, 3 * 90.0f);
    EXPECT_GT(floorBeside.r + floorBeside.g + floorBeside.b, 3 * 150.0f);
}

TEST_F(WindowTest, FollowsResizes) {
    OPEN_OR_SKIP(640, 360);
    Shot(1);
    EXPECT_EQ(session->renderer().width(), 640);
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
    // The HUD follows the new height.
    EXPECT_NEAR(arena->healthBar.y + arena->healthBar.height, 500 - 26 * (500.0f / 720.0f), 1.0f);
}

TEST_F(WindowTest, ClicksArriveWhereThePointerIs) {
    OPEN_OR_SKIP(640, 360);
    Shot(1);
    // SDL counts from the top; the interface counts from the bottom.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 600;
    e.button.y = 40;
    e.button.windowID = session->window().id();
    session->input().BeginFrame();
    session->HandleEvent(e);
    ASSERT_EQ(session->input().pointerEvents().size(), 1u);
    EXPECT_EQ(session->input().pointerEvents()[0].phase, app::PointerPhase::Down);
    EXPECT_FLOAT_EQ(session->input().pointerEvents()[0].position.x, 600);
    EXPECT_FLOAT_EQ(session->input().pointerEvents()[0].position.y, 320);
    EXPECT_TRUE(session->input().MouseDown(SDL_BUTTON_LEFT));
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRun) {
    OPEN_OR_SKIP(320, 200);
    EXPECT_TRUE(session->Frame());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(session->Frame());
    EXPECT_TRUE(session->engine().app.quitRequested());
}

// ---- the executable -------------------------------------------------------------------

namespace {
struct RunResult {
    int status;
    std::string err;
};
RunResult RunBinary(const std::string& args) {
    const std::string cmd = std::string(SV_BINARY) + " " + args + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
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
    const auto shot = dir / "shot.png";
    const RunResult r = RunBinary("--frames 3 --width 480 --height 270 --screenshot " + shot.string() + " --data-dir " +
                            (dir / "data").string());
    ASSERT_EQ(r.status, 0) << r.err;
    std::string error;
    auto img = app::ReadPng(shot, error);
    ASSERT_TRUE(img) << error;
    EXPECT_EQ(img->width, 480);
    EXPECT_EQ(img->height, 270);
}

TEST_F(ExecutableWindow, ScreenshotThatCannotBeWrittenFailsLoudly) {
    // A "folder" that is a plain file cannot hold the picture.
    std::FILE* f = std::fopen((dir / "plain").c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    const RunResult r = RunBinary("--frames 1 --width 320 --height 180 --screenshot " + (dir / "plain/x.png").string() +
                                  " --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

TEST(ExecutableHeadless, NeverNeedsADisplay) {
    const auto dir = svtest::MakeTempFolder("sv-headless");
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none " + std::string(SV_BINARY) +
                            " --headless --frames 5 --quiet --data-dir " + dir.string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::filesystem::remove_all(dir);
}
