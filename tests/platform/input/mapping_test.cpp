// The named-axis mapping layer: edges, unknown names, easing and merged sources.
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/input/InputSystem.hpp"
#include "support/TestWorld.hpp"

namespace {

using sv::InputType;
using sv::KeyCode;
using svtest::TestWorld;

class MappingTest : public TestWorld {
  protected:
    // Sets up one axis of each common kind. No SetConfiguration call follows for player one, yet
    // reads that name no player find these axes.
    void SetUp() override {
        TestWorld::SetUp();
        in = &sv::Input();
        auto& c = in->CreateConfiguration("Touch");
        c.CreateRemoteButton("Fire");
        c.CreateButton("Jump", KeyCode::Space);
        // The D and right arrow keys push towards +1, the A and left arrow keys towards -1.
        c.CreateDigitalAxis("Horizontal", KeyCode::D, KeyCode::A, KeyCode::RightArrow, KeyCode::LeftArrow);
        c.CreateMouseAxis("Mouse X", 0, 0.1f);
    }
    // The three answers for one button in one frame. The defaulted comparison lets whole sequences
    // be compared at once, so a missing or doubled edge in any frame fails the test.
    struct Edge {
        bool down, held, up;
        bool operator==(const Edge&) const = default;
    };
    Edge Read(const char* name) {
        return {in->GetButtonDown(name), in->GetButton(name), in->GetButtonUp(name)};
    }
    sv::InputSystem* in = nullptr;
};

TEST_F(MappingTest, HeldThreeFramesThenReleased) {
    // Three held frames are followed by one with only the up edge and one with nothing, hence five
    // reads.
    in->scripted().Hold("Fire", 3);
    std::vector<Edge> seen;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        seen.push_back(Read("Fire"));
    }
    const std::vector<Edge> expect = {{true, true, false},
                                      {false, true, false},
                                      {false, true, false},
                                      {false, false, true},
                                      {false, false, false}};
    EXPECT_EQ(seen, expect);
}

TEST_F(MappingTest, KeyboardButtonHasTheSameEdges) {
    std::vector<Edge> seen;
    // A raw key event stays in force until its opposite arrives, so one press covers all three
    // reads.
    in->KeyEvent(KeyCode::Space, true);
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        seen.push_back(Read("Jump"));
    }
    in->KeyEvent(KeyCode::Space, false);
    Frames(1);
    seen.push_back(Read("Jump"));
    const std::vector<Edge> expect = {
        {true, true, false}, {false, true, false}, {false, true, false}, {false, false, true}};
    EXPECT_EQ(seen, expect);
}

TEST_F(MappingTest, UnknownNamesAnswerZeroWithOneLogLinePerName) {
    // The names are wrong on purpose. Each is asked for six times over three frames and by two
    // different calls, yet may log only once, so a misspelt name read every frame does not flood
    // the log.
    sv::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_EQ(in->GetAxis("Horizpntal"), 0);
        EXPECT_EQ(in->GetAxisRaw("Horizpntal"), 0);
        EXPECT_FALSE(in->GetButtonDown("Sprint"));
        EXPECT_FALSE(in->GetButton("Sprint"));
    }
    EXPECT_EQ(log.CountAt(sv::LogLevel::Error), 2u);
    EXPECT_EQ(log.Count("'Horizpntal'"), 1u);
    EXPECT_EQ(log.Count("'Sprint'"), 1u);
    EXPECT_FALSE(in->HasAxis("Horizpntal"));
}

TEST_F(MappingTest, ATapShorterThanAFrameStillShows) {
    in->KeyEvent(KeyCode::Space, true);
    in->KeyEvent(KeyCode::Space, false);  // both arrive before the frame
    Frames(1);
    // The press wins the first frame and the release is put off to the next. If both were applied
    // at once, the button would end up unpressed and the tap would be lost.
    EXPECT_EQ(Read("Jump"), (Edge{true, true, false}));
    EXPECT_TRUE(in->GetKeyDown(KeyCode::Space));
    Frames(1);
    EXPECT_EQ(Read("Jump"), (Edge{false, false, true}));
    EXPECT_TRUE(in->GetKeyUp(KeyCode::Space));
}

TEST_F(MappingTest, DigitalAxisEasesOverRealTimeAndSnaps) {
    // Changes the live axis, so the new settings apply from the next frame.
    auto* h = in->GetPlayerConfiguration(sv::PlayerID::One)->FindAxis("Horizontal");
    h->sensitivity = 6;  // 0.1 per frame at 60 frames a second
    h->gravity = 6;
    in->KeyEvent(KeyCode::D, true);
    Frames(5);
    EXPECT_NEAR(in->GetAxis("Horizontal"), 0.5f, 1e-4f);
    // The raw value skips the easing and jumps straight to the key's direction.
    EXPECT_EQ(in->GetAxisRaw("Horizontal"), 1);
    engine->clock.SetTimeScale(0);  // a paused game still reads its keys
    // Ten more steps of 0.1 would take 0.5 to 1.5, but the axis stops at 1. The easing has to run
    // on unscaled time, or it would stand still here.
    Frames(10);
    EXPECT_NEAR(in->GetAxis("Horizontal"), 1, 1e-4f);
    in->KeyEvent(KeyCode::D, false);
    // With no key held, gravity pulls the value back to zero: 1 - 3 x 0.1 = 0.7.
    Frames(3);
    EXPECT_NEAR(in->GetAxis("Horizontal"), 0.7f, 1e-4f);
    h->snap = true;
    in->KeyEvent(KeyCode::LeftArrow, true);  // reversing jumps through zero
    Frames(1);
    // Without snap the value would only ease from 0.7 to 0.6. Snap drops it to zero first, and one
    // step then gives -0.1.
    EXPECT_NEAR(in->GetAxis("Horizontal"), -0.1f, 1e-4f);
    h->invert = true;
    Frames(1);
    // Inversion flips what is read, not the eased value: that goes on from -0.1 to -0.2 and reads
    // as 0.2.
    EXPECT_NEAR(in->GetAxis("Horizontal"), 0.2f, 1e-4f);
}

