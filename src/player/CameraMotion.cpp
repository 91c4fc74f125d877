/*
 * Works out how the first-person camera sways with strides, dips on landing, widens its view in a
 * kick and leans to a side. The two bobs only produce values for a caller to apply, while the kick
 * writes the camera's field of view and the lean writes the look controller's target rotation. The
 * stride bob and the kick need a successful Setup first, and the dip and the kick are routines
 * spread over many steps. Peek flags live in the shared GameManager: a click sets them, and
 * UpdateTilts reads them each time to shift the stored position.
 */
#include "player/CameraMotion.hpp"

#include <cmath>

#include "match/GameManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/render/Camera.hpp"
#include "player/UInput.hpp"

// ---- CurveControlledBob ----------------------------------------------------------------

bool CurveControlledBob::Setup(sv::Transform* camera, float bobBaseInterval) {
    // Cleared before the checks, so a failed second Setup also stops a bob that worked before.
    ready_ = false;
    // The interval is a divisor and the last key's time is the length of the cycle, so neither may
    // be 0. Written as !(x > 0), the tests turn away NaN too.
    if (!(bobBaseInterval > 0) || Bobcurve.length() == 0 || !(Bobcurve.keys().back().time > 0)) {
        sv::Log::Error(
            "CurveControlledBob: the stride interval and the curve's length must be above 0; no head bob");
        return false;
    }
    m_BobBaseInterval = bobBaseInterval;
    if (camera) m_OriginalCameraPosition = camera->localPosition();
    m_Time = Bobcurve.keys().back().time;
    ready_ = true;
    return true;
}

// Samples the curve before advancing, so the first call shows the cycle's start. Without a good
// Setup it returns the resting x and y.
sv::Vector3 CurveControlledBob::DoHeadBob(float speed) {
    if (!ready_) return {m_OriginalCameraPosition.x, m_OriginalCameraPosition.y, 0};
    const float x = m_OriginalCameraPosition.x + Bobcurve.Evaluate(m_CyclePositionX) * HorizontalBobRange;
    const float y = m_OriginalCameraPosition.y + Bobcurve.Evaluate(m_CyclePositionY) * VerticalBobRange;
    // Distance covered over the stride interval, in curve time. At 4 m/s, 0.02 s and an interval
    // of 4 the step is 0.02, so a curve 2 long repeats every 100 calls, or 8 m.
    const float step = sv::Time().FrameTime() * speed / m_BobBaseInterval;
    m_CyclePositionX += step;
    m_CyclePositionY += step * VerticaltoHorizontalRatio;
    // Subtracting keeps the overshoot, so the motion does not jerk at the wrap: with a length of
    // 2, 2.01 becomes 0.01. One subtraction is enough while a step is shorter than the curve.
    if (m_CyclePositionX > m_Time) m_CyclePositionX -= m_Time;
    if (m_CyclePositionY > m_Time) m_CyclePositionY -= m_Time;
    return {x, y, 0};
}

// ---- LerpControlledBob -----------------------------------------------------------------

sv::Routine LerpControlledBob::DoBobCycle() {
    // The duration divides below; without one there is no dip and the offset is left at 0.
    if (!(BobDuration > 0)) {
        m_Offset = 0;
        co_return;
    }
    float t = 0;
    while (t < BobDuration) {
        m_Offset = sv::math::Lerp(0.0f, BobAmount, t / BobDuration);
        t += sv::Time().FrameTime();
        co_await sv::FixedStep{};
    }
    t = 0;
    while (t < BobDuration) {
        m_Offset = sv::math::Lerp(BobAmount, 0.0f, t / BobDuration);
        t += sv::Time().FrameTime();
        co_await sv::FixedStep{};
    }
    // The loop stops a step short of the end, so the last small offset is removed here.
    m_Offset = 0;
}

// ---- FOVKick ---------------------------------------------------------------------------

bool FOVKick::Setup(sv::Camera* camera) {
    if (!camera) {
        sv::Log::Error("FOVKick camera is null, please supply the camera to the constructor");
        return false;
    }
    if (IncreaseCurve.length() == 0) {
        sv::Log::Error("FOVKick Increase curve is null, please define the curve for the field of view kicks");
        return false;
    }
    // Both times and FOVIncrease are used as divisors. A negative FOVIncrease passes and makes the
    // kick narrow the view.
    if (!(TimeToIncrease > 0) || !(TimeToDecrease > 0) || FOVIncrease == 0) {
        sv::Log::Error("FOVKick: the kick's times and size must not be 0; no field-of-view kick");
        return false;
    }
    Camera = camera;
    // Taken as the resting view, so call Setup while no kick is under way.
    originalFov = camera->fieldOfView;
    return true;
}

void FOVKick::ChangeCamera(sv::Camera* camera) {
    Camera = camera;
}

float FOVKick::Elapsed() const {
    const sv::Camera* cam = Camera.get();
    return cam && FOVIncrease != 0 ? std::fabs((cam->fieldOfView - originalFov) / FOVIncrease) : 0.0f;
}

