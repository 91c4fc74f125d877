// Recording what reaches the input layer and playing it back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/input/InputSystem.hpp"
#include "platform/input/InputTape.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/TestWorld.hpp"

namespace {

using sv::InputTape;
using sv::TapeEvent;
using K = TapeEvent::Kind;

TEST(InputTape, WritesAndReadsBackEveryKindOfEvent) {
    InputTape t;
    t.Add(0, {K::Key, 42, 1});
    // Floats have to come back exactly, since the tapes are compared for equality. This value and
    // the 1.0e-7 below would suffer from a short decimal form.
    t.Add(0, {K::JoystickAxis, 1, 3, -0.333333343f});
    t.Add(1, {K::MousePosition, 0, 0, 640.5f, 1.0e-7f});
    t.Add(1, {K::MouseDelta, 0, 0, -3, 2});
    t.Add(2, {K::Scroll, 0, 0, 0, -1});
    t.Add(2, {K::TouchDown, 100, 0, 10, 20});
    t.Add(3, {K::TouchMove, 100, 0, 11, 21});
    t.Add(3, {K::TouchUp, 100, 0, 12, 22});
    // Fields are separated by spaces, so text with spaces, a percent sign or an accented letter
    // must be escaped. An empty text has to survive as well.
    t.Add(4, {K::Text, 0, 0, 0, 0, "Hé 100% sure"});
    t.Add(4, {K::Text, 0, 0, 0, 0, ""});
    // This source id is above the largest signed 32-bit value, so ids must be read as unsigned.
    t.Add(5, {K::Axis, 0xFFFFFF00u, 0, 0.1f, 0, "Mouse X"});
    t.Add(5, {K::Button, 0xFFFFFF00u, 1, 0, 0, "Fire"});
    t.Add(6, {K::Withdraw, 0xFFFFFF00u});
    t.Add(6, {K::Note, 0, 0, 0, 0, "pressed Home"});
    // The count reaches past the last event in frame 6, so quiet frames at the end are kept too.
    t.SetFrames(9);
    InputTape back;
    std::string error;
    ASSERT_TRUE(InputTape::Read(t.Write(), back, &error)) << error << "\n" << t.Write();
    EXPECT_EQ(back, t) << t.Write();
    EXPECT_EQ(back.frames(), 9u);
}

TEST(InputTape, ReadRefusesWhatIsNotATapeAndSaysWhere) {
    // Each tape breaks one rule: the frame count must be there and come last, frames may not go
    // backwards or lie past the count, and fields must parse completely. An escape is a percent
    // sign with two hex digits, so both %G1 and %4 are refused.
    const std::pair<const char*, const char*> cases[] = {
        {"0 key 1 1\n", "line 1: the frame count is missing"},
        {"0 key 1 1\nframes 1\n0 key 1 0\n", "line 3: text after the frame count"},
        {"2 key 1 1\n1 key 1 0\nframes 3\n", "line 2: frames go backwards"},
        {"0 jump 1\nframes 1\n", "line 1: unknown event 'jump'"},
        {"0 mouse nan 1\nframes 1\n", "line 1: bad fields for 'mouse'"},
        {"0 key 1\nframes 1\n", "line 1: bad fields for 'key'"},
        {"0 text %G1\nframes 1\n", "line 1: bad fields for 'text'"},
        {"0 text %4\nframes 1\n", "line 1: bad fields for 'text'"},
        {"x key 1 1\nframes 1\n", "line 1: the frame is not a number"},
        {"5 key 1 1\nframes 3\n", "line 2: the frame count ends before the last event"},
    };
    for (const auto& [text, why] : cases) {
        InputTape t;
        // Gives the target an entry of its own, so a failed read that clears or half fills it
        // would show.
        t.Add(0, {K::Key, 7, 1});
        std::string error;
        EXPECT_FALSE(InputTape::Read(text, t, &error)) << text;
        // Tests only that the message starts with the reason; more text may follow it.
        EXPECT_EQ(error.rfind(why, 0), 0u) << text << " -> " << error;
        EXPECT_EQ(t.entries().size(), 1u) << "a refused tape leaves the old one as it was";
    }
}

// A screen with a movement stick and a fire key, as a match has them.
class TapeTest : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        Build();
    }
    // Separate from SetUp because the playback test needs the same screen again after a restart.
    // It also fetches the input system anew, so nothing may use in between the two.
    void Build() {
        sv::Ui().SetScreenSize(800, 600);
        in = &sv::Input();
        auto& c = in->CreateConfiguration("Touch");
        for (const char* a : {"Horizontal", "Vertical", "Mouse X"}) c.CreateRemoteAxis(a);
        c.CreateRemoteButton("Fire");
        auto& canvas = world().Create("Canvas");
        canvas.AddComponent<sv::Canvas>();
        auto& ring = sv::CreateRect("Joystick", canvas.transform(), {200, 200});
        // Anchors and pivot in the lower left corner put the ring at 100 to 300 on both axes. Its
        // centre is then (200, 200), where the scripted drag starts.
        ring.anchorMin = ring.anchorMax = ring.pivot = {0, 0};
        ring.SetAnchoredPosition({100, 100});
        ring.object().AddComponent<sv::Image>().color = sv::Color::Clear();
        auto& knob = sv::CreateRect("Knob", ring.transform(), {60, 60});
        auto& j = ring.object().AddComponent<sv::TouchJoystick>();
        j.handleRect = knob;
        // Without a dead zone even the first small movement of the drag shows in the axes.
        j.deadZone = 0;
    }
    // What the game reads in a frame.
    std::string Observe() {
        // Rounds to a few decimals and puts all readings into one string, so two runs compare
        // frame by frame and a mismatch prints what differed.
        char line[200];
        std::snprintf(line, sizeof line, "h=%.4f v=%.4f look=%.3f fire=%d/%d space=%d typed=[%s]",
                      in->GetAxis("Horizontal"), in->GetAxis("Vertical"), in->GetAxis("Mouse X"),
                      in->GetButton("Fire"), in->GetButtonDown("Fire"), in->GetKey(sv::KeyCode::Space),
                      in->inputString().c_str());
        return line;
    }
    // The scripted session: a drag on the stick, a held fire button, a key, text and a note.
    std::vector<std::string> Session(int frames, bool recording) {
        std::vector<std::string> seen;
        for (int f = 0; f < frames; ++f) {
            auto& s = in->scripted();
            // Each step is handed in before Frames(1), so it belongs to frame f. The drag ends 80
            // right and 40 up of the centre, which on a radius of 100 gives 0.8 and 0.4. It
            // overlaps the button and the look axis on purpose, so the tape has to keep several
            // inputs apart.
            if (f == 1) s.TouchDrag({200, 200}, {280, 240}, 6);
            if (f == 3) s.Hold("Fire", 5);
            if (f == 4) s.SetAxisFor("Mouse X", 0.25f, 3);
            if (f == 9) {
                in->KeyEvent(sv::KeyCode::Space, true);  // as the window hands in a key
                if (recording) in->Note("pressed Space");
            }
            if (f == 12) in->KeyEvent(sv::KeyCode::Space, false);
            if (f == 14) s.TypeText("Ana");
            Frames(1);
            seen.push_back(Observe());
        }
        return seen;
    }
    sv::InputSystem* in = nullptr;
};