TEST_F(MappingTest, MouseAxisIsThisFramesMovement) {
    in->SetMousePosition({100, 100});
    // This frame takes in the first position, so the jump to (100, 100) is not counted as movement
    // later.
    Frames(1);
    in->SetMousePosition({130, 90});
    in->AddMouseDelta({5, 0});
    Frames(1);
    // The position change of 30 and the extra delta of 5 add up to 35, and the sensitivity of 0.1
    // makes that 3.5. The raw value leaves the sensitivity out.
    EXPECT_FLOAT_EQ(in->GetAxis("Mouse X"), 3.5f);
    EXPECT_FLOAT_EQ(in->GetAxisRaw("Mouse X"), 35);
    Frames(1);
    EXPECT_FLOAT_EQ(in->GetAxis("Mouse X"), 0);
}

TEST_F(MappingTest, PublishedInputMergesWithTheKeys) {
    in->PublishAxis(7, "Horizontal", -0.4f);  // a joystick to the left
    Frames(1);
    EXPECT_FLOAT_EQ(in->GetAxis("Horizontal"), -0.4f);
    in->KeyEvent(KeyCode::D, true);  // keys ease in and win once stronger
    Frames(60);
    // The stronger value wins and the two are not added: the key at 1 beats the joystick's -0.4.
    EXPECT_FLOAT_EQ(in->GetAxis("Horizontal"), 1);
    // Two fire buttons: the button stays held while either is.
    in->PublishButton(1, "Fire", true);
    in->PublishButton(2, "Fire", true);
    Frames(1);
    // Withdrawing takes back only what source 1 published. Source 2 still holds the button, so no
    // up edge may show.
    in->Withdraw(1);
    Frames(1);
    EXPECT_TRUE(in->GetButton("Fire"));
    EXPECT_FALSE(in->GetButtonUp("Fire"));
    in->PublishButton(2, "Fire", false);
    Frames(1);
    EXPECT_TRUE(in->GetButtonUp("Fire"));
}

TEST_F(MappingTest, PlayersReadTheirOwnConfiguration) {
    auto& p2 = in->CreateConfiguration("Pad2");
    p2.CreateButton("Fire", sv::JoystickButton(2, 0));
    EXPECT_TRUE(in->SetConfiguration(sv::PlayerID::Two, "Pad2"));
    // Events count pads from 0 while key codes count them from 1, so pad 1 here is the one
    // JoystickButton(2, 0) names.
    in->JoystickButtonEvent(1, 0, true);  // the second pad's first button
    Frames(1);
    EXPECT_TRUE(in->GetButtonDown("Fire", sv::PlayerID::Two));
    EXPECT_FALSE(in->GetButton("Fire", sv::PlayerID::One));
    EXPECT_TRUE(in->GetKey(sv::JoystickButton(0, 0)));  // "any pad" follows
    sv::LogCapture log;
    // An unknown configuration is refused with a single error line.
    EXPECT_FALSE(in->SetConfiguration(sv::PlayerID::Three, "Missing"));
    EXPECT_EQ(log.CountAt(sv::LogLevel::Error), 1u);
}

TEST_F(MappingTest, AxesCanBeClonedWhileWalkingAConfiguration) {
    // Extra pads copy the player-one axes: the copy keeps every setting but its name.
    auto& c = in->CreateConfiguration("Pads");
    sv::AxisConfiguration s;
    s.type = InputType::Button;
    s.positive = sv::JoystickButton(1, 3);
    s.sensitivity = 2;
    c.CreateAxis("Fire_P1", s);
    // The loop appends to the list it is walking, and src is still read after CreateAxis, so
    // growing the list must not move existing axes. The count is read afresh each time round, and
    // the name check skips the new copy, so only one is made.
    for (size_t i = 0; i < c.axisCount(); ++i) {
        const sv::AxisConfiguration& src = c.axisAt(i);
        if (src.name() != "Fire_P1") continue;
        auto& copy = c.CreateAxis("Fire_P2", src);
        // Adding 20 moves to the same button on the next pad: pad 1 button 3 becomes pad 2 button
        // 3.
        copy.positive = static_cast<KeyCode>(static_cast<int>(src.positive) + 20);
        copy.joystick = 1;
        copy.Initialize();
    }
    ASSERT_EQ(c.axisCount(), 2u);
    const auto* p2 = c.FindAxis("Fire_P2");
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->positive, sv::JoystickButton(2, 3));
    EXPECT_FLOAT_EQ(p2->sensitivity, 2);
    EXPECT_EQ(c.FindAxis("Fire_P1")->joystick, 0);
    EXPECT_TRUE(c.RemoveAxis("Fire_P1"));
    // Removing the first axis moves the copy up to index 0, and finding it by name must follow.
    EXPECT_EQ(c.FindAxis("Fire_P2"), &c.axisAt(0));
}

}  // namespace
