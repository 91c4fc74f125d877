// The touch-control kit fed by real touches through the input layer.
#include <gtest/gtest.h>

#include "platform/input/InputSystem.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/TestWorld.hpp"

namespace {

using sv::Vector2;
using svtest::TestWorld;

// An 800 x 600 screen with a touch configuration for player one.
class TouchTest : public TestWorld {
  protected:
    // The axes and the button here have no keys behind them; the touch controls and the script
    // feed them by name.
    void SetUp() override {
        TestWorld::SetUp();
        sv::Ui().SetScreenSize(800, 600);
        in = &sv::Input();
        auto& c = in->CreateConfiguration("Touch");
        for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) c.CreateRemoteAxis(a);
        c.CreateRemoteButton("Fire");
        canvas = &world().Create("Canvas");
        canvas->AddComponent<sv::Canvas>();
    }
    // A control's touch area: a transparent image at (x, y) of size w x h.
    sv::UiRect& Area(const char* name, float x, float y, float w, float h,
                            sv::Transform* parent = nullptr) {
        // Without a parent the area hangs directly on the canvas, so SetUp must have made that
        // first.
        auto& rt = sv::CreateRect(name, parent ? *parent : canvas->transform(), {w, h});
        // With anchors and pivot in the lower left corner, x and y are the distance of the area's
        // corner from its parent's.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.SetAnchoredPosition({x, y});
        rt.object().AddComponent<sv::Image>().color = sv::Color::Clear();
        return rt;
    }
    // Builds a stick in the default mode, with the knob as a child of the ring so that its
    // position reads as the offset from the centre. The dead zone is zero, so a value is simply
    // the offset divided by the radius.
    sv::TouchJoystick& StaticStick() {
        auto& ring = Area("Joystick", 100, 100, 200, 200);
        auto& knob = sv::CreateRect("Knob", ring.transform(), {60, 60});
        auto& j = ring.object().AddComponent<sv::TouchJoystick>();
        j.handleRect = knob;
        j.deadZone = 0;
        return j;
    }
    sv::InputSystem* in = nullptr;
    sv::SceneObject* canvas = nullptr;
};

