// Hit testing and click dispatch by screen point.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/ScrollView.hpp"

namespace {

using sv::Vector2;
using svtest::UiFixture;

// Buttons are laid out at known screen rectangles, then points are fed to the shared UI system,
// and the tests check the returned object and the per-button click counters. Click does a whole
// tap in one call, while PointerDown, PointerMove and PointerUp with the same pointer id spell out
// a gesture step by step. Boxes are measured from the lower-left corner of their parent, so a
// child's screen position is its own offset plus the parent's. Drawing order, canvas order, masks
// and groups decide which graphic a point reaches, and a drag can take the press away from a
// button.
class ClickTest : public UiFixture {};

TEST_F(ClickTest, ReachesOnlyTheTopmostButton) {
    int below = 0, above = 0;
    auto& b1 = MakeButton("Below", 100, 100, 200, 100, &below);
    auto& b2 = MakeButton("Above", 150, 120, 200, 100, &above);  // later sibling: drawn on top
    // Below covers x 100 to 300 and y 100 to 200, Above covers x 150 to 350 and y 120 to 220. The
    // point (200, 150) is in both, while (120, 110) is only in the first.
    EXPECT_EQ(sv::Ui().Click(Vector2(200, 150)), &b2.object());
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(sv::Ui().Click(Vector2(120, 110)), &b1.object());  // only the lower one is there
    EXPECT_EQ(below, 1);
}

// Both buttons fill the same rectangle, so only the change made to the top one can alter the
// result. Expecting 0, 0 means the top swallowed the tap without acting on it; 0, 1 means the tap
// passed through to the lower button.
TEST_F(ClickTest, WhatCoversTheLowerButtonDecides) {
    struct Case {
        const char* name;
        std::function<void(sv::Button& top)> change;
        int expectTop, expectBelow;
    };
    const Case cases[] = {
        {"interactable top", [](sv::Button&) {}, 1, 0},
        // A locked button still covers what lies under it.
        {"non-interactable top", [](sv::Button& t) { t.SetInteractable(false); }, 0, 0},
        {"hidden top", [](sv::Button& t) { t.object().SetActive(false); }, 0, 1},
        {"top image lets touches through",
         [](sv::Button& t) { t.object().Get<sv::Image>()->catchesPointer = false; }, 0, 1},
        {"top disabled component", [](sv::Button& t) { t.SetEnabled(false); }, 0, 0},
        {"group locks the top",
         [](sv::Button& t) { t.object().AddComponent<sv::UiGroup>().interactable = false; }, 0, 0},
        {"group lets touches through",
         [](sv::Button& t) { t.object().AddComponent<sv::UiGroup>().blocksPointer = false; }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int below = 0, top = 0;
        auto& b1 = MakeButton("Below", 100, 100, 200, 100, &below);
        auto& b2 = MakeButton("Top", 100, 100, 200, 100, &top);
        c.change(b2);
        sv::Ui().Click(Vector2(150, 150));
        EXPECT_EQ(top, c.expectTop);
        EXPECT_EQ(below, c.expectBelow);
        // Both buttons go and a frame runs before the next case, since a leftover button at the
        // same spot could take or block its click.
        sv::Destroy(b1.object());
        sv::Destroy(b2.object());
        Frames(1);
    }
}

TEST_F(ClickTest, HigherSortingOrderCanvasIsHitFirst) {
    int low = 0, high = 0;
    auto& overlayObj = world().Create("Overlay");
    auto& overlay = overlayObj.AddComponent<sv::Canvas>();
    overlay.sortingOrder = 5;
    MakeButton("InOverlay", 0, 0, 100, 100, &high, &overlayObj.transform());
    // The sorting order is compared before creation order: 5 beats 1 although InMain is made last.
    canvas->sortingOrder = 1;
    MakeButton("InMain", 0, 0, 100, 100, &low);  // created later, but on the lower canvas
    sv::Ui().Click(Vector2(50, 50));
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
}

TEST_F(ClickTest, ReleaseAwayFromThePressedButtonIsNoClick) {
    int a = 0, b = 0;
    MakeButton("A", 0, 0, 100, 100, &a);
    MakeButton("B", 200, 0, 100, 100, &b);
    auto& ui = sv::Ui();
    ui.PointerDown(3, Vector2(50, 50));
    ui.PointerMove(3, Vector2(250, 50));
    // The release lands on B but the press began on A, so neither button counts a click and no
    // object is returned.
    EXPECT_EQ(ui.PointerUp(3, Vector2(250, 50)), nullptr);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(ClickTest, PressedStateShowsOnTheButtonImage) {
    auto& b = MakeButton("B", 0, 0, 100, 100, nullptr);
    b.transition = sv::Transition::SpriteSwap;
    b.spriteState.pressedSprite = "btn_down";
    b.spriteState.disabledSprite = "btn_off";
    auto* img = b.object().Get<sv::Image>();
    img->sprite = "btn";
    auto& ui = sv::Ui();
    ui.PointerDown(0, Vector2(10, 10));
    EXPECT_EQ(img->activeSprite(), "btn_down");
    ui.PointerUp(0, Vector2(10, 10));
    // The swap shows only through activeSprite(); the plain sprite comes back once the press ends.
    EXPECT_EQ(img->activeSprite(), "btn");
    b.SetInteractable(false);
    EXPECT_EQ(img->activeSprite(), "btn_off");
}

TEST_F(ClickTest, MaskedChildrenAreNotHitOutsideTheMask) {
    int clicks = 0;
    auto& view = Box("View", 0, 0, 200, 200);
    view.object().AddComponent<sv::RectMask>();
    // The row spans x 150 to 350 and the mask ends at x 200, so a tap at 300 is inside the row but
    // masked, and one at 175 is visible.
    auto& row = MakeButton("Row", 150, 0, 200, 50, &clicks, &view.transform());  // pokes out on the right
    sv::Ui().Click(Vector2(300, 25));
    EXPECT_EQ(clicks, 0);
    sv::Ui().Click(Vector2(175, 25));
    EXPECT_EQ(clicks, 1);
    // Clicking an object aims at the visible part.
    EXPECT_EQ(sv::Ui().Click(row.object()), &row.object());
    // The row's own centre, x 250, is masked, so this click counts only because the aim point
    // falls in the visible strip.
    EXPECT_EQ(clicks, 2);
}

TEST_F(ClickTest, DraggingAListCancelsTheClickOnItsButton) {
    int clicks = 0;
    auto& view = Box("View", 0, 0, 300, 300);
    view.object().AddComponent<sv::Image>();
    view.object().AddComponent<sv::RectMask>();
    auto& scroll = view.object().AddComponent<sv::ScrollView>();
    auto& content = Box("Content", 0, 0, 300, 900, &view.transform());
    scroll.content = content;
    scroll.horizontal = false;
    MakeButton("Item", 0, 0, 300, 100, &clicks, &content.transform());
    auto& ui = sv::Ui();

    // The gesture moves 4 pixels and stays a tap; the next one moves 70 pixels, the list takes
    // over the press, and the button under it gets no click.
    ui.PointerDown(1, Vector2(150, 50));
    ui.PointerMove(1, Vector2(150, 54));  // within the slack: still a tap
    EXPECT_NE(ui.PointerUp(1, Vector2(150, 54)), nullptr);
    EXPECT_EQ(clicks, 1);

    ui.PointerDown(1, Vector2(150, 50));
    ui.PointerMove(1, Vector2(150, 120));  // a drag: the list takes it
    EXPECT_EQ(ui.PointerUp(1, Vector2(150, 120)), nullptr);
    EXPECT_EQ(clicks, 1);
    // The content follows the finger upwards, which is positive y.
    EXPECT_GT(content.anchoredPosition().y, 0);
}

TEST_F(ClickTest, PointerDownReachesAnAncestorHandler) {
    // A plain area that wants to know it was touched (a list that stops auto-scrolling).
    struct Toucher : sv::Component, sv::PointerListener {
        // The result is a set of kinds packed in one byte. Only the press is asked for here.
        uint8_t PointerKinds() const override { return static_cast<uint8_t>(sv::PointerKind::Down); }
        void OnPointerDown(sv::PointerEvent&) override { ++downs; }
        int downs = 0;
    };
    auto& area = Box("Area", 0, 0, 400, 400);
    auto& t = area.object().AddComponent<Toucher>();
    auto& pic = Box("Picture", 10, 10, 50, 50, &area.transform());
    pic.object().AddComponent<sv::Image>();
    // The picture covers (10, 10) to (60, 60) and has no press handler, so the event climbs to its
    // parent.
    sv::Ui().Click(Vector2(20, 20));
    EXPECT_EQ(t.downs, 1);
    sv::Ui().Click(Vector2(300, 300));  // the area has no graphic of its own: nothing there
    EXPECT_EQ(t.downs, 1);
}

}  // namespace
