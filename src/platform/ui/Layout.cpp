/*
 * Places the active children of a group in a row, a column or a grid. Rebuild collects them,
 * measures the block they form, resizes the group if it is to fit, and only then shares out the
 * free space by alignment. RebuildLayout runs this over a whole subtree.
 */
#include "platform/ui/Layout.hpp"

#include <cmath>
#include <vector>

namespace sv {

namespace {

// 0 left / top, 0.5 middle, 1 right / bottom.
Vector2 AlignmentOf(TextAlign a) {
    // Reads the alignments as rows of three, left to right and top to bottom: value 5 gives (1,
    // 0.5), right and middle.
    const int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

// Puts a child's top-left corner at (x, y) measured from the group's top-left corner,
// x to the right and y downwards.
void Place(UiRect& child, float x, float y) {
    const Vector2 size = child.size();
    child.anchorMin = child.anchorMax = {0, 1};
    // Anchored positions grow upwards and refer to the pivot, hence the minus sign: a 100 x 40
    // child with a centred pivot placed at (10, 20) gets (60, -40).
    child.SetAnchoredPosition({x + child.pivot.x * size.x, -(y + (1 - child.pivot.y) * size.y)});
}

}  // namespace

void Layout::Rebuild() {
    UiRect* self = Get<UiRect>();
    if (!self) return;
    std::vector<UiRect*> items;
    for (Transform* t : transform().children()) {
        SceneObject& o = t->object();
        if (!o.activeSelf()) continue;
        if (auto* rt = o.Get<UiRect>()) items.push_back(rt);
    }
    const Vector2 align = AlignmentOf(childAlignment);
    const float padX = padding.left + padding.right, padY = padding.top + padding.bottom;

    if (kind == LayoutKind::Grid) {
        Rect r = self->rect();
        const float areaW = r.width - padX;
        // The last column needs no gap after it, so one spacing is added to the area: 320 wide
        // with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. A group too narrow for one
        // cell still gets one.
        int columns =
            constraintCount > 0
                ? constraintCount
                : std::max(1, static_cast<int>(std::floor((areaW + spacing) / (cellSize.x + spacing))));
        const int n = static_cast<int>(items.size());
        // Rounds up: 7 items in 3 columns take 3 rows.
        const int rows = n == 0 ? 0 : (n + columns - 1) / columns;
        // Narrows the block to the items really there, so that a single short row is aligned by
        // its true width.
        if (n < columns) columns = std::max(n, 1);
        const float blockW = columns * cellSize.x + (columns - 1) * spacing;
        const float blockH = rows * cellSize.y + std::max(rows - 1, 0) * spacing;
        if (fitContent) {
            self->SetSizeWithCurrentAnchors(RectAxis::Vertical, blockH + padY);
            // Read again because the alignment below needs the new height.
            r = self->rect();
        }
        const float x0 = padding.left + (r.width - padX - blockW) * align.x;
        const float y0 = padding.top + (r.height - padY - blockH) * align.y;
        for (int i = 0; i < n; ++i) {
            UiRect& c = *items[static_cast<size_t>(i)];
            c.anchorMin = c.anchorMax = {0, 1};
            c.sizeDelta = cellSize;
            Place(c, x0 + (i % columns) * (cellSize.x + spacing),
                  y0 + (i / columns) * (cellSize.y + spacing));
        }
        return;
    }

    const bool horizontal = kind == LayoutKind::Horizontal;
    // Indexes into the vectors, 0 for x and 1 for y, so that rows and columns share the code
    // below.
    const int main = horizontal ? 0 : 1, cross = 1 - main;
    Rect r = self->rect();
    const float crossSpace = (horizontal ? r.height - padY : r.width - padX);
    float total = 0;
    for (UiRect* c : items) {
        if (controlChildSize) {
            c->anchorMin = c->anchorMax = {0, 1};
            c->sizeDelta[cross] = crossSpace;
        }
        total += c->size()[main];
    }
    // The check for no items matters: size() is unsigned, and 0 - 1 would wrap to a huge number of
    // gaps.
    if (!items.empty()) total += spacing * static_cast<float>(items.size() - 1);
    if (fitContent) {
        self->SetSizeWithCurrentAnchors(horizontal ? RectAxis::Horizontal : RectAxis::Vertical,
                                        total + (horizontal ? padX : padY));
        r = self->rect();
    }
    const float mainSpace = (horizontal ? r.width - padX : r.height - padY);
    // With 400 of space, a total of 300 and middle alignment, the first child starts 50 after the
    // padding.
    float cursor = (horizontal ? padding.left : padding.top) + (mainSpace - total) * align[main];
    for (UiRect* c : items) {
        const Vector2 size = c->size();
        const float across =
            (horizontal ? padding.top : padding.left) + (crossSpace - size[cross]) * align[cross];
        if (horizontal)
            Place(*c, cursor, across);
        else
            Place(*c, across, cursor);
        cursor += size[main] + spacing;
    }
}

void RebuildLayout(UiRect& root) {
    // Children come first because a nested group may change its own size, which its parent then
    // measures. The descent stops at a child without a UiRect.
    for (Transform* t : root.transform().children())
        if (auto* rt = t->object().Get<UiRect>()) RebuildLayout(*rt);
    if (auto* g = root.Get<Layout>(); g && g->enabled()) g->Rebuild();
}

}  // namespace sv