TEST_F(TouchTest, StaticJoystickFeedsTheMovementAxes) {
    auto& j = StaticStick();  // centre (200, 200), radius 100
    in->TouchDown(0, {200, 200});
    Frames(1);
    in->TouchMove(0, {250, 200});
    Frames(1);
    // The finger is 50 right of the centre on a radius of 100, which gives 0.5.
    EXPECT_FLOAT_EQ(in->GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(in->GetAxis("Vertical"), 0);
    EXPECT_EQ(j.handleRect->anchoredPosition(), Vector2(50, 0));
    in->TouchMove(0, {200, 500});  // beyond the ring: full deflection
    Frames(1);
    // The finger is 300 above the centre, but the stick stops at 1.
    EXPECT_FLOAT_EQ(in->GetAxis("Vertical"), 1);
    in->TouchUp(0, {200, 500});
    Frames(1);
    EXPECT_FLOAT_EQ(in->GetAxis("Vertical"), 0);
    EXPECT_EQ(j.handleRect->anchoredPosition(), Vector2(0, 0));
}

TEST_F(TouchTest, DeadZoneRescalesTheRest) {
    auto& j = StaticStick();
    j.deadZone = 0.2f;
    in->TouchDown(0, {210, 200});
    Frames(1);
    // Ten units are 0.1 of the radius, inside the dead zone of 0.2, so the stick reads zero
    // although it is touched.
    EXPECT_EQ(j.value(), Vector2(0, 0));
    in->TouchMove(0, {260, 200});  // 0.6 of the way: (0.6 - 0.2) / 0.8
    Frames(1);
    // Rescaling lets the value grow from 0 at the edge of the dead zone, without a jump, and still
    // reach (1 - 0.2) / 0.8 = 1 at the rim.
    EXPECT_NEAR(in->GetAxis("Horizontal"), 0.5f, 1e-5f);
}

TEST_F(TouchTest, DynamicJoystickAppearsUnderTheFingerAndReturns) {
    // The zone takes the touches, while the ring inside it is what moves and hides.
    auto& zone = Area("Left half", 0, 0, 400, 600);
    auto& ring = sv::CreateRect("Ring", zone.transform(), {200, 200});
    // Centred anchors put the ring's rest position in the middle of the 400 x 600 zone.
    ring.anchorMin = ring.anchorMax = {0.5f, 0.5f};
    ring.SetAnchoredPosition({0, 0});  // rests at (200, 300)
    auto& j = zone.object().AddComponent<sv::TouchJoystick>();
    j.mode = sv::JoystickMode::Dynamic;
    j.baseRect = ring;
    j.hideWhenReleased = true;
    j.deadZone = 0;
    // One frame has to pass before the stick hides its ring.
    Frames(1);
    EXPECT_FALSE(ring.object().activeSelf());
    in->TouchDown(0, {80, 120});
    Frames(1);
    EXPECT_TRUE(ring.object().activeSelf());
    EXPECT_EQ(ring.ScreenRect().center(), Vector2(80, 120));
    // The ring is centred on the finger, so touching down gives no deflection wherever it happens.
    EXPECT_EQ(j.value(), Vector2(0, 0));
    in->TouchMove(0, {80, 70});
    Frames(1);
    // The finger is 50 below the point where it came down, and half the ring's width of 200 is the
    // radius, so the value is -50 / 100.
    EXPECT_FLOAT_EQ(in->GetAxis("Vertical"), -0.5f);
    in->TouchUp(0, {80, 70});
    Frames(1);
    EXPECT_FALSE(ring.object().activeSelf());
    EXPECT_EQ(ring.anchoredPosition(), Vector2(0, 0));
}

TEST_F(TouchTest, ASecondFingerDoesNotTakeOverAndHidingReleases) {
    auto& j = StaticStick();
    in->TouchDown(0, {200, 200});
    // Both fingers land on the ring before the same frame; the first one owns the stick.
    in->TouchDown(1, {290, 200});
    Frames(1);
    in->TouchMove(1, {110, 200});  // the second finger pulls the other way
    in->TouchMove(0, {200, 250});
    Frames(1);
    // Only finger 0 counts, 50 straight up. Finger 1, at 90 left of the centre, would have read
    // -0.9.
    EXPECT_FLOAT_EQ(in->GetAxis("Horizontal"), 0);
    EXPECT_FLOAT_EQ(in->GetAxis("Vertical"), 0.5f);
    // No TouchUp is sent here: the finger is still down. The stick has to let go of its axes by
    // itself, or the last value would stay and the player would keep walking.
    j.object().SetActive(false);  // the settings switched to the dynamic controls
    Frames(1);
    EXPECT_FLOAT_EQ(in->GetAxis("Vertical"), 0);
    EXPECT_FALSE(j.isTouched());
}

TEST_F(TouchTest, StaticTrackPadGivesMovementPerFrame) {
    auto& pad = Area("Look", 400, 0, 400, 600).object().AddComponent<sv::TouchPad>();
    pad.sensitivity = 0.1f;
    in->TouchDown(3, {600, 300});
    // The touch needs a frame of its own first, so the next move has a position to be measured
    // from.
    Frames(1);
    in->TouchMove(3, {620, 290});
    Frames(1);
    // The move of (20, -10) times the sensitivity of 0.1 gives 2 and -1, with no division by the
    // frame time.
    EXPECT_FLOAT_EQ(in->GetAxis("Mouse X"), 2);
    EXPECT_FLOAT_EQ(in->GetAxis("Mouse Y"), -1);
    Frames(1);  // the finger rests: no turning
    EXPECT_FLOAT_EQ(in->GetAxis("Mouse X"), 0);
    // GetTouch takes a place in the list of current touches, not the finger's id, which is 3 here.
    EXPECT_EQ(in->GetTouch(0).phase, sv::TouchPhase::Stationary);
}

TEST_F(TouchTest, DynamicTrackPadKeepsTurningWhileHeldAway) {
    auto& pad = Area("Look", 400, 0, 400, 600).object().AddComponent<sv::TouchPad>();
    pad.mode = sv::TouchPadMode::Dynamic;
    pad.sensitivity = 0.1f;
    pad.dynamicSpeed = 6;
    pad.dynamicRadius = 50;
    in->TouchDown(3, {600, 300});
    Frames(1);
    in->TouchMove(3, {700, 300});  // past the radius: clamped to 50
    // No further moves are sent, yet each frame turns by the same amount: 50 units x 0.1 x speed 6
    // x 1/60 second = 0.5. The pad works from the distance to where the finger came down, not from
    // this frame's movement.
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_NEAR(in->GetAxis("Mouse X"), 50 * 0.1f * 6 / 60.0f, 1e-5f);
    }
    in->TouchUp(3, {700, 300});
    Frames(1);
    EXPECT_FLOAT_EQ(in->GetAxis("Mouse X"), 0);
}

