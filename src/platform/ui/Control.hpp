#pragma once
// Controls the player presses: the shared base (interactable flag, visual states) and the
// button.
#include <string>

#include "platform/core/Object.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Pointer.hpp"
#include "platform/ui/UiEvent.hpp"

namespace sv {

enum class ControlState { Normal, Hovered, Pressed, Disabled };

enum class Transition { None, ColorTint, SpriteSwap };

struct StateColors {
    Color normalColor = Color::White();
    Color hoverColor{0.9f, 0.9f, 0.9f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;
};

// Sprites shown on the target image in each state; an empty name keeps the image's own.
struct StateSprites {
    std::string hoverSprite;
    std::string pressedSprite;
    std::string disabledSprite;
};

class Control : public Component, public PointerListener {
  public:
    uint8_t PointerKinds() const override { return PointerKind::Down | PointerKind::Up | PointerKind::Hover; }
    Transition transition = Transition::ColorTint;
    StateColors colors;
    StateSprites spriteState;
    // The graphic that shows the state; the graphic on the same object when not set.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Interactable, active and not locked by a canvas group above.
    bool IsInteractable() const;
    ControlState state() const;
    bool pressed() const { return pressed_; }
    // The mouse pointer is over the control.
    bool hovered() const { return hovered_; }

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    void OnPointerEnter(PointerEvent& e) override;
    void OnPointerExit(PointerEvent& e) override;

    // Shows the current state on the target graphic.
    void ApplyState();

  private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    int pressPointer_ = 0;
};

class Button : public Control {
  public:
    uint8_t PointerKinds() const override { return Control::PointerKinds() | PointerKind::Click; }
    UiEvent<> onClick;

    void OnPointerClick(PointerEvent& e) override;
};

}  // namespace sv
