#pragma once
// The root of an interface tree, and the two helpers that act on a whole subtree: a group that
// fades or locks its controls, and a mask that clips its children to its rectangle.
#include "platform/core/Object.hpp"
#include "platform/ui/UiRect.hpp"

namespace sv {

enum class CanvasScaleMode {
    ConstantPixelSize,    // one canvas unit is scaleFactor pixels
    ScaleWithScreenSize,  // the layout is made for referenceResolution and scaled to the screen
    // Scaled so that the whole reference resolution fits on the screen; a screen of another
    // shape gets extra room along one side (wider phones more width, squarer windows more height).
    FitReference
};

// A screen-space canvas: its rectangle is the screen's safe area (the whole screen without
// insets). Canvases draw in ascending
// sortingOrder (equal orders in creation order); the last drawn is the first hit.
class Canvas : public Component {
  public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    // 0 scales by width, 1 by height, between blends the two (logarithmically).
    float matchWidthOrHeight = 0;
    // A further factor over what the scale mode gives: the player's choice of interface size
    // (1 as laid out, above 1 larger). Values that are not positive count as 1.
    float userScale = 1;

    // Pixels per canvas unit.
    float ScaleFactor() const;
    // The size of the screen's safe area (the whole screen unless insets are set), which a
    // root canvas covers.
    Vector2 screenSize() const;
    // Where the safe area starts, in screen pixels from the lower-left corner.
    Vector2 screenOrigin() const;
    // In canvas units.
    Vector2 size() const;
    // Canvases inside another canvas are laid out as plain rectangles of the outer one.
    bool isRootCanvas() const;
    UiRect& rectTransform() const;

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
};

// Fades and locks everything below it: alpha multiplies into every graphic; interactable
// false makes the controls below not interactable; blocksPointer false lets touches through.
class UiGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksPointer = true;
    // Groups above this one are not consulted.
    bool ignoreParentGroups = false;
};

// Clips its children to its own rectangle, for drawing and for touches (scroll views).
class RectMask : public Component {
  public:
    void OnCreate() override;
};

// Whether the groups at and above the object let its controls be used.
bool GroupsAllowInteraction(const SceneObject& obj);

}  // namespace sv
