#pragma once
// Things drawn on a canvas: the base of images and texts, and the image itself.
#include <string>

#include "platform/core/Object.hpp"
#include "platform/ui/UiRect.hpp"

namespace sv {

class Graphic : public Component {
  public:
    Color color = Color::White();
    // Takes touches (hit tests); a graphic that does not is drawn but lets touches through.
    bool catchesPointer = true;
    // Set by the control that owns this graphic for its state (pressed, disabled), on top of
    // color. Game code sets color; controls set this.
    Color stateTint = Color::White();

    // What the window draws: color times the state tint.
    Color drawColor() const;
    UiRect& rectTransform() const;
    // Beyond the rectangle test the canvas already made.
    virtual bool HitTest(const Vector2& screenPoint, const Rect& screenRect) const { return true; }

    void OnCreate() override;
};

enum class ImageMode { Simple, Sliced, Tiled, Filled };
enum class FillShape { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A sprite by name, tinted by color. Filled images show fillAmount of the sprite, growing
// from fillOrigin (for horizontal fills 0 is the left edge, for vertical 0 the bottom; radial
// fills count corners or edges from the bottom-left, clockwise or not).
class Image : public Graphic {
  public:
    std::string sprite;
    // Shown instead of sprite while set (a button's pressed or disabled sprite).
    std::string overrideSprite;
    ImageMode type = ImageMode::Simple;
    FillShape fillMethod = FillShape::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Touches on parts of the sprite less opaque than this pass through. Sprites are named
    // shapes without pixel data here, so a sprite counts as opaque; the colour's alpha is
    // compared instead, which keeps fully transparent touch zones configurable.
    float alphaHitTestMinimumThreshold = 0;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    const std::string& activeSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }

    bool HitTest(const Vector2& screenPoint, const Rect& screenRect) const override;

  private:
    float fillAmount_ = 1;
};

}  // namespace sv
