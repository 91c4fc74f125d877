#pragma once
// Moves a character's limbs from what its animator and its body are doing, after the animators
// run: the stride follows the distance the body really covers (walk, run, backwards), armed
// hands hold the gun in hand, a shot kicks the gun, a reload takes the left hand to the
// magazine, a hit jolts the torso, a crouch bends the knees, a zombie reaches and swings. Once
// the animator stops (the rag doll) the limbs go slack and stay on the falling parts.
//
// The aim turns the chest about its own axis as well as toward the target (the roll the
// soldier's aim offset adds); the pose stands the torso, the neck with the head and the gun's
// look back upright about that axis, so the head, its hit box among them, stays over the
// shoulders and the muzzle line is left as the aim set it.
#include <functional>
#include <vector>

#include "content/art/CharacterModel.hpp"
#include "platform/core/Object.hpp"

namespace sv {
class Animator;
class ParticleSystem;
namespace squad {
class SoldierHealth;
}
}  // namespace sv

namespace content {

struct EnemyRig;

class CharacterPose : public sv::Component {
  public:
    struct Gun {
        sv::Ref<sv::SceneObject> model;
        sv::Ref<sv::Transform> look;
        sv::Ref<sv::ParticleSystem> flash;
    };
    sv::Ref<sv::Animator> animator;
    CharacterLimbs limbs;
    sv::Ref<sv::Transform> gunHolder, chest, neck;
    // The hit boxes' record: a drop in it is a hit, for bodies whose animator has no "Hit".
    sv::Ref<sv::squad::SoldierHealth> health;
    sv::Vector3 neckRest{0, 0.2f, 0};  // the neck's place on an unturned chest
    std::vector<Gun> guns;
    bool zombie = false;
    // For minds that keep the reload's time themselves (the squad kit); else the animator's
    // "Reload" state tells.
    std::function<bool()> reloading;
    float strideLength = 1.6f;  // metres of one whole cycle (two steps)

    void OnLateFrame() override;

    float speed() const { return speed_; }
    float stridePhase() const { return phase_; }
    bool slack() const { return slack_; }

  private:
    void Legs(float gait, float run, bool crouch);
    void ArmsOnGun(const Gun& gun, float reload);
    sv::Quaternion Upright() const;
    void SwingArms(float gait, float attack);
    void GoSlack();

    sv::Vector3 lastPosition_{0};
    bool started_ = false;
    bool slack_ = false;
    bool flashWasPlaying_ = false;
    float speed_ = 0;
    float forwardSign_ = 1;
    float phase_ = 0;
    float kick_ = 0;
    float reloadTime_ = 0;
    float lastHealth_ = -1;
    float hurtTime_ = 1;  // seconds since the last drop in health
    sv::Quaternion upright_{1, 0, 0, 0};
};

// Puts the pose on the animated object, gives the animator the limb bones and returns it.
CharacterPose& AddCharacterPose(sv::SceneObject& on, const EnemyRig& rig, sv::Animator& animator);

}  // namespace content
