#pragma once
// Lays its shown children out in a row, a column or a grid (level lists, weapon lists),
// and can size itself to fit them, as a scroll view's content does. It keeps them placed
// every frame, so children shown, hidden or added later fall into line.
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Text.hpp"

namespace sv {

enum class LayoutKind { Horizontal, Vertical, Grid };

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class Layout : public Component {
  public:
    LayoutKind kind = LayoutKind::Vertical;
    Padding padding;
    float spacing = 0;
    // Where the block of children sits in the free space.
    TextAlign childAlignment = TextAlign::UpperLeft;
    // Rows and columns: children stretch across the group (the other axis).
    bool controlChildSize = false;
    // Grows or shrinks along the layout axis (grids: downwards) to hold the children.
    bool fitContent = false;
    // Grids: every child gets this size; constraintCount columns (0: as many as fit).
    Vector2 cellSize{100, 100};
    int constraintCount = 0;

    // Places the children now.
    void Rebuild();

    void OnCreate() override { EnsureRect(object()); }
    void OnEnabled() override { Rebuild(); }
    void OnLateFrame() override { Rebuild(); }
};

// Rebuilds every layout group in a subtree, innermost first, so nested lists settle at once.
void RebuildLayout(UiRect& root);

}  // namespace sv
