// Replays of window runs: a person's play in the window (synthetic window events through the
// window's own event queue, on the wall clock, with uneven frames) recorded and played back
// headless and in the window, and a headless pilot's recording shown in the window. Each must
// reach the recorded summary line.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "XDisplay.hpp"
#include "app/Autoplay.hpp"
#include "app/Replay.hpp"
#include "app/ReplayRun.hpp"
#include "app/window/MatchWatch.hpp"
#include "app/window/SdlEvents.hpp"
#include "app/window/WindowedRun.hpp"
#include "content/GameData.hpp"
#include "match/GameManager.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Transform.hpp"
#include "platform/input/InputSystem.hpp"
#include "support/RunCommand.hpp"
#include "support/TestWorld.hpp"

namespace fs = std::filesystem;

namespace {

nlohmann::json WithoutWall(const std::string& line) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object()) j.erase("wall_seconds");
    return j;
}

void Push(SDL_Event e) {
    SDL_PushEvent(&e);
}
void PushKey(SDL_Keycode k, bool down) {
    Push(svtest::Key(k, down));
}
void PushWindow(Uint8 what) {
    Push(svtest::WindowChange(what));
}
void PushMotion(int x, int y, int dx, int dy) {
    Push(svtest::Motion(x, y, dx, dy));
}
void PushButton(bool down, int x, int y) {
    Push(svtest::Mouse(SDL_BUTTON_LEFT, down, x, y));
}

// What a person does in the first frames of a match: walks, turns, fires, pauses with Esc and
// comes back with a click, the window loses focus for a moment, the app is minimised.
void PersonActs(int frame) {
    // The first match's guide: its OK button, pressed until it takes.
    if (frame % 8 == 4 && frame < 40) PushButton(true, 320, 189);
    if (frame % 8 == 5 && frame < 40) PushButton(false, 320, 189);
    if (frame == 10) PushKey(SDLK_w, true);
    if (frame >= 25 && frame < 40) PushMotion(320, 180, 6, frame % 3 - 1);
    if (frame == 36) PushButton(true, 320, 180);
    if (frame == 39) PushButton(false, 320, 180);
    if (frame == 45) PushKey(SDLK_w, false);
    if (frame == 47) PushKey(SDLK_ESCAPE, true);
    if (frame == 48) PushKey(SDLK_ESCAPE, false);
    if (frame == 52) PushButton(true, 320, 180);
    if (frame == 53) PushButton(false, 320, 180);
    if (frame == 54) PushKey(SDLK_d, true);
    if (frame == 58) PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    if (frame == 60) PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    if (frame == 64) PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    if (frame == 68) PushWindow(SDL_WINDOWEVENT_RESTORED);
}

// Where the player stands and looks: what the person's input changed in the match.
struct PlayerState {
    sv::Vector3 position, forward;
    bool operator==(const PlayerState& o) const { return position == o.position && forward == o.forward; }
};
PlayerState PlayerNow() {
    PlayerState s;
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->Player) return s;
    s.position = gm->Player->position();
    s.forward = gm->Player->GetChild(0) ? gm->Player->GetChild(0)->forward() : gm->Player->forward();
    return s;
}

class WindowReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SV_REQUIRE_DISPLAY();
        dir = svtest::MakeTempFolder("sv-window-replay");
    }
    void TearDown() override {
        MainMenuManager::otherModNum = 0;
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    fs::path Scratch(const app::Replay& r, const std::string& name) {
        const fs::path folder = dir / name;
        fs::create_directories(folder);
        std::string error;
        for (const auto& [file, bytes] : r.saved)
            EXPECT_TRUE(sv::WriteFileAtomic(folder / file, bytes, &error));
        return folder;
    }
    fs::path dir;
};

