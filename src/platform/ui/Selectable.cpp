/*
 * Tracks whether a control is pressed or hovered and shows the resulting state on its graphic.
 * Pointer events and enabling or disabling change the flags, then ApplyState asks state() and
 * writes a tint or a replacement sprite. The state is worked out afresh from the flags and
 * IsInteractable, so there is no stored state to keep in step.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiSystem.hpp"

namespace sv {

void Selectable::SetInteractable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    // Otherwise the control would show as pressed when it is made interactable again. The hover
    // flag stays, since the pointer may still be there.
    if (!v) pressed_ = false;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && GroupsAllowInteraction(object());
}

SelectionState Selectable::state() const {
    // The order sets the priority: disabled hides a press, and a press hides the hover.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    return hovered_ ? SelectionState::Hovered : SelectionState::Normal;
}

void Selectable::OnCreate() {
    EnsureRect(object());
    if (!targetGraphic) targetGraphic = Get<Graphic>();
}

void Selectable::OnEnabled() {
    ApplyState();
}

void Selectable::OnDisabled() {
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

void Selectable::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    pressed_ = true;
    pressPointer_ = e.pointerId;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // With several fingers down, only the one that made the latest accepted press can release it.
    if (!pressed_ || e.pointerId != pressPointer_) return;
    pressed_ = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Recorded even while not interactable, so the hover can show once the control is usable
    // again.
    hovered_ = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyState();
}

void Selectable::ApplyState() {
    Graphic* g = targetGraphic.get();
    // The lookup is repeated at each state change until a graphic is found, then kept.
    if (!g && (g = Get<Graphic>())) targetGraphic = g;  // the image may be added after the control
    if (!g) return;
    const SelectionState s = state();
    auto* image = dynamic_cast<Image*>(g);
    switch (transition) {
        case Transition::None:
            g->stateTint = Color::White();
            break;
        case Transition::ColorTint: {
            Color c = s == SelectionState::Pressed    ? colors.pressedColor
                      : s == SelectionState::Disabled ? colors.disabledColor
                      : s == SelectionState::Hovered  ? colors.hoverColor
                                                      : colors.normalColor;
            const float m = colors.colorMultiplier;
            // The multiplier acts on alpha too, and the clamp limits brightening: 0.6 times 2
            // gives 1, not 1.2.
            g->stateTint = Color(math::Clamp01(c.r * m), math::Clamp01(c.g * m), math::Clamp01(c.b * m),
                                 math::Clamp01(c.a * m));
            break;
        }
        case Transition::SpriteSwap:
            // A target graphic that is not an Image has no sprite to swap and stays as it is.
            if (image) {
                image->overrideSprite = s == SelectionState::Pressed    ? spriteState.pressedSprite
                                        : s == SelectionState::Disabled ? spriteState.disabledSprite
                                        : s == SelectionState::Hovered  ? spriteState.hoverSprite
                                                                        : std::string();
            }
            break;
    }
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace sv
