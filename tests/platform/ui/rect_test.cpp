// Rectangles: anchors, pivots, sizes, scaling, and the screen they land on.
#include <gtest/gtest.h>

#include "UiFixture.hpp"

namespace {

using sv::Rect;
using sv::Vector2;
using svtest::UiFixture;

// The tests set anchors, pivots, offsets or scales on rectangles under the fixture's 800 x 600
// canvas and compare the resulting screen pixels. Several then change the screen size, the
// transform or the scale on the same rectangle, so the later expectations depend on the earlier
// steps.
class RectTest : public UiFixture {};

TEST_F(RectTest, AnchorsPivotAndSizePlaceTheRectangle) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect expect;  // screen pixels on the 800 x 600 canvas
    };
    // Where the anchors coincide, sizeDelta is the size itself; where they stretch, it is added to
    // the anchored span. The margins case gives 800 - 20 = 780 wide, and its centred pivot splits
    // the 20 into 10 on each side.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {350, 275, 100, 50}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 20, 100, 50}},
        {"upper-right, pivot at its corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-5, -5},
         {695, 545, 100, 50}},
        {"full stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {10, 20, 780, 560}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 0}, {0, 0, 800, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& rt = sv::CreateRect(c.name, canvasObj->transform());
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        rt.SetAnchoredPosition(c.anchored);
        EXPECT_EQ(rt.ScreenRect(), c.expect);
        // Reading the position back guards against a setter that places the rectangle correctly
        // but loses the anchored value.
        EXPECT_EQ(rt.anchoredPosition(), c.anchored);
    }
}

TEST_F(RectTest, CornerAnchoredControlsFollowTheScreen) {
    auto& pause = sv::CreateRect("Pause", canvasObj->transform()).PinTo({1, 1}, {-10, -10}, {64, 64});
    // The control's own upper-right corner is pinned, so its left edge is 800 - 10 - 64 = 726 and
    // its bottom is 600 - 10 - 64 = 526.
    EXPECT_EQ(pause.ScreenRect(), Rect(726, 526, 64, 64));
    sv::Ui().SetScreenSize(1280, 720);
    // The same margins on the new screen give 1280 - 74 = 1206 and 720 - 74 = 646, with no call on
    // the control itself.
    EXPECT_EQ(pause.ScreenRect(), Rect(1206, 646, 64, 64));
    EXPECT_EQ(pause.anchoredPosition(), Vector2(-10, -10));
}

TEST_F(RectTest, MovingThroughTheTransformMovesTheRectangle) {
    // A carousel slides its panels by their local position.
    auto& panel = sv::CreateRect("Panel", canvasObj->transform(), {200, 100});
    panel.SetAnchoredPosition({0, 0});
    // Anchor and pivot are both centred here, so local position and anchored position agree at
    // zero. With other anchors the two could differ by an offset.
    EXPECT_EQ(panel.transform().localPosition().x, 0);
    panel.transform().SetLocalPosition({-200, 0, 0});
    EXPECT_EQ(panel.anchoredPosition(), Vector2(-200, 0));
    // The centre moves from 400 to 200, and half the width of 200 puts the left edge at 100.
    EXPECT_EQ(panel.ScreenRect(), Rect(100, 250, 200, 100));
    // And the Transform reads where the rectangle is.
    panel.SetAnchoredPosition({50, 0});
    EXPECT_FLOAT_EQ(panel.transform().localPosition().x, 50);
}

TEST_F(RectTest, ChildrenLayOutInsideTheirParentAndItsScale) {
    auto& parent = Box("Parent", 100, 100, 200, 200);
    auto& child = sv::CreateRect("Child", parent.transform(), {0, 0});
    child.Stretch();
    // Offsets are measured from the stretched corners: 10 in from each side of a 200 square leaves
    // 180.
    child.SetOffsets({10, 10}, {-10, -10});
    EXPECT_EQ(child.ScreenRect(), Rect(110, 110, 180, 180));
    parent.transform().SetLocalScale({0.5f, 0.5f, 1});  // scaled about the parent's pivot (its corner)
    // The 10 unit margin halves along with the size, so the child starts at 100 + 5 and spans 90.
    EXPECT_EQ(child.ScreenRect(), Rect(105, 105, 90, 90));
    EXPECT_EQ(child.size(), Vector2(180, 180));  // its own units are unchanged
}

TEST_F(RectTest, ScaleWithScreenSizeKeepsTheReferenceLayout) {
    canvas->scaleMode = sv::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {400, 300};
    canvas->matchWidthOrHeight = 0.5f;
    // Width and height both give a ratio of 2, so this result doesn't depend on the match value.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    auto& box = Box("Box", 10, 10, 100, 100);
    EXPECT_EQ(box.ScreenRect(), Rect(20, 20, 200, 200));
    Vector2 local;
    ASSERT_TRUE(box.ScreenToParentLocal({400, 300}, local));
    EXPECT_EQ(local, Vector2(0, 0));  // the screen centre is the canvas's pivot
    ASSERT_TRUE(box.ScreenToParentLocal({0, 0}, local));
    // Offsets from the centre are divided by the scale: -400 / 2 and -300 / 2.
    EXPECT_EQ(local, Vector2(-200, -150));
    sv::Ui().SetScreenSize(1600, 600);  // wider: the blend of width (x4) and height (x2)
    // The blend is geometric: the square root of 4 x 2 is about 2.83, where a plain average would
    // give 3.
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(8.0f), 1e-4f);
}

TEST_F(RectTest, SizeWithCurrentAnchorsAccountsForTheStretch) {
    auto& bar = sv::CreateRect("Bar", canvasObj->transform());
    bar.anchorMin = {0.25f, 0.5f};
    bar.anchorMax = {0.75f, 0.5f};
    bar.SetSizeWithCurrentAnchors(sv::RectAxis::Horizontal, 300);
    // The anchors span half of 800, which is 400, so reaching a width of 300 takes a sizeDelta of
    // -100.
    EXPECT_FLOAT_EQ(bar.sizeDelta.x, -100);
    EXPECT_FLOAT_EQ(bar.rect().width, 300);
}

}  // namespace
