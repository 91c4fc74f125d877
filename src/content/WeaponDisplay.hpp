#pragma once
// How a weapon is shown outside the hand: its display statistics for the stores and the
// weapon panel, its store model (the weapon's model in its shared materials), and the pieces the
// interface uses for a weapon's picture.
#include <string>

#include "content/StoreTable.hpp"
#include "content/WeaponTable.hpp"

namespace sv {
class SceneObject;
class Transform;
}  // namespace sv
class WeaponStatsUI;
class Rotator;

namespace content {

// Display values from the weapon's record: damage of a shot (100 fills the bar), magazine,
// shots a second against the fastest weapon, reload time against four seconds.
void FillWeaponStats(WeaponStatsUI& stats, const WeaponRecord& record, const WeaponOffer& offer);
// The weapon's model (content/art/WeaponModels) in its shared materials, so the finish shows,
// on the given layer, centred on its parent; the model's length runs along +z.
sv::SceneObject& BuildWeaponModel(sv::Transform& parent, const WeaponRecord& record, int layer);
// The skin lists of the viewer from the offer: two texture names per skin, and the prices.
void FillSkins(Rotator& viewer, const WeaponRecord& record, const WeaponOffer& offer);
// Puts each weapon's equipped finish (from the saved progress) on its shared materials.
void ApplyEquippedFinishes(const StoreTable& store, const WeaponTable& weapons);

}  // namespace content
