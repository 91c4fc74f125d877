#pragma once
// Aim assist: when the crosshair crosses an enemy's aim box, the view is pulled toward that
// enemy for a moment and the box is hidden so that shots reach the body parts behind it; the
// box comes back once the crosshair has rested half a second on anything but a body part.
// It also holds the view-aligned aim point that the launcher and the grenade aim with.
#include "platform/core/Object.hpp"

namespace sv {
class FirstPersonController;
}

class LookAtScript : public sv::Component {
  public:
    static inline sv::Ref<LookAtScript> instance;

    bool isAimAssistOn = true;
    sv::Ref<sv::SceneObject> lockOnTarget;
    // The view-aligned aim point: ray origin and direction. Its own object when unset.
    sv::Ref<sv::Transform> attackPoint;
    sv::Ref<sv::SceneObject> Cards;  // the aim box hidden now
    bool check = false;
    float time = 0.5f;
    // How long and how hard the pull turns the view.
    float pullSeconds = 0.2f;
    float smoothing = 5.0f;

    // The body's turn that faces lockOnTarget about the body's up only (yaw), in qCharacter;
    // the poses it started from are kept in the two original rotations.
    sv::Quaternion qCharacter = sv::math::kIdentity;
    sv::Quaternion originalCharacterRotation = sv::math::kIdentity,
                   originalCameraRotation = sv::math::kIdentity;
    void CalculateAngle();

    void OnCreate() override;
    void OnDestroyed() override;
    void OnFrame() override;

  private:
    void Pull(float dt);
    sv::Ref<sv::FirstPersonController> controller_;
    float lockTimer_ = 0;
};
