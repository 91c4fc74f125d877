#pragma once
// The humanoid every enemy is built on: bones carrying the body-part colliders "Lower", "Upper",
// "Chest" and "Head", each on a rigid body of its own that the animation carries while the
// soldier lives and that falls, held to its neighbours by joints, as the rag doll; a neck, a gun
// holder on the chest with the guns, the eyes, the three crowding feelers and the "AimAssist"
// child with its "AIBox". The body drawn over it (content/art/CharacterModel) adds limb joints
// that only the pose moves.
#include <memory>
#include <string>
#include <vector>

#include "content/art/CharacterModel.hpp"
#include "platform/core/Object.hpp"

namespace sv {
class Material;
class ParticleSystem;
}  // namespace sv

namespace content {

struct EnemyGun {
    sv::Ref<sv::SceneObject> model;
    sv::Ref<sv::Transform> muzzle;       // where shots leave
    sv::Ref<sv::Transform> closeMuzzle;  // used when the player is right in front
    sv::Ref<sv::Transform> grip;         // the left hand's target
    sv::Ref<sv::Transform> look;         // the drawn gun, which the pose kicks on a shot
    sv::Ref<sv::ParticleSystem> flash;
    sv::Ref<sv::ParticleSystem> shells;
};

struct EnemyRig {
    sv::Ref<sv::Transform> hips, spine, chest, neck, head, gunHolder, eyes;
    sv::Ref<sv::Transform> leftCheck, rightCheck, frontCheck;
    sv::Ref<sv::SceneObject> aimAssist;
    std::vector<EnemyGun> guns;
    CharacterLimbs limbs;
};

struct EnemyLook {
    CharacterKind kind = CharacterKind::Soldier;
    int team = 0;  // a kit bot's team (1 green, 2 red) picks its uniform and shape cue
    sv::Color cloth{0.35f, 0.38f, 0.3f, 1};
    sv::Color skin{0.75f, 0.6f, 0.5f, 1};
    // Gun names (one model each, one of which the soldier carries); none for bare hands.
    std::vector<std::string> guns{"Rifle"};
};

// Builds the rig under root (its bones, colliders on the given layer, renderers).
EnemyRig BuildEnemyRig(sv::SceneObject& root, const EnemyLook& look, int layer);

// The layer enemies live on ("Enemy" when the scene named it, else the default layer).
int EnemyLayer();
// The layer of the aim boxes ("AimBox", named on first use): seen by rays, colliding with nothing.
int AimBoxLayer();

}  // namespace content
