// Layout groups: rows, columns and grids of the shown children.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/Layout.hpp"

namespace {

using sv::Rect;
using svtest::UiFixture;

// Each test builds one group through Group, fills it through Child, triggers a rebuild, and
// compares screen rectangles. The group's lower-left corner sits at (100, 100), so expected
// numbers start there.
class LayoutTest : public UiFixture {
  protected:
    sv::Layout& Group(sv::LayoutKind kind, float w, float h) {
        auto& rt = Box("Group", 100, 100, w, h);
        // Child parents its items to this pointer, so Group has to run before the first Child
        // call.
        group = &rt;
        auto& g = rt.object().AddComponent<sv::Layout>();
        g.kind = kind;
        return g;
    }
    sv::UiRect& Child(float w, float h) { return sv::CreateRect("Item", group->transform(), {w, h}); }
    sv::UiRect* group = nullptr;
};

TEST_F(LayoutTest, ColumnStacksShownChildrenFromTheTop) {
    auto& g = Group(sv::LayoutKind::Vertical, 200, 400);
    g.padding = {10, 10, 20, 0};
    g.spacing = 5;
    auto& a = Child(50, 100);
    auto& hidden = Child(50, 100);
    auto& b = Child(80, 50);
    // An inactive child takes neither a slot nor a spacing gap: b lands at 380 - 5 - 50 = 325,
    // directly below a.
    hidden.object().SetActive(false);
    g.Rebuild();
    EXPECT_EQ(a.ScreenRect(), Rect(110, 380, 50, 100));  // top edge at 500 - 20
    EXPECT_EQ(b.ScreenRect(), Rect(110, 325, 80, 50));
    // Padding leaves x from 110 to 290, whose middle is 200, so the 80 wide child starts at 160.
    g.childAlignment = sv::TextAlign::UpperCenter;
    g.Rebuild();
    EXPECT_EQ(b.ScreenRect(), Rect(160, 325, 80, 50));
}

TEST_F(LayoutTest, RowFitsItsContentAndStretchesChildren) {
    auto& g = Group(sv::LayoutKind::Horizontal, 10, 60);
    g.fitContent = true;
    g.controlChildSize = true;
    g.spacing = 10;
    for (int i = 0; i < 20; ++i) Child(40, 10);  // twenty level buttons
    Frames(1);                                   // kept in line every frame
    // Fitting replaces the initial width of 10 with 990: twenty widths plus the nineteen gaps
    // between them.
    EXPECT_FLOAT_EQ(group->size().x, 20 * 40 + 19 * 10);
    auto* last = group->transform().GetChild(19)->object().Get<sv::UiRect>();
    EXPECT_EQ(last->ScreenRect(), Rect(100 + 19 * 50, 100, 40, 60));
}

TEST_F(LayoutTest, GridFillsRowsOfCells) {
    auto& g = Group(sv::LayoutKind::Grid, 320, 100);
    g.cellSize = {100, 50};
    g.spacing = 10;
    g.fitContent = true;
    for (int i = 0; i < 7; ++i) Child(1, 1);
    sv::RebuildLayout(*group);
    // Three cells and two gaps need exactly 320, the group's width, so seven children make three
    // rows.
    EXPECT_FLOAT_EQ(group->size().y, 3 * 50 + 2 * 10);  // three columns fit
    auto* seventh = group->transform().GetChild(6)->object().Get<sv::UiRect>();
    // Read after the rebuild, because fitting has changed the group's height.
    const Rect top = group->ScreenRect();
    EXPECT_EQ(seventh->ScreenRect(), Rect(top.x, top.yMax() - 170, 100, 50));
}

}  // namespace
