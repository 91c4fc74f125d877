/*
 * Works out the colour a graphic is drawn in and keeps an image's fill and touch test within their
 * rules.
 */
#include "platform/ui/Graphic.hpp"

#include <cmath>

namespace sv {

Color Graphic::drawColor() const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a};
}

UiRect& Graphic::rectTransform() const {
    return EnsureRect(object());
}

void Graphic::OnCreate() {
    EnsureRect(object());
}

void Image::SetFillAmount(float v) {
    if (std::isnan(v)) v = 0;
    fillAmount_ = math::Clamp01(v);
}

bool Image::HitTest(const Vector2&, const Rect&) const {
    if (alphaHitTestMinimumThreshold <= 0) return true;
    // The state tint counts: alpha 0.8 under a tint of 0.5 is 0.4.
    return drawColor().a >= alphaHitTestMinimumThreshold;
}

}  // namespace sv
