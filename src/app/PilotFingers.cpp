#include "app/PilotFingers.hpp"

#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiRect.hpp"

namespace app {

namespace {
enum Slot { kStick = 1, kLook = 2, kFire = 3 };

// The first of the named controls that is showing.
template <class T>
T* Shown(sv::Engine& e, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (sv::SceneObject* o = e.world.Find(n))
            if (auto* c = o->Get<T>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

sv::Rect ScreenRectOf(const sv::Component& c) {
    const auto* r = c.object().Get<sv::UiRect>();
    return r ? r->ScreenRect() : sv::Rect();
}
}  // namespace

void PilotFingers::LiftAll(sv::Engine& engine) {
    auto& keys = engine.System<sv::InputSystem>().scripted();
    for (int s : {kStick, kLook, kFire}) keys.TouchLift(s);
    padX_ = padY_ = 0;
}

void PilotFingers::Play(sv::Engine& engine, float moveX, float moveY, float lookX, float lookY, bool fire) {
    auto& keys = engine.System<sv::InputSystem>().scripted();
    // Moving: the thumb off the stick's middle by the deflection, a little past the rim at full.
    if (auto* stick = Shown<sv::TouchJoystick>(engine, {"StaticJoystick", "DynamicJoystick"});
        stick && (moveX != 0 || moveY != 0)) {
        const sv::Rect r = ScreenRectOf(*stick);
        // The floating stick lands where the thumb does: low in its area, clear of its edges.
        const sv::Vector2 centre = stick->mode == sv::JoystickMode::Static
                                       ? r.center()
                                       : sv::Vector2(r.x + r.width * 0.35f, r.y + r.height * 0.35f);
        const float reach = (stick->mode == sv::JoystickMode::Static ? r.width * 0.5f : 110.0f) * 1.1f;
        if (!keys.touchHeld(kStick))
            keys.TouchHold(kStick, centre);  // lands, then leans
        else
            keys.TouchHold(kStick, centre + sv::Vector2(moveX, moveY) * reach);
    } else {
        keys.TouchLift(kStick);
    }
    // Looking: a swipe on the pad, as many pixels as the pad turns into the wanted turn; near
    // the pad's edge the finger lifts and lands again in its middle.
    if (auto* pad = Shown<sv::TouchPad>(engine, {"StaticTrackPad", "DynamicTrackPad"}); pad) {
        const sv::Rect r = ScreenRectOf(*pad);
        const auto* canvas = pad->object().Get<sv::UiRect>()->canvas();
        const float k = canvas ? canvas->ScaleFactor() : 1.0f;
        const sv::Vector2 home(r.x + r.width * 0.5f, r.y + r.height * 0.7f);
        const float dt = engine.clock.RealFrameTime();
        const float per = pad->mode == sv::TouchPadMode::Static
                              ? k / pad->sensitivity
                              : k / (pad->sensitivity * pad->dynamicSpeed * (dt > 0 ? dt : 1.0f / 60));
        if (pad->mode == sv::TouchPadMode::Static) {
            padX_ += lookX * per;
            padY_ += lookY * per;
        } else {
            padX_ = lookX * per;
            padY_ = lookY * per;
        }
        const bool out = std::fabs(padX_) > r.width * 0.4f || std::fabs(padY_) > r.height * 0.25f;
        if (!keys.touchHeld(kLook) || out) {
            if (keys.touchHeld(kLook)) keys.TouchLift(kLook);
            padX_ = padY_ = 0;
        }
        if (!keys.touchHeld(kLook) && (lookX != 0 || lookY != 0 || out))
            keys.TouchHold(kLook, home);
        else if (keys.touchHeld(kLook))
            keys.TouchHold(kLook, home + sv::Vector2(padX_, padY_));
    }
    // Firing: a finger on the red button while it is shown.
    if (auto* button = Shown<sv::TouchButton>(engine, {"FireButton"}); button && fire)
        keys.TouchHold(kFire, ScreenRectOf(*button).center());
    else
        keys.TouchLift(kFire);
}

}  // namespace app
