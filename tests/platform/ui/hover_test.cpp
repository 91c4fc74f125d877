// The mouse resting over controls: enter and leave, the hovered tint, and what wins over it.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/ScrollView.hpp"

namespace {

using sv::Vector2;
using svtest::UiFixture;

// The mouse is moved over buttons without pressing, and the tests check the hovered flag, the
// resulting control state and the tint it puts on the button's graphic. Most steps call
// PointerHover directly, which updates the old and new control in the same call. One test goes
// through the input system instead, where the position takes effect when a frame runs. Hover is
// the weakest of the states checked here: pressed and disabled both show over it.
class HoverTest : public UiFixture {
  protected:
    sv::Color Tint(sv::Button& b) { return b.targetGraphic->stateTint; }
};

TEST_F(HoverTest, PointerEntersAndLeavesTheControlUnderIt) {
    auto& a = MakeButton("A", 100, 100, 200, 100, nullptr);
    auto& b = MakeButton("B", 400, 100, 200, 100, nullptr);
    // A colour of its own makes the hover tint distinguishable from the normal one.
    a.colors.hoverColor = {1, 0.5f, 0.5f, 1};
    auto& ui = sv::Ui();
    ui.PointerHover({150, 150});
    EXPECT_TRUE(a.hovered());
    EXPECT_EQ(a.state(), sv::ControlState::Hovered);
    EXPECT_EQ(Tint(a), a.colors.hoverColor);
    EXPECT_EQ(ui.hoveredObject(), &a.object());
    // One call does both halves: the first button is left and the second is entered.
    ui.PointerHover({450, 150});
    EXPECT_FALSE(a.hovered());
    EXPECT_EQ(Tint(a), a.colors.normalColor);
    EXPECT_TRUE(b.hovered());
    ui.PointerHover({10, 10});  // empty screen
    EXPECT_FALSE(b.hovered());
    EXPECT_EQ(ui.hoveredObject(), nullptr);
    ui.PointerHover({450, 150});
    ui.ClearHover();  // the mouse left the window
    EXPECT_FALSE(b.hovered());
}

TEST_F(HoverTest, PressedAndDisabledShowOverHovered) {
    auto& a = MakeButton("A", 100, 100, 200, 100, nullptr);
    auto& ui = sv::Ui();
    ui.PointerHover({150, 150});
    // The press uses the mouse's own pointer id, the same device that hovers. After the release
    // the pointer is still over the button, so the state falls back to Hovered.
    ui.PointerDown(sv::kMousePointerId, {150, 150});
    EXPECT_EQ(a.state(), sv::ControlState::Pressed);
    ui.PointerUp(sv::kMousePointerId, {150, 150});
    EXPECT_EQ(a.state(), sv::ControlState::Hovered);
    a.SetInteractable(false);
    EXPECT_EQ(a.state(), sv::ControlState::Disabled);
    EXPECT_EQ(Tint(a), a.colors.disabledColor);
    // Hidden and shown again under a still mouse: the hover is gone until the mouse is seen.
    a.SetInteractable(true);
    // Hiding drops the hover, and showing the button again does not restore it by itself.
    a.object().SetActive(false);
    a.object().SetActive(true);
    EXPECT_FALSE(a.hovered());
    ui.PointerHover({150, 150});
    EXPECT_TRUE(a.hovered());
}

TEST_F(HoverTest, TheMouseHoversThroughTheInputLayerOnceItHasMoved) {
    auto& a = MakeButton("A", 100, 100, 200, 100, nullptr);
    auto& input = engine->System<sv::InputSystem>();
    Frames(2);
    EXPECT_FALSE(a.hovered()) << "a mouse that never moved hovers nothing";
    // Setting the position only records it; the next frame passes it on as a hover.
    input.SetMousePosition({150, 150});
    Frames(1);
    EXPECT_TRUE(a.hovered());
    // A control that appears under the resting mouse lights up without a move.
    auto& b = MakeButton("B", 120, 120, 100, 50, nullptr);
    // The new button covers x 120 to 220 and y 120 to 170, so it lies over the resting point (150,
    // 150). The position is tested again in the frame, and the older button loses its hover.
    Frames(1);
    EXPECT_TRUE(b.hovered());
    EXPECT_FALSE(a.hovered());
}

TEST_F(HoverTest, ControlScrolledOutOfItsListCannotBeTapped) {
    auto& view = Box("View", 100, 100, 200, 100);
    view.object().AddComponent<sv::RectMask>();
    view.object().AddComponent<sv::Image>();
    int clicks = 0;
    MakeButton("Inside", 20, 20, 50, 50, &clicks, &view.transform());
    // On screen this button starts at x 100 + 400 = 500, while the mask ends at x 300. It is
    // within the screen but has no visible part to aim at, so the click returns null.
    auto& outside = MakeButton("Outside", 400, 20, 50, 50, &clicks, &view.transform());
    EXPECT_EQ(sv::Ui().Click(outside.object()), nullptr);
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(sv::Ui().Click(*world().Find("Inside")), nullptr);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
