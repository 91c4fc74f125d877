#pragma once
// The body a character wears over the enemy rig: a low-poly humanoid of drawn primitives (head,
// helmet, torso and vest, arms of upper arm, forearm and hand, legs of thigh, shin and boot)
// on joints added to the rig's bones, so that it rides the body parts' rigid bodies in life
// and in the rag doll. Looks only: no part has a collider or a body of its own.
#include <string>

#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"

namespace content {

enum class CharacterKind { Soldier, Zombie, KitBot, BasicAgent };

// The colours a character is dressed in.
struct CharacterPalette {
    sv::Color uniform;   // shirt and sleeves ("...Cloth": the spawn shield swaps these)
    sv::Color trousers;  // thighs and shins (also cloth)
    sv::Color vest;      // over the chest; dark against a light uniform, light against a dark one
    sv::Color helmet;
    sv::Color skin;
    sv::Color boots;
    sv::Color mark;  // the team's shape cue (bands or strap); unused without a team
};

// The joints the pose moves, and the pivots of the looks that lean or kick.
struct CharacterLimbs {
    sv::Ref<sv::Transform> torso;  // on the chest: the chest's looks and the shoulders
    sv::Ref<sv::Transform> leftShoulder, leftElbow, leftHand;
    sv::Ref<sv::Transform> rightShoulder, rightElbow, rightHand;
    sv::Ref<sv::Transform> leftHip, leftKnee, rightHip, rightKnee;
    sv::Ref<sv::Transform> headLook;
    float upperArm = 0.30f, forearm = 0.28f;
};

struct EnemyLook;
struct EnemyRig;

// The palette of a look: per kind, a team's uniform for a kit bot (the colour-blind palette's
// team colours when that option is on).
CharacterPalette PaletteFor(const EnemyLook& look);

// Dresses a rig built by BuildEnemyRig (bones Hips/Lower, Spine/Upper, Chest, Neck/Head).
CharacterLimbs DressCharacter(EnemyRig& rig, const EnemyLook& look, const std::string& prefix, int layer);

// The pivot under a gun's model that the pose kicks back on each shot; the gun's drawn parts
// (the weapon models' soldier guns) hang under it.
sv::Transform& BuildGunLook(sv::SceneObject& model, int layer);

}  // namespace content
