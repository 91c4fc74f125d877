/*
 * Turns fingers on canvas controls into named axes and buttons. The base class ties a control to
 * one finger and passes on only that finger's press, moves and release; the joystick, pad and
 * button keep their own state from these. Commit then publishes that state to the input layer
 * under the control's source id. Controls register when enabled; when disabled they reset and
 * withdraw what they published.
 */
#include "platform/input/TouchControls.hpp"

#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Canvas.hpp"

namespace sv {

// ---- TouchControl -----------------------------------------------------------------------

void TouchControl::OnCreate() {
    EnsureRect(object());
}

void TouchControl::OnEnabled() {
    Input().RegisterControl(*this);
}

void TouchControl::OnDisabled() {
    // A hidden control lets go at once, so nothing stays held behind it.
    finger_ = kNoFinger;
    // OnReset stands in for OnRelease here, so a button hidden while pressed loses its tint
    // without raising onReleased.
    OnReset();
    if (auto* in = Engine::Current().FindSystem<InputSystem>()) {
        in->Withdraw(sourceId());
        in->UnregisterControl(*this);
    }
}

void TouchControl::OnPointerDown(PointerEvent& e) {
    if (isTouched() || !Accepts(e)) return;  // a second finger does not take it over
    finger_ = e.pointerId;
    OnPress(e);
}

void TouchControl::OnDrag(PointerEvent& e) {
    if (e.pointerId == finger_) OnMove(e);
}

// The finger is forgotten before OnRelease runs, so isTouched() is already false inside it.
void TouchControl::OnPointerUp(PointerEvent& e) {
    if (e.pointerId != finger_) return;
    finger_ = kNoFinger;
    OnRelease(e);
}

// Falls back to 1 when there is no rectangle or canvas, which also keeps callers that divide by it
// from needing a check.
float TouchControl::PixelsPerUnit() const {
    const auto* rt = Get<UiRect>();
    const Canvas* c = rt ? rt->canvas() : nullptr;
    return c ? c->ScaleFactor() : 1.0f;
}

// ---- TouchJoystick ----------------------------------------------------------------------

UiRect* TouchJoystick::Base() const {
    if (UiRect* b = baseRect.get()) return b;
    return Get<UiRect>();
}

// A dynamic stick takes a press anywhere in its touch area, since the ring will move there; a
// static one only on its base.
bool TouchJoystick::Accepts(const PointerEvent& e) const {
    if (mode == JoystickMode::Dynamic) return true;
    const UiRect* b = Base();
    return !b || b->ContainsScreenPoint(e.position);
}

void TouchJoystick::OnStart() {
    if (mode == JoystickMode::Dynamic && hideWhenReleased) {
        UiRect* b = Base();
        // skip
        if (b && &b->object() != &object()) b->object().SetActive(false);
    }
}

// Works out knob position and value from a screen point. With a radius of 100 units, scale 1 and 2
// pixels per unit, a finger 100 pixels right of centre is at 0.5: the knob goes to 50 units, and a
// dead zone of 0.05 makes the value (0.5 - 0.05) / 0.95, about 0.47.
void TouchJoystick::Follow(const Vector2& screen) {
    UiRect* b = Base();
    if (!b) return;
    const UiRect::Frame f = b->ComputeFrame();
    const float k = PixelsPerUnit();
    const float units = radius > 0 ? radius : b->rect().width * 0.5f;
    const float radiusPx = units * std::fabs(f.scale.x) * k;
    // A ring with no size or zero scale would make the division below meaningless, so knob and
    // value stay as they are.
    if (radiusPx <= 0) return;
    const Vector2 centre = f.canvasRect().center() * k;
    Vector2 offset = (screen - centre) / radiusPx;
    const float len = glm::length(offset);
    if (len > 1) offset /= len;
    if (UiRect* h = handleRect.get()) h->SetAnchoredPosition(offset * units);
    const float m = std::fmin(len, 1.0f);
    // The first test also covers a dead zone of 1, where the divisor 1 - deadZone would be 0; the
    // second guards the division by m if the dead zone is negative.
    if (m <= deadZone || m == 0)
        value_ = Vector2(0);
    else
        value_ = offset / m * ((m - deadZone) / (1 - deadZone));
}

void TouchJoystick::OnPress(const PointerEvent& e) {
    UiRect* b = Base();
    if (mode == JoystickMode::Dynamic && b && &b->object() != &object()) {
        // Saved only when leaving rest, so the place to return to is never overwritten by one the
        // ring was moved to.
        if (resting_) restPosition_ = b->anchoredPosition();
        resting_ = false;
        b->object().SetActive(true);
        // Centre the ring under the finger.
        const Transform* parent = b->transform().parent();
        const Vector2 parentScale = parent ? FrameOf(*parent).scale : Vector2(1);
        const float k = PixelsPerUnit();
        const Vector2 centre = b->CanvasRect().center() * k;
        // The pixel distance is converted to the parent's units: 40 pixels at 2 pixels per unit
        // and parent scale 1 shifts the ring by 20. A zero scale cannot be divided by, so the ring
        // then stays put.
        if (parentScale.x != 0 && parentScale.y != 0)
            b->SetAnchoredPosition(b->anchoredPosition() + (e.position - centre) / (parentScale * k));
    }
    Follow(e.position);
}

void TouchJoystick::OnMove(const PointerEvent& e) {
    Follow(e.position);
}

void TouchJoystick::OnRelease(const PointerEvent&) {
    Rest();
}

void TouchJoystick::OnReset() {
    Rest();
}

void TouchJoystick::Rest() {
    value_ = Vector2(0);
    if (UiRect* h = handleRect.get()) h->SetAnchoredPosition(Vector2(0));
    UiRect* b = Base();
    if (mode == JoystickMode::Dynamic && b && &b->object() != &object()) {
        // A reset can come before any press, when restPosition_ has not been saved yet; moving the
        // ring then would send it to the origin.
        if (!resting_) b->SetAnchoredPosition(restPosition_);
        resting_ = true;
        if (hideWhenReleased) b->object().SetActive(false);
    }
}

void TouchJoystick::Commit(InputSystem& in) {
    in.PublishAxis(sourceId(), horizontalAxis, value_.x);
    in.PublishAxis(sourceId(), verticalAxis, value_.y);
}

// ---- TouchPad ---------------------------------------------------------------------------

void TouchPad::OnPress(const PointerEvent& e) {
    pressAt_ = now_ = e.position;
    moved_ = Vector2(0);
}

void TouchPad::OnMove(const PointerEvent& e) {
    // Several moves may arrive between two commits, so they are summed. A lift does not clear the
    // sum, and the last movement still goes out in static mode.
    moved_ += e.delta;
    now_ = e.position;
}

void TouchPad::OnReset() {
    moved_ = Vector2(0);
    value_ = Vector2(0);
}

void TouchPad::Commit(InputSystem& in) {
    const float k = PixelsPerUnit();
    if (mode == TouchPadMode::Static) {
        // A move of 20 pixels at 2 pixels per unit and sensitivity 0.1 gives 1.
        value_ = moved_ / k * sensitivity;
    } else if (isTouched()) {
        Vector2 offset = (now_ - pressAt_) / k;
        const float len = glm::length(offset);
        // Shortens the offset but keeps its direction: 240 units with a radius of 120 is halved. A
        // radius of 0 or less means no limit.
        if (dynamicRadius > 0 && len > dynamicRadius) offset *= dynamicRadius / len;
        // Scaling by frame time keeps the turn per second the same at any frame rate: 60 units at
        // 0.1 and speed 5 over 0.02 s gives 0.6.
        value_ = offset * sensitivity * dynamicSpeed * Engine::Current().clock.RealFrameTime();
    } else {
        value_ = Vector2(0);
    }
    // Cleared in both modes, so movement is published once and none is left over if the mode
    // changes.
    moved_ = Vector2(0);
    in.PublishAxis(sourceId(), horizontalAxis, value_.x);
    in.PublishAxis(sourceId(), verticalAxis, value_.y);
}

// ---- TouchButton ------------------------------------------------------------------------

void TouchButton::Tint(bool on) {
    if (auto* g = Get<Graphic>()) g->stateTint = on ? pressedTint : Color::White();
}

void TouchButton::OnPress(const PointerEvent&) {
    // Remembers the press until the next Commit, which would otherwise miss a finger that landed
    // and lifted in between.
    tappedSinceCommit_ = true;
    Tint(true);
    onPressed.Invoke();
}

void TouchButton::OnRelease(const PointerEvent&) {
    Tint(false);
    onReleased.Invoke();
}

void TouchButton::OnReset() {
    tappedSinceCommit_ = false;
    published_ = false;
    Tint(false);
}

void TouchButton::Commit(InputSystem& in) {
    // Down and up before one Commit publishes true once; the next Commit finds the flag cleared
    // and publishes false.
    published_ = isTouched() || tappedSinceCommit_;
    tappedSinceCommit_ = false;
    in.PublishButton(sourceId(), buttonName, published_);
}

}  // namespace sv
