#pragma once
// The rectangle of an interface object, laid out against its parent's rectangle.
//
// Units are canvas units (pixels divided by the canvas's scale factor), y up. The anchors pick
// a point (or, when apart, a stretch) in the parent's rectangle; the anchored position places
// the pivot relative to that point; sizeDelta is the size beyond the anchors' span. So a
// control anchored to a corner stays in that corner when the screen changes shape.
//
// The object's Transform is kept in step: its local position is the pivot's position relative
// to the parent's pivot. Code that moves an interface object through its Transform is seen at
// the next layout query and becomes the new anchored position.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/ui/Rect.hpp"

namespace sv {

class Canvas;
class UiGroup;
class Graphic;
class RectMask;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class UiRect : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    // The rectangle relative to the own pivot, in own (unscaled) units.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Pivot position relative to the anchor reference point.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& p);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    void SetSize(const Vector2& size);
    // Corners relative to the anchor corners (stretching layouts).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsets(const Vector2& offsetMin, const Vector2& offsetMax);
    // Anchors on all four corners of the parent, no offsets: fills the parent.
    void Stretch();
    // Anchors and pivot on one point of the parent (0..1 on each axis), at `position` from it,
    // `size` big: a box that follows that corner or edge when the screen changes shape.
    UiRect& PinTo(const Vector2& anchor, const Vector2& position, const Vector2& size);

    // The canvas this rectangle lies on (the outermost one above it), or nullptr.
    Canvas* canvas() const;
    // In canvas units, origin at the canvas's lower-left corner (scales applied).
    Rect CanvasRect() const;
    // In screen pixels, origin at the screen's lower-left corner.
    Rect ScreenRect() const;
    // Screen point -> canvas units, and -> a local position in the parent's space (what
    // transform().localPosition holds); false when not on a canvas.
    bool ScreenToParentLocal(const Vector2& screen, Vector2& local) const;
    bool ContainsScreenPoint(const Vector2& screen) const { return ScreenRect().Contains(screen); }

    // Engine side: how a rectangle maps its local coordinates into the canvas.
    struct Frame {
        Vector2 origin{0};  // the pivot, in canvas units
        Vector2 scale{1};   // canvas units per local unit
        Rect local;         // rect(), relative to the pivot
        Rect ToCanvas(const Rect& r) const;
        Rect canvasRect() const { return ToCanvas(local); }
    };
    // The frame of this object given its parent's frame (for walks down a tree).
    Frame ChildFrame(const Frame& parent) const;
    Frame ComputeFrame() const;
    // The rectangle of the parent, relative to the parent's pivot.
    Rect ParentRect() const;

    // The interface parts on this object, found once and again when its components change
    // (walks over whole canvases look at every object).
    struct Parts {
        std::vector<Ref<Graphic>> graphics;
        Ref<UiGroup> group;
        Ref<RectMask> mask;
    };
    const Parts& parts() const;

  private:
    friend class Canvas;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // Brings anchored position and Transform into step against the parent's rectangle.
    void Sync(const Rect& parentRect) const;
    Rect RectIn(const Rect& parentRect) const;

    mutable Parts parts_;
    mutable size_t partsCount_ = SIZE_MAX;  // component count the parts were found at
    mutable Vector2 anchored_{0};
    mutable Vector2 lastLocal_{0};  // the local position this rectangle last wrote
    bool canvasRoot_ = false;       // the rectangle of a root canvas: the whole screen
};

// The frame of any object of an interface tree; objects without a rectangle pass their
// parent's frame on, moved and scaled by their Transform.
UiRect::Frame FrameOf(const Transform& t);

// The rectangle of an interface object, added when missing.
UiRect& EnsureRect(SceneObject& obj);
// A new interface object under a parent, with its rectangle.
UiRect& CreateRect(std::string name, Transform& parent, const Vector2& size = {100, 100});

}  // namespace sv
