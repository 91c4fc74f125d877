/*
 * Sizes canvases from the safe area: ScaleFactor gives screen units per canvas unit, and size()
 * divides by it. Canvases also mark whether they are roots and stay registered with the UI system
 * while enabled.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiSystem.hpp"

namespace sv {

float Canvas::ScaleFactor() const {
    // Zero, negative, infinite and NaN values all fall back to 1.
    const float user = userScale > 0 && std::isfinite(userScale) ? userScale : 1.0f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return (scaleFactor > 0 ? scaleFactor : 1.0f) * user;
    const Vector2 screen = screenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return user;
    // The smaller ratio lets the whole reference fit: 1920x1080 over 800x600 gives 2.4 and 1.8, so
    // 1.8.
    if (scaleMode == CanvasScaleMode::FitReference)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y) * user;
    // Blending logarithms balances opposite ratios: 2 and 0.5 at a match of 0.5 give 1, where a
    // plain average gives 1.25.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(math::LerpUnclamped(logW, logH, math::Clamp01(matchWidthOrHeight))) * user;
}

Vector2 Canvas::screenSize() const {
    return Ui().safeArea().size();
}

Vector2 Canvas::screenOrigin() const {
    return Ui().safeArea().min();
}

Vector2 Canvas::size() const {
    return screenSize() / ScaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->object().Get<Canvas>()) return false;
    return true;
}

UiRect& Canvas::rectTransform() const {
    return EnsureRect(object());
}

void Canvas::OnCreate() {
    UiRect& rt = rectTransform();
    rt.canvasRoot_ = isRootCanvas();
    object().SetLayer(5);
}

void Canvas::OnEnabled() {
    // Worked out again, as the parents may have changed since OnCreate.
    rectTransform().canvasRoot_ = isRootCanvas();
    Ui().RegisterCanvas(*this);
}

void Canvas::OnDisabled() {
    if (auto* ui = Engine::Current().FindSystem<UiSystem>()) ui->UnregisterCanvas(*this);
}

void RectMask::OnCreate() {
    EnsureRect(object());
}

bool GroupsAllowInteraction(const SceneObject& obj) {
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        const auto* g = t->object().Get<UiGroup>();
        if (!g || !g->enabled()) continue;
        // Tested before ignoreParentGroups, so a group that blocks interaction does so even when
        // it ignores its parents.
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) return true;
    }
    return true;
}

}  // namespace sv