TEST_F(WindowReplayTest, APersonsRunPlaysBackHeadlessAndInTheWindowToTheSameSummary) {
    static auto data = content::LoadGameData();
    app::Replay record;
    record.host = "window";
    record.options.mode = "campaign";
    record.options.level = 2;
    record.options.seed = 7;
    record.window.direct = true;
    const fs::path save = dir / "save";
    fs::create_directories(save);
    record.saved = app::SnapshotDataFolder(save);

    constexpr int kFrames = 80;
    std::string summary, skipped;
    uint64_t frames = 0;
    PlayerState start, live;
    {
        // The wall clock, as a person plays: frames come unevenly.
        app::SessionOptions so = app::SessionOptions::Repeatable(640, 360);
        so.fixedFrameTime = false;
        so.seed = record.options.seed;
        so.dataFolder = save;
        const app::AutoplayOptions match = record.options;
        so.startScenes = [match](sv::Engine& e) { app::StartWindowScenes(e, data, match, true, false); };
        auto session = svtest::StartSession(so, skipped);
        if (!session) GTEST_SKIP() << skipped;
        session->window().DrawableSize(record.window.width, record.window.height);
        session->StartRecording(record.tape);
        app::MatchWatch watch;
        for (int f = 0; f < kFrames; ++f) {
            PersonActs(f);
            ASSERT_TRUE(session->Frame());
            if (f == 0) start = PlayerNow();
            watch.AfterFrame(session->engine());
            if (f % 9 == 4) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        session->engine().prefs.Flush();
        live = PlayerNow();
        summary = watch.Summary(session->engine(), record.options.seed, 0);
        frames = session->engine().clock.FrameCount();
        session->engine().System<sv::InputSystem>().StopRecording();
    }
    record.tape = app::FramesOf(record.tape, frames);
    // Through the file's text, as a replay file carries it.
    app::Replay back;
    std::string error;
    ASSERT_TRUE(app::ReadReplayText(app::WriteReplayText(record), back, error)) << error;
    const nlohmann::json liveSummary = WithoutWall(summary);
    ASSERT_EQ(liveSummary["frames"], kFrames);
    ASSERT_EQ(liveSummary["mode"], "campaign");
    // The person got past the guide, walked and turned.
    EXPECT_GT(sv::math::Distance(live.position, start.position), 0.5f);
    EXPECT_LT(glm::dot(live.forward, start.forward), 0.99f);
    // The steps were the wall clock's, not a fixed 1/60 s: the slow frames are on the tape.
    int slow = 0;
    for (const auto& e : back.tape.entries())
        if (e.event.kind == sv::TapeEvent::Kind::Note && e.event.text.rfind("host step ", 0) == 0 &&
            std::stod(e.event.text.substr(10)) > 0.024)
            ++slow;
    EXPECT_GE(slow, 3);

    app::Replay headless = back;
    PlayerState headlessEnd;
    const std::string replayed = app::PlayWindowRunHeadless(headless, Scratch(back, "headless"), error,
                                                            [&](sv::Engine&) { headlessEnd = PlayerNow(); });
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(liveSummary, WithoutWall(replayed));
    EXPECT_TRUE(headlessEnd == live);

    // In the window: the tape at the controls; a person's keys in the meantime change nothing.
    app::SessionOptions so;
    so.window.width = back.window.width;
    so.window.height = back.window.height;
    so.window.vsync = false;
    so.sound = false;
    so.seed = back.options.seed;
    so.dataFolder = Scratch(back, "window");
    const app::AutoplayOptions match = back.options;
    so.startScenes = [match](sv::Engine& e) { app::StartWindowScenes(e, data, match, true, false); };
    auto session = svtest::StartSession(so, skipped);
    ASSERT_TRUE(session) << skipped;
    session->StartPlayback(back.tape);
    app::MatchWatch watch;
    for (int f = 0; session->Frame(); ++f) {
        if (f == 20) PushKey(SDLK_s, true);
        watch.AfterFrame(session->engine());
    }
    EXPECT_TRUE(session->playbackFinished());
    EXPECT_TRUE(session->playbackError().empty()) << session->playbackError();
    session->engine().prefs.Flush();
    EXPECT_TRUE(PlayerNow() == live);
    EXPECT_EQ(liveSummary, WithoutWall(watch.Summary(session->engine(), back.options.seed, 0)));
}

TEST_F(WindowReplayTest, AHeadlessPilotsRunPlaysBackInTheWindow) {
    const fs::path file = dir / "pilot.replay";
    const auto recorded =
        svtest::RunCommand(std::string(SV_BINARY) +
                           " --headless --autoplay --quiet --mode endless --seed 2 --max-seconds 1 "
                           "--data-dir " +
                           (dir / "save").string() + " --record " + file.string() + " 2>/dev/null");
    ASSERT_EQ(recorded.status, 0);
    const auto shown =
        svtest::RunCommand(std::string(SV_BINARY) + " --quiet --replay " + file.string() + " 2>/dev/null");
    ASSERT_EQ(shown.status, 0);
    const nlohmann::json a = WithoutWall(svtest::LastLine(recorded.out)),
                         b = WithoutWall(svtest::LastLine(shown.out));
    ASSERT_TRUE(a.is_object());
    EXPECT_GE(a["frames"].get<int>(), 60);
    EXPECT_EQ(a, b);
}

}  // namespace
