#pragma once
// The looks of shooting: muzzle flashes with their short light, ejected shells, tracers,
// impact sparks and dust by surface, blood, and explosions with smoke and a light. All are
// particle systems and lights set up once on their weapon or in pooled templates, so firing
// creates nothing once the pools are warm.
#include <memory>
#include <string>

#include "platform/core/Prefab.hpp"
#include "platform/math/Math.hpp"

namespace sv {
class Material;
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace sv

namespace content::art {

enum class FlashSize { None, Small, Medium, Large };

// A muzzle flash at `at` under `parent` (the drawer adds the flash's light as it blends
// it), with its point light ("MuzzleLight", off until the flash plays) when it has a size.
sv::ParticleSystem& AddMuzzleFlash(sv::Transform& parent, const sv::Vector3& at, FlashSize size);
// Shells thrown out to the right of the ejection port; none when `count` is 0. Red shotgun
// shells when `shotgun` is set.
sv::ParticleSystem& AddShellEjection(sv::Transform& parent, const sv::Vector3& port, int count, bool shotgun);

// The bright unlit streak of a tracer, shared by the player's and the soldiers' tracers.
std::shared_ptr<sv::Material> TracerMaterial();
// What a bullet does to a surface ("Wood", "Sand", "Stone", "Metal"): sparks, splinters or
// dust, as a child effect that plays whenever its (pooled) mark is shown.
void AddImpactBurst(sv::SceneObject& mark, const std::string& surface);
// Blood where a shot hits a body: pooled, gone after a moment.
sv::Prefab BloodPrefab();
// A fireball with smoke and a fading light as children of `on`, played whenever it is shown
// (its owner decides how long it stays); `scale` 1 is a hand grenade's.
void AddExplosion(sv::SceneObject& on, float scale);

}  // namespace content::art
