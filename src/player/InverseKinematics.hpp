#pragma once
// Foot and head placement for an animated body: each foot is put on the ground found by a ray
// straight down from its pivot, and the head turns toward a target. Owned by the component
// that drives the animator, called from its inverse-kinematics pass.
#include "platform/core/Object.hpp"

namespace sv {
class Animator;
}

class InverseKinematics {
  public:
    virtual ~InverseKinematics() = default;

    sv::Ref<sv::Transform> leftFootPivot, rightFootPivot;  // ray origins
    float offsetY = 0;                                     // the sole's lift above the ground
    sv::Ref<sv::Transform> lookTarget;
    float upperBodyIKWeight = 1, bodyIKWeight = 0.2f, headIKWeight = 1, eyesIKWeight = 0, clampWeight = 0.5f;
    bool active = true, footIKActive = true, headIKActive = true;
    sv::Ref<sv::Animator> animator;
    float leftFootWeight = 0, rightFootWeight = 0;
    sv::Ref<sv::Transform> leftFoot, rightFoot;
    uint32_t ignoreLayer = ~0u;

    bool Active() const { return active; }
    bool FootIKActive() const { return footIKActive; }
    bool HeadIKActive() const { return headIKActive; }
    sv::Transform* LookTarget() const { return lookTarget.get(); }
    void SetActive(bool v) { active = v; }
    void SetFootIKActive(bool v) { footIKActive = v; }
    void SetHeadIKActive(bool v) { headIKActive = v; }
    void UpdateTarget(sv::Transform* t) { lookTarget = t; }

    void Init(sv::Animator& animator);
    virtual void FootIK();
    virtual void HeadIK();

  private:
    void PlaceFoot(int goal, sv::Transform* foot, sv::Transform* pivot, float weight);
};
