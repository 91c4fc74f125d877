// The window's own notes on the input tape (HostTape), on a headless engine: what a recorded
// frame gave the game comes back in the same frame, and a damaged note is refused.
#include <gtest/gtest.h>

#include "app/window/HostTape.hpp"
#include "platform/input/InputSystem.hpp"
#include "support/TestWorld.hpp"

namespace {

// Writes four frames to a tape through one HostTape, noting each just before the engine steps, and
// reads them back through a second HostTape on a restarted engine, again one Take() before each
// step. Between the two the tape goes through Write() and Read(), so the saved form is tested too.
// The second test builds tapes by hand to see Take() return false with a fitting message.
class HostTapeTest : public svtest::TestWorld {};

TEST_F(HostTapeTest, EachFrameComesBackInItsFrameAndWhatCarriesOverCarriesOver) {
    std::vector<app::HostFrame> frames(4);
    frames[0] = {0.0166f, 1280, 720, false, false, {}, {}};
    frames[1] = {0.0412f, 1280, 720, true, false, {true, false}, {sv::KeyCode::G}};
    frames[2] = {0.25f, 800, 600, true, true, {}, {}};
    frames[3] = {1e-4f, 800, 600, false, true, {}, {sv::KeyCode::Escape, sv::KeyCode::H}};
    sv::InputTape tape;
    auto& in = engine->System<sv::InputSystem>();
    in.StartRecording(tape);
    app::HostTape writer;
    for (const app::HostFrame& f : frames) {
        writer.Note(in, f);
        // The step closes the frame the note was made in, so noting after it would put the note in
        // the wrong frame.
        engine->Step();
    }
    in.StopRecording();
    sv::InputTape back;
    ASSERT_TRUE(sv::InputTape::Read(tape.Write(), back));

    Restart();
    // Asked for again after Restart(), since `in` was taken from the engine before it.
    auto& player = engine->System<sv::InputSystem>();
    player.StartPlayback(back);
    app::HostTape reader;
    for (const app::HostFrame& want : frames) {
        app::HostFrame got;
        std::string error;
        ASSERT_TRUE(reader.Take(player, got, error)) << error;
        // Compared exactly, so 0.0412 and 1e-4 must come through writing and reading without
        // rounding.
        EXPECT_EQ(got.seconds, want.seconds);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        EXPECT_EQ(got.look, want.look);
        EXPECT_EQ(got.touch, want.touch);
        EXPECT_EQ(got.pauses, want.pauses);
        EXPECT_EQ(got.shortcuts, want.shortcuts);
        // The step given is the step the engine takes.
        app::HostBindings bindings;
        app::ApplyHostFrame(*engine, got, bindings);
        engine->Step();
        // Neither the long 0.25 s frame nor the 0.0001 s one may be clamped on the way to the
        // clock.
        EXPECT_EQ(engine->clock.RealFrameTime(), want.seconds);
    }
    EXPECT_TRUE(player.playbackFinished());
}

TEST_F(HostTapeTest, ADamagedNoteOrAFrameWithoutItsStepIsRefused) {
    const char* bad[] = {"host step fast", "host step -1", "host screen 800", "host look 2",
                         "host pause yes", "host key G",   "host jump 1"};
    for (const char* note : bad) {
        Restart();
        sv::InputTape tape;
        // A good step goes in first, so the refusal can only come from the second note of the same
        // frame.
        tape.Add(0, {sv::TapeEvent::Kind::Note, 0, 0, 0, 0, "host step 0.02"});
        tape.Add(0, {sv::TapeEvent::Kind::Note, 0, 0, 0, 0, note});
        auto& in = engine->System<sv::InputSystem>();
        in.StartPlayback(tape);
        app::HostTape reader;
        app::HostFrame f;
        std::string error;
        EXPECT_FALSE(reader.Take(in, f, error)) << note;
        EXPECT_NE(error.find("damaged window note"), std::string::npos) << error;
    }
    Restart();
    sv::InputTape tape;
    tape.Add(0, {sv::TapeEvent::Kind::Note, 0, 0, 0, 0, "pressed Play"});  // someone else's note
    auto& in = engine->System<sv::InputSystem>();
    in.StartPlayback(tape);
    app::HostTape reader;
    app::HostFrame f;
    std::string error;
    EXPECT_FALSE(reader.Take(in, f, error));
    EXPECT_NE(error.find("without its step"), std::string::npos) << error;
}

}  // namespace