sv::Routine FOVKick::FOVKickUp() {
    float t = Elapsed();  // an interrupted kick goes on from where it is
    while (t < TimeToIncrease) {
        // Looked up again after every wait, as the camera may be destroyed or swapped between
        // frames.
        sv::Camera* cam = Camera.get();
        if (!cam) co_return;
        cam->fieldOfView = originalFov + IncreaseCurve.Evaluate(t / TimeToIncrease) * FOVIncrease;
        t += sv::Time().FrameTime();
        co_await sv::EndOfFrame{};
    }
}

sv::Routine FOVKick::FOVKickDown() {
    float t = Elapsed();
    // Plays the same curve backwards as t falls to 0.
    while (t > 0) {
        sv::Camera* cam = Camera.get();
        if (!cam) co_return;
        cam->fieldOfView = originalFov + IncreaseCurve.Evaluate(t / TimeToDecrease) * FOVIncrease;
        t -= sv::Time().FrameTime();
        co_await sv::EndOfFrame{};
    }
    // The last pass is still above 0, so the exact resting view is written at the end.
    if (sv::Camera* cam = Camera.get()) cam->fieldOfView = originalFov;
}

// ---- FPTilts ---------------------------------------------------------------------------

void FPTilts::Init(sv::FirstPersonController* look, sv::Transform* cam, const sv::Vector3& originalPosition) {
    mouseLook = look;
    camera = cam;
    originalCameraPosition = originalPosition;
    position_ = originalPosition;
}

// The look's target without its roll: the pitch stays where the player put it.
sv::Quaternion FPTilts::Level() const {
    const sv::FirstPersonController* look = mouseLook.get();
    return look ? sv::math::Euler(look->pitch(), 0, 0) : sv::math::kIdentity;
}

// Works on the quaternion's z and not on degrees: for a pure roll z is the sine of half the angle,
// so 0.1 is about 11.5 degrees. One call moves it by at most maxDelta times the frame time.
void FPTilts::Roll(float toward) {
    sv::FirstPersonController* look = mouseLook.get();
    if (!look) return;
    sv::Quaternion q = look->CameraTargetRotation();
    q.z = sv::math::MoveTowards(q.z, toward, maxDelta * sv::Time().FrameTime());
    look->SetCameraTargetRotation(q);  // normalised there
}

// Each side is a toggle that cancels the other: left then left ends the peek, left then right
// leaves only right set. Levelling first keeps the old side's roll out of the new one.
void FPTilts::Peek(bool left) {
    sv::FirstPersonController* look = mouseLook.get();
    if (look) look->SetCameraTargetRotation(Level());
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // References, so one body serves both sides and the writes land in the GameManager.
    bool& otherDown = left ? gm->peekRightBtnDown : gm->peekLeftBtnDown;
    bool& otherShould = left ? gm->shouldPeekRight : gm->shouldPeekLeft;
    bool& down = left ? gm->peekLeftBtnDown : gm->peekRightBtnDown;
    bool& should = left ? gm->shouldPeekLeft : gm->shouldPeekRight;
    otherDown = otherShould = false;
    if (down) {  // the same side again: the peek ends
        if (look) look->SetCameraTargetRotation(Level());
        down = should = false;
    } else {
        Roll(left ? angle : -angle);
        down = should = true;
    }
}

void FPTilts::LeftPeekClicked() {
    Peek(true);
}

void FPTilts::RightPeekClicked() {
    Peek(false);
}

void FPTilts::UpdateTilts() {
    const float dt = sv::Time().FrameTime();
    sv::FirstPersonController* look = mouseLook.get();
    if (UInput::GetButtonDown("TiltRight")) Roll(-angle);
    if (UInput::GetButtonUp("TiltRight") && look) look->SetCameraTargetRotation(Level());
    if (UInput::GetButtonDown("TiltLeft")) Roll(angle);
    if (UInput::GetButtonUp("TiltLeft") && look) look->SetCameraTargetRotation(Level());
    const GameManager* gm = GameManager::instance.get();
    const bool peekRight = gm && gm->shouldPeekRight;
    const bool peekLeft = gm && gm->shouldPeekLeft;
    const bool tiltRight = UInput::GetButton("TiltRight");
    const bool tiltLeft = UInput::GetButton("TiltLeft");
    // The unclamped lerps below need a share of at most 1: with smooth at 10, a 0.15 s frame would
    // give 1.5 and overshoot the target.
    const float k = sv::math::Clamp01(smooth * dt);
    if (tiltRight || peekRight)
        position_.x = sv::math::LerpUnclamped(position_.x, originalCameraPosition.x + outputRange, k);
    if (tiltLeft || peekLeft)
        position_.x = sv::math::LerpUnclamped(position_.x, originalCameraPosition.x - outputRange, k);
    // A peek without its tilt button held is pulled back as well: it settles about halfway out.
    const bool held = (tiltRight || tiltLeft) && (peekRight || peekLeft);
    // Also returns the camera to rest once nothing is active. A tilt button without a peek does
    // not count as held, so it is pulled back too.
    if (!held) position_ = sv::math::Slerp(position_, originalCameraPosition, smooth * dt);
}
