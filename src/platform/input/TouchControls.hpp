#pragma once
// The touch-control kit: joysticks, track pads and buttons on the canvas, each feeding named
// axes or buttons of the input layer. A control takes the first finger that presses it and
// follows that finger until it lifts, whatever else touches the screen meanwhile. Its touch
// area is its own rectangle, which needs a graphic that takes touches (a transparent image
// serves).
#include <string>

#include "platform/core/Object.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Pointer.hpp"
#include "platform/ui/UiEvent.hpp"

namespace sv {

class InputSystem;

class TouchControl : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IDragHandler {
  public:
    // A finger is on the control.
    bool isTouched() const { return finger_ != kNoFinger; }
    int finger() const { return finger_; }

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPointerDown(PointerEvent& e) final;
    void OnPointerUp(PointerEvent& e) final;
    void OnDrag(PointerEvent& e) final;
    bool UsesDragThreshold() const final { return false; }

    // Engine side: publishes this frame's values, after the frame's touches were handled.
    virtual void Commit(InputSystem& in) = 0;
    uint32_t sourceId() const { return handleIndex(); }

  protected:
    // Whether a finger landing here takes the control.
    virtual bool Accepts(const PointerEvent& e) const { return true; }
    virtual void OnPress(const PointerEvent& e) {}
    virtual void OnMove(const PointerEvent& e) {}
    virtual void OnRelease(const PointerEvent& e) {}
    // Lets go without a finger lifting (the control was hidden).
    virtual void OnReset() {}
    // Pixels per canvas unit where this control lies.
    float PixelsPerUnit() const;

  private:
    static constexpr int kNoFinger = -2000;
    int finger_ = kNoFinger;
};

enum class JoystickMode {
    Static,  // fixed in place; only touches on its base move it
    Dynamic  // appears where a finger lands in its area and returns to rest when let go
};

class TouchJoystick : public TouchControl {
  public:
    JoystickMode mode = JoystickMode::Static;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    // The ring (this object when not set) and the knob, a child of the ring anchored at its
    // centre.
    Ref<UiRect> baseRect;
    Ref<UiRect> handleRect;
    // Canvas units from the centre to full deflection; half the ring's width when 0.
    float radius = 0;
    // Deflections below this share read 0; the rest is rescaled to start from 0.
    float deadZone = 0.05f;
    // Dynamic: the ring is hidden while no finger holds it (when it is not this object).
    bool hideWhenReleased = false;

    // -1..1 on each axis, within the unit circle.
    Vector2 value() const { return value_; }

    void OnStart() override;
    void Commit(InputSystem& in) override;

  protected:
    bool Accepts(const PointerEvent& e) const override;
    void OnPress(const PointerEvent& e) override;
    void OnMove(const PointerEvent& e) override;
    void OnRelease(const PointerEvent& e) override;
    void OnReset() override;

  private:
    UiRect* Base() const;
    void Follow(const Vector2& screen);
    void Rest();

    Vector2 value_{0};
    Vector2 restPosition_{0};
    bool resting_ = true;
};

enum class TouchPadMode {
    Static,  // the finger's movement: still finger, no output
    Dynamic  // the finger's offset from where it landed keeps turning while held
};

class TouchPad : public TouchControl {
  public:
    TouchPadMode mode = TouchPadMode::Static;
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    // Axis units per canvas unit the finger moves (static), or per canvas unit of offset per
    // dynamicSpeed-th of a second (dynamic).
    float sensitivity = 0.1f;
    // Dynamic: offset (canvas units) beyond which the output stops growing, and how much of
    // the offset is turned per second.
    float dynamicRadius = 120;
    float dynamicSpeed = 5;

    // This frame's output.
    Vector2 value() const { return value_; }

    void Commit(InputSystem& in) override;

  protected:
    void OnPress(const PointerEvent& e) override;
    void OnMove(const PointerEvent& e) override;
    void OnReset() override;

  private:
    Vector2 value_{0};
    Vector2 moved_{0};  // pixels since the last commit
    Vector2 pressAt_{0}, now_{0};
};

class TouchButton : public TouchControl {
  public:
    std::string buttonName = "Fire";
    // Multiplied into the control's graphic while pressed.
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    UiEvent<> onPressed;
    UiEvent<> onReleased;

    // Held this frame (a tap shorter than a frame still counts for one frame).
    bool pressed() const { return published_; }

    void Commit(InputSystem& in) override;

  protected:
    void OnPress(const PointerEvent& e) override;
    void OnRelease(const PointerEvent& e) override;
    void OnReset() override;

  private:
    void Tint(bool on);
    bool tappedSinceCommit_ = false;
    bool published_ = false;
};

}  // namespace sv
