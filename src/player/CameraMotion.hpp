#pragma once
// The small motion pieces of the first-person view: a walking head bob from a curve, a dip on
// landing, a field-of-view kick when running starts and stops, and the lean (peek) left and
// right. Plain objects owned and driven by the player's motion component (PlayerMotion).
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/math/Curve.hpp"

namespace sv {
class Camera;
class FirstPersonController;
}  // namespace sv

// One cycle of the curve moves the camera across and up and down; the vertical cycle runs
// VerticaltoHorizontalRatio times as fast.
class CurveControlledBob {
  public:
    float HorizontalBobRange = 0.33f;
    float VerticalBobRange = 0.33f;
    sv::Curve Bobcurve{{{0, 0}, {0.5f, 1}, {1, 0}, {1.5f, -1}, {2, 0}}};
    float VerticaltoHorizontalRatio = 1;
    float m_CyclePositionX = 0, m_CyclePositionY = 0;
    float m_BobBaseInterval = 0;
    sv::Vector3 m_OriginalCameraPosition{0};
    float m_Time = 0;

    // False (and no bob) for an interval of 0 or less, or a curve without length: the cycle
    // would divide by zero.
    bool Setup(sv::Transform* camera, float bobBaseInterval);
    // The camera's bobbed local position (z is 0), taken before the cycle advances.
    sv::Vector3 DoHeadBob(float speed);
    bool ready() const { return ready_; }

  private:
    bool ready_ = false;
};

// The landing dip: the offset goes down to BobAmount and back over twice BobDuration.
class LerpControlledBob {
  public:
    float BobDuration = 0.15f;
    float BobAmount = 0.1f;
    float m_Offset = 0;

    float Offset() const { return m_Offset; }
    // Waits physics steps; a duration of 0 or less gives no dip.
    sv::Routine DoBobCycle();
};

// Widens the view while running: up along the curve over TimeToIncrease, back down over
// TimeToDecrease; each starts from where the field of view is now.
class FOVKick {
  public:
    sv::Ref<sv::Camera> Camera;
    float originalFov = 60;
    float FOVIncrease = 3;
    float TimeToIncrease = 1;
    float TimeToDecrease = 1;
    sv::Curve IncreaseCurve = sv::Curve::EaseInOut(0, 0, 1, 1);

    // False, with the error logged, for a missing camera, a curve without keys, or times of 0
    // or less (the kick divides by them).
    bool Setup(sv::Camera* camera);
    void ChangeCamera(sv::Camera* camera);
    sv::Routine FOVKickUp();
    sv::Routine FOVKickDown();

  private:
    float Elapsed() const;
};

// Leaning out: the peek commands roll the look and shift the camera sideways until the same
// command comes again; the tilt buttons lean while held.
class FPTilts {
  public:
    float angle = 0.08f;       // roll target, as the look quaternion's z
    float maxDelta = 10;       // roll step per second
    float outputRange = 0.4f;  // sideways camera offset when peeking, m
    float smooth = 6;          // easing per second
    sv::Ref<sv::FirstPersonController> mouseLook;
    sv::Ref<sv::Transform> camera;
    sv::Vector3 originalCameraPosition{0};

    float Smooth() const { return smooth; }
    void Smooth(float v) { smooth = v; }
    float Angle() const { return angle; }
    void Angle(float v) { angle = v; }
    float OutputRange() const { return outputRange; }
    void OutputRange(float v) { outputRange = v; }
    float MaxDelta() const { return maxDelta; }
    void MaxDelta(float v) { maxDelta = v; }

    void Init(sv::FirstPersonController* look, sv::Transform* cam, const sv::Vector3& originalPosition);
    void LeftPeekClicked();
    void RightPeekClicked();
    void UpdateTilts();
    // Where the lean has taken the camera, relative to its original place.
    sv::Vector3 Offset() const { return position_ - originalCameraPosition; }

  private:
    void Peek(bool left);
    sv::Quaternion Level() const;
    void Roll(float toward);
    sv::Vector3 position_{0};
};
