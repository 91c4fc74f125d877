#pragma once
// The weapon's visible motion in hand: keyed curves per clip (take-up, idle, walk, run, fire,
// reload, sight, put-away) that move the weapon's parts about its pivot, chosen each frame
// from the weapon's animator (state, normalised time, "Movement", "Sight") and the inventory's
// weapon change. The parts are the weapon object's children that carry the model (the sights
// rig and the model); the weapon object itself is left to the sway, and the aim point to the
// view, so a new model under those children moves the same way.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/math/Curve.hpp"

namespace sv {
class Animator;
class FirstPersonController;
}  // namespace sv
class PlayerInventory;

// One clip: offsets over normalised time 0..1, position in metres and rotation in degrees
// (Euler x pitch, y yaw, z roll), each a keyed curve; a missing curve is zero.
struct WeaponPoseClip {
    sv::Curve px, py, pz, rx, ry, rz;
    float seconds = 1;  // length of one pass of the looping clips (idle, walk, run)

    sv::Vector3 Position(float t) const;
    sv::Vector3 Rotation(float t) const;
};

// The clips of a weapon by name: "TakeUp", "Idle", "Walk", "Run", "Fire", "Reload", "Sight",
// "PutAway".
using WeaponClipSet = std::map<std::string, WeaponPoseClip>;
using WeaponClipSetPtr = std::shared_ptr<const WeaponClipSet>;

class WeaponPose : public sv::Component {
  public:
    WeaponClipSetPtr clips;
    // The parts moved, with their rest poses (taken at creation when empty).
    std::vector<sv::Ref<sv::Transform>> parts;
    float sightBlendSpeed = 8;  // how fast the sight pose comes and goes, per second
    float moveBlendSpeed = 6;   // how fast idle, walk and run hand over to each other

    // This frame's offset of the parts (for tests and the benchmark).
    const sv::Vector3& offsetPosition() const { return offsetPos_; }
    const sv::Vector3& offsetRotation() const { return offsetRot_; }
    const std::string& actionClip() const { return action_; }

    void OnCreate() override;
    void OnEnabled() override;
    void OnLateFrame() override;

  private:
    const WeaponPoseClip* Clip(const char* name) const;
    void Apply();

    sv::Ref<sv::Animator> animator_;
    sv::Ref<PlayerInventory> inventory_;
    sv::Ref<sv::FirstPersonController> look_;
    std::vector<sv::Vector3> restPos_;
    std::vector<sv::Quaternion> restRot_;
    sv::Vector3 pivot_{0};  // the grip: the first part's rest place
    float loopTime_ = 0;
    float walkWeight_ = 0, runWeight_ = 0, sightWeight_ = 0;
    float putAway_ = 0;
    std::string action_;
    sv::Vector3 offsetPos_{0}, offsetRot_{0};
};
