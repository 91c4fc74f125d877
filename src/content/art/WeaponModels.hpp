#pragma once
// The weapons' models, built from the renderer's primitives: one silhouette per kind of weapon
// (receiver, barrel, magazine, stock, sights, launcher tube, crossbow limbs ...) with a few
// touches per weapon, and the gloved hands and sleeves that hold them in first person.
//
// Model space: the origin is where the shooting hand holds the grip, +z runs along the
// barrel, +y up. The skinnable parts wear the weapon's shared body material (so a finish from
// the store shows on them), the rest shared metal, polymer and wood; all materials are made
// once per run.
#include <span>
#include <string_view>

#include "platform/math/Math.hpp"

namespace sv {
class Transform;
}

namespace content {
struct WeaponRecord;
}

namespace content::art {

enum class WeaponShape {
    Pistol,
    Revolver,
    Smg,
    Shotgun,
    Twin,
    Rifle,
    Crossbow,
    Heavy,
    Launcher,
    Sniper,
    Grenade
};

// The kind of model a weapon gets: from its clip set, else from how it attacks.
WeaponShape ShapeOf(const WeaponRecord& r);
std::string_view ShapeName(WeaponShape s);

// Builds the weapon's parts as children of `model`, on `layer`. A scoped weapon's scope is
// not among them (see BuildWeaponScope).
void BuildWeaponParts(sv::Transform& model, const WeaponRecord& r, int layer);
// The scope of a scoped weapon as one object named "Scope" under `parent`, placed on the
// model's rail (`railOffset` is the model origin seen from `parent`); nothing for others.
void BuildWeaponScope(sv::Transform& parent, const WeaponRecord& r, int layer,
                      const sv::Vector3& railOffset = sv::Vector3(0));
// Gloves and sleeves gripping the weapon (the forearms run back out of the view's lower
// right), under `model` in the same space.
void BuildHands(sv::Transform& model, const WeaponRecord& r, int layer);

// A soldier's gun ("Rifle", "Carbine"): a rifle's silhouette in one dark shared finish under
// `model`, its muzzle at z 0.62 where the soldier's shots leave, its butt near the origin.
void BuildEnemyGun(sv::Transform& model, std::string_view name, int layer);

// Where the model's muzzle and ejection port are, in model space (the twin guns: the right
// gun's; `LeftMuzzle` gives the other).
sv::Vector3 MuzzleOf(const WeaponRecord& r);
sv::Vector3 LeftMuzzleOf(const WeaponRecord& r);
sv::Vector3 EjectionPortOf(const WeaponRecord& r);
// The middle of the model along z, and its length: the store turns a model about its middle.
float ModelCentreZ(const WeaponRecord& r);
float ModelLength(const WeaponRecord& r);

}  // namespace content::art
