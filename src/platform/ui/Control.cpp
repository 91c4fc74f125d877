/*
 * Turns pointer events and enabling or disabling into one visual state and shows it on a graphic.
 * The hooks change only the pressed and hovered flags, then call ApplyState, which asks state()
 * afresh and writes a tint or a replacement sprite. Any new code that changes a flag must call
 * ApplyState too, or the graphic keeps its old look.
 */
#include "platform/ui/Control.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiSystem.hpp"

namespace sv {

void Control::SetInteractable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    // Drops a press in progress, so unlocking the control under a held finger does not show it
    // pressed; the later release is then ignored.
    if (!v) pressed_ = false;
    ApplyState();
}

bool Control::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && GroupsAllowInteraction(object());
}

ControlState Control::state() const {
    // The order is the priority: a lock hides a press, and a press hides hovering.
    if (!IsInteractable()) return ControlState::Disabled;
    if (pressed_) return ControlState::Pressed;
    return hovered_ ? ControlState::Hovered : ControlState::Normal;
}

void Control::OnCreate() {
    EnsureRect(object());
    if (!targetGraphic) targetGraphic = Get<Graphic>();
}

void Control::OnEnabled() {
    ApplyState();
}

void Control::OnDisabled() {
    pressed_ = false;
    // Shown again under a still mouse, it must hear the pointer enter anew.
    if (hovered_) {
        hovered_ = false;
        if (Engine* e = Engine::TryCurrent())
            if (UiSystem* ui = e->FindSystem<UiSystem>(); ui && ui->hoveredObject() == &object())
                ui->ClearHover();
    }
    ApplyState();
}

void Control::OnPointerDown(PointerEvent& e) {
    if (!IsInteractable()) return;
    pressed_ = true;
    pressPointer_ = e.pointerId;
    ApplyState();
}

void Control::OnPointerUp(PointerEvent& e) {
    // Only the pointer that pressed last ends the press; the release of another finger changes
    // nothing.
    if (!pressed_ || e.pointerId != pressPointer_) return;
    pressed_ = false;
    ApplyState();
}

void Control::OnPointerEnter(PointerEvent&) {
    hovered_ = true;
    ApplyState();
}

void Control::OnPointerExit(PointerEvent&) {
    hovered_ = false;
    ApplyState();
}

void Control::ApplyState() {
    Graphic* g = targetGraphic.get();
    if (!g && (g = Get<Graphic>())) targetGraphic = g;  // the image may be added after the control
    if (!g) return;
    const ControlState s = state();
    auto* image = dynamic_cast<Image*>(g);
    switch (transition) {
        case Transition::None:
            g->stateTint = Color::White();
            break;
        case Transition::ColorTint: {
            Color c = s == ControlState::Pressed    ? colors.pressedColor
                      : s == ControlState::Disabled ? colors.disabledColor
                      : s == ControlState::Hovered  ? colors.hoverColor
                                                      : colors.normalColor;
            const float m = colors.colorMultiplier;
            // Alpha is multiplied as well: with a multiplier of 2, the default disabled alpha of
            // 0.5 becomes 1, and its 0.784 channels are cut from 1.568 to 1.
            g->stateTint = Color(math::Clamp01(c.r * m), math::Clamp01(c.g * m), math::Clamp01(c.b * m),
                                 math::Clamp01(c.a * m));
            break;
        }
        case Transition::SpriteSwap:
            if (image) {
                image->overrideSprite = s == ControlState::Pressed    ? spriteState.pressedSprite
                                        : s == ControlState::Disabled ? spriteState.disabledSprite
                                        : s == ControlState::Hovered  ? spriteState.hoverSprite
                                                                        : std::string();
            }
            break;
    }
}

void Button::OnPointerClick(PointerEvent&) {
    // Asked again at the click, since the control may have been locked after the press.
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace sv