TEST_F(TouchTest, TouchButtonFeedsANamedButtonAndCountsQuickTaps) {
    auto& fire = Area("Fire", 650, 50, 100, 100).object().AddComponent<sv::TouchButton>();
    int pressed = 0;
    fire.onPressed.AddListener([&] { ++pressed; });
    // The point is the middle of the button, which covers 650 to 750 across and 50 to 150 up.
    in->TouchDown(5, {700, 100});
    Frames(1);
    EXPECT_TRUE(in->GetButtonDown("Fire"));
    Frames(1);
    EXPECT_TRUE(in->GetButton("Fire"));
    EXPECT_FALSE(in->GetButtonDown("Fire"));
    in->TouchUp(5, {700, 100});
    Frames(1);
    EXPECT_TRUE(in->GetButtonUp("Fire"));
    // A scripted tap: down one frame, up the next.
    in->scripted().TouchTap({700, 100});
    Frames(1);
    EXPECT_TRUE(in->GetButtonDown("Fire"));
    Frames(1);
    EXPECT_TRUE(in->GetButtonUp("Fire"));
    // One press from the held touch and one from the tap; holding does not fire the event again.
    EXPECT_EQ(pressed, 2);
}

TEST_F(TouchTest, TouchesAndTheMouseReachInterfaceButtons) {
    auto& rt = Area("Pause", 10, 500, 80, 80);
    int clicks = 0;
    rt.object().AddComponent<sv::Button>().onClick.AddListener([&] { ++clicks; });
    in->scripted().TouchTap({50, 540});
    // The tap needs one frame for the press and one for the release before the click counts.
    Frames(2);
    EXPECT_EQ(clicks, 1);
    in->SetMousePosition({50, 540});
    // The left mouse button acts as a pointer at the mouse position, so the button needs no code
    // of its own for the mouse.
    in->KeyEvent(sv::KeyCode::Mouse0, true);
    Frames(1);
    in->KeyEvent(sv::KeyCode::Mouse0, false);
    Frames(1);
    EXPECT_EQ(clicks, 2);
    in->mouseDrivesPointer = false;  // looking around with the mouse
    in->scripted().TapKey(sv::KeyCode::Mouse0);
    Frames(2);
    // The key is still tapped, but with the pointer switched off it no longer clicks, so the count
    // stays at 2.
    EXPECT_EQ(clicks, 2);
}

TEST_F(TouchTest, ScriptedDragAndTypingReachTheInterface) {
    auto& rt = Area("Name", 100, 100, 300, 40);
    auto& field = rt.object().AddComponent<sv::TextField>();
    in->scripted().TouchTap({200, 120});
    // The field must have the focus before any text is sent, and the tap that gives it takes two
    // frames.
    Frames(2);
    ASSERT_TRUE(field.isFocused());
    in->scripted().TypeText("Ranger");
    in->scripted().TapKey(sv::KeyCode::Backspace);
    // Text and Backspace are handed in for the same frame; the expected result is the typed word
    // less its last letter.
    Frames(1);
    EXPECT_EQ(field.text(), "Range");  // the key applies before the frame's text
    in->TypeText("r");
    in->KeyEvent(sv::KeyCode::Return, true);
    // Return ends the editing in the frame that also brings the last letter, and that letter must
    // still land in the field.
    Frames(1);
    EXPECT_EQ(field.text(), "Ranger");
    EXPECT_FALSE(field.isFocused());
}

TEST_F(TouchTest, ClearingTheScriptLetsGoOfEverything) {
    auto& s = in->scripted();
    s.Press("Fire");
    s.SetAxis("Horizontal", 1);
    s.PressKey(sv::KeyCode::W);
    s.TouchDrag({10, 10}, {50, 10}, 10);
    // Three frames into a drag of ten, the finger is still down when the script is cleared.
    Frames(3);
    EXPECT_TRUE(in->GetButton("Fire"));
    EXPECT_EQ(in->touchCount(), 1);
    s.Clear();
    // Clearing lets go through the normal path, so the game still sees the up edges and an ended
    // touch, just as after a real release.
    Frames(1);
    EXPECT_TRUE(in->GetButtonUp("Fire"));
    EXPECT_FLOAT_EQ(in->GetAxis("Horizontal"), 0);
    EXPECT_TRUE(in->GetKeyUp(sv::KeyCode::W));
    EXPECT_EQ(in->GetTouch(0).phase, sv::TouchPhase::Ended);
    // The ended touch stays in the list for one frame so that it can be read. Only after that is
    // the list empty.
    Frames(1);
    EXPECT_EQ(in->touchCount(), 0);
    EXPECT_TRUE(s.idle());
}

}  // namespace