TEST_F(TapeTest, PlaybackGivesTheGameTheSameInputFrameByFrameAndIgnoresEveryOtherSource) {
    InputTape tape;
    in->StartRecording(tape);
    const auto recorded = Session(20, true);
    in->StopRecording();
    // Counts the frames that ran, including those in which nothing arrived.
    EXPECT_EQ(tape.frames(), 20u);
    // The stick's own publishing is the input layer's: only the touches are on the tape.
    for (const auto& e : tape.entries()) {
        // Playback moves the stick again through the recorded touches, so its Horizontal and
        // Vertical need no entries of their own.
        if (e.event.kind == K::Axis) {
            EXPECT_EQ(e.event.text, "Mouse X") << "only the script's own axis";
        }
    }

    Restart();
    Build();
    InputTape copy;
    // Plays a copy that went through the text form, so a loss in writing or reading would also
    // show as a difference.
    ASSERT_TRUE(InputTape::Read(tape.Write(), copy));
    in->StartPlayback(copy);
    std::vector<std::string> played;
    std::vector<size_t> noteFrames;
    for (int f = 0; f < 20; ++f) {
        // Whatever else comes in now is ignored: the tape is the only source.
        in->scripted().Press("Fire");
        in->scripted().SetAxis("Mouse X", -1);
        in->TouchDown(5, {700, 500});
        in->KeyEvent(sv::KeyCode::A, true);
        in->PublishButton(77, "Fire", true);  // some other source of named input
        // Asked before the frame runs, because the note was made before frame 9 ran. That 9 is the
        // only frame collected also shows that the note is gone one frame later.
        if (!in->PendingNotes().empty()) {
            EXPECT_EQ(in->PendingNotes().front(), "pressed Space");
            noteFrames.push_back(static_cast<size_t>(f));
        }
        Frames(1);
        played.push_back(Observe());
        EXPECT_FALSE(in->GetKey(sv::KeyCode::A));
    }
    // The noise above was different from the session's own input, so equal readings can only come
    // from the tape.
    EXPECT_EQ(played, recorded);
    EXPECT_EQ(noteFrames, std::vector<size_t>{9}) << "a note is found before the frame it was made in";
    EXPECT_TRUE(in->playbackFinished());
}

}  // namespace
