// Scroll views: normalised position, edges, inertia, events and linked scroll bars.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/ScrollView.hpp"

namespace {

using sv::Vector2;
using svtest::UiFixture;

// A 300 x 200 view at (100, 100) over content 900 wide, scrolling sideways (a level list).
class ScrollTest : public UiFixture {
  protected:
    // The base SetUp has to come first, since Box builds on the canvas it prepares. The content is
    // 600 wider than the view, and that 600 is the travel behind the positions expected in the
    // tests.
    void SetUp() override {
        UiFixture::SetUp();
        auto& view = Box("View", 100, 100, 300, 200);
        view.object().AddComponent<sv::Image>();
        view.object().AddComponent<sv::RectMask>();
        scroll = &view.object().AddComponent<sv::ScrollView>();
        content = &Box("Content", 0, 0, 900, 200, &view.transform());
        scroll->content = *content;
        scroll->vertical = false;
        // Only x is recorded because vertical scrolling is off.
        scroll->onValueChanged.AddListener([this](Vector2 n) { events.push_back(n.x); });
        // One frame settles the view before a test starts, so later events come from the test's
        // own moves.
        Frames(1);
    }
    sv::ScrollView* scroll = nullptr;
    sv::UiRect* content = nullptr;
    std::vector<float> events;
};

TEST_F(ScrollTest, NormalisedPositionMapsTheContentsTravel) {
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    scroll->SetHorizontalNormalizedPosition(1);
    // Scrolling right moves the content left, so position 1 is 300 - 900 = -600.
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -600);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -300);
    content->SetAnchoredPosition({-150, 0});  // code moving the content directly
    // The normalised value is derived from where the content is: 150 of 600 travelled is 0.25.
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.25f);
}

TEST_F(ScrollTest, ValueChangedFiresOnceForEachFrameTheContentMoved) {
    Frames(2);
    EXPECT_TRUE(events.empty());  // nothing moved
    content->SetAnchoredPosition({-300, 0});
    Frames(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0], 0.5f);
    Frames(2);
    // The event reports movement, not state, so content resting at 0.5 adds nothing.
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(ScrollTest, ClampedContentStopsAtTheEdges) {
    scroll->movementType = sv::MovementType::Clamped;
    content->SetAnchoredPosition({120, 0});
    // A position set by code is pulled back during the next frame's update, not by the setter.
    Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
    auto& ui = sv::Ui();
    ui.PointerDown(0, Vector2(300, 200));
    ui.PointerMove(0, Vector2(-500, 200));  // far past the end
    // No frame runs between the move and this check, so clamping happens while the drag is
    // handled. The pointer travelled -800, but the content stops at -600.
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -600);
    ui.PointerUp(0, Vector2(-500, 200));
}

TEST_F(ScrollTest, ElasticContentSpringsBackOverRealTime) {
    scroll->movementType = sv::MovementType::Elastic;
    auto& ui = sv::Ui();
    ui.PointerDown(0, Vector2(200, 200));
    ui.PointerMove(0, Vector2(400, 200));  // pull 200 past the start
    const float stretched = content->anchoredPosition().x;
    EXPECT_GT(stretched, 0);
    EXPECT_LT(stretched, 200);  // resists
    ui.PointerUp(0, Vector2(400, 200));
    // Time scale 0 stops scaled time; a spring driven by it would leave the content stretched.
    engine->clock.SetTimeScale(0);  // paused menus still spring back
    Frames(120);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5f);
}

TEST_F(ScrollTest, InertiaCarriesAFlingAndDies) {
    // With no edges, clamping or springing cannot slow the content, so the motion after release is
    // inertia alone.
    scroll->movementType = sv::MovementType::Unrestricted;
    auto& ui = sv::Ui();
    ui.PointerDown(0, Vector2(350, 200));
    for (int i = 1; i <= 5; ++i) {
        ui.PointerMove(0, Vector2(350.0f - 20 * i, 200));
        // A frame after each move gives the drag elapsed time, from which a speed can be measured:
        // 20 pixels a frame to the left.
        Frames(1);
    }
    ui.PointerUp(0, Vector2(250, 200));
    const float released = content->anchoredPosition().x;
    Frames(1);
    EXPECT_LT(content->anchoredPosition().x, released);  // keeps going
    Frames(600);
    const float settled = content->anchoredPosition().x;
    Frames(10);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, settled);
    // Velocity must reach zero rather than shrink forever, or the content would keep creeping.
    EXPECT_FLOAT_EQ(scroll->velocity().x, 0);
}

TEST_F(ScrollTest, LinkedScrollbarFollowsAndDrives) {
    auto& barRt = Box("Bar", 100, 80, 300, 20);
    barRt.object().AddComponent<sv::Image>();
    auto& bar = barRt.object().AddComponent<sv::Scrollbar>();
    scroll->horizontalScrollbar = bar;
    Frames(1);
    // The handle's size is the visible share of the content: 300 of 900.
    EXPECT_NEAR(bar.size(), 1.0f / 3.0f, 1e-5f);
    scroll->SetHorizontalNormalizedPosition(1);
    Frames(1);
    EXPECT_FLOAT_EQ(bar.value(), 1);
    bar.SetValue(0.5f);
    // Checked without stepping a frame: setting the bar moves the content at once, whereas the bar
    // follows the view on the next frame.
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -300);
}

TEST_F(ScrollTest, ContentSmallerThanTheViewDoesNotScroll) {
    content->sizeDelta = {200, 200};
    scroll->movementType = sv::MovementType::Clamped;
    content->SetAnchoredPosition({50, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
    // The content is 100 narrower than the view, so there is no travel to divide by, and the
    // position must still read as 0.
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

}  // namespace
