/*
 * Sets up the particle systems and lights for shots, bullet impacts, blood and explosions; the
 * numbers set here decide how each one looks. Every effect starts from Burst, which makes a child
 * object with a one-shot particle system that the caller then tunes, and ShortLight adds a point
 * light that an EffectLight component drives. Muzzle flashes and shells wait until the weapon
 * plays the returned system, while impacts, blood and explosions start by themselves when their
 * object is shown.
 */
#include "content/art/WeaponEffects.hpp"

#include "platform/core/Engine.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "weapons/DecalDestroyer.hpp"
#include "weapons/EffectLight.hpp"

namespace content::art {
namespace {

using sv::Color;
using sv::ParticleSystem;
using sv::Vector3;

// One burst, played when asked (or on being shown when `onShow`), with no steady emission.
ParticleSystem& Burst(sv::Transform& parent, const char* name, const Vector3& at, bool onShow) {
    auto& o = sv::CreateObject(name, &parent);
    o.transform().SetLocalPosition(at);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = onShow;
    ps.loop = false;
    // With no steady rate, burstCount alone decides how many particles appear, so each caller has
    // to set it.
    ps.rateOverTime = 0;
    return ps;
}

// The light starts disabled and at zero intensity, so nothing glows before the first shot.
// EffectLight receives the peak, the length in seconds and, optionally, the particle system whose
// playing it follows; a light without one passes null.
sv::Light& ShortLight(sv::Transform& parent, const char* name, Color colour, float range, float peak,
                      float length, ParticleSystem* follow) {
    auto& o = sv::CreateObject(name, &parent);
    auto& light = o.AddComponent<sv::Light>();
    light.type = sv::LightType::Point;
    light.color = colour;
    light.range = range;
    light.intensity = 0;
    light.SetEnabled(false);
    auto& fx = o.AddComponent<EffectLight>();
    fx.light = &light;
    fx.follow = follow;
    fx.length = length;
    fx.peak = peak;
    return light;
}

}  // namespace

ParticleSystem& AddMuzzleFlash(sv::Transform& parent, const Vector3& at, FlashSize size) {
    // Named so that the drawer blends it additively: a hot yellow glow just ahead of the
    // muzzle, clear of the barrel's end so that the barrel does not hide it.
    ParticleSystem& ps = Burst(parent, "MuzzleFlash", at + Vector3(0, 0, 0.03f), false);
    // One factor scales speed, size and light together. Medium gives particles of 0.15 * 1.25 =
    // 0.1875, a light range of 6 * 1.25 = 7.5 and a peak of 3.125. None also falls through to
    // 0.85, which has no visible effect because its burst is empty.
    const float s = size == FlashSize::Large ? 1.7f : size == FlashSize::Medium ? 1.25f : 0.85f;
    const bool shows = size != FlashSize::None;
    ps.duration = 0.1f;
    ps.burstCount = shows ? 6 : 0;
    ps.maxParticles = 8;
    ps.startLifetime = 0.05f;
    ps.startSpeed = 1.2f * s;
    ps.startSize = 0.15f * s;
    ps.startColor = {1.0f, 0.75f, 0.3f, 1};
    ps.shapeAngle = 14;
    // A weapon without a flash still gets a real system with an empty burst, so the returned
    // reference is valid for every size; only the core and the light are left out.
    if (!shows) return ps;
    // An opaque white-hot core, which reads even against a bright sky where a glow washes out.
    ParticleSystem& core = Burst(ps.transform(), "HotCore", {0, 0, 0.01f}, false);
    core.duration = 0.1f;
    core.burstCount = 2;
    core.maxParticles = 4;
    // Slightly shorter than the glow's 0.05 s, so the core vanishes first and the flash ends on
    // the softer colour.
    core.startLifetime = 0.04f;
    core.startSpeed = 0.4f * s;
    core.startSize = 0.06f * s;
    core.startColor = {1.0f, 0.93f, 0.7f, 1};
    core.shapeAngle = 5;
    // The light hangs under the flash and follows the flash's own system, so the caller only has
    // to play the returned one for the light to come on.
    ShortLight(ps.transform(), "MuzzleLight", {1.0f, 0.75f, 0.4f, 1}, 6 * s, 2.5f * s, 0.06f, &ps);
    return ps;
}

ParticleSystem& AddShellEjection(sv::Transform& parent, const Vector3& port, int count, bool shotgun) {
    ParticleSystem& ps = Burst(parent, "Cartridge", port, false);
    // Up and out to the right, a little back, then falling in the world.
    ps.transform().SetLocalRotation(sv::math::LookRotation(sv::math::Normalized(Vector3(0.8f, 1.0f, -0.2f))));
    // Once thrown, shells keep their own path instead of swinging along with the weapon as the
    // player turns.
    ps.simulationSpace = sv::ParticleSpace::World;
    ps.duration = 0.05f;
    ps.burstCount = count;
    // Leaves room for four shots' shells in the air at once, since each lives 0.6 s and quick fire
    // overlaps: a count of 2 allows 8. The lower bound keeps the limit at 1 when the count is 0.
    ps.maxParticles = std::max(count * 4, 1);
    ps.startLifetime = 0.6f;
    ps.startSpeed = 2.0f;
    ps.startSize = shotgun ? 0.028f : 0.02f;
    ps.startColor = shotgun ? Color(0.8f, 0.15f, 0.12f, 1) : Color(1.0f, 0.8f, 0.35f, 1);
    ps.gravityModifier = 1;
    ps.shapeAngle = 15;
    return ps;
}

std::shared_ptr<sv::Material> TracerMaterial() {
    // Made on the first call and kept for the whole run. Every caller gets the same material, so
    // changing its colour changes all tracers at once.
    static const std::shared_ptr<sv::Material> m = [] {
        auto t = std::make_shared<sv::Material>("Tracer", "Unlit/Color");
        t->color = {1.0f, 0.88f, 0.5f, 1};
        return t;
    }();
    return m;
}

void AddImpactBurst(sv::SceneObject& mark, const std::string& surface) {
    // The mark looks along the surface's normal, so the bursts fly out of the surface.
    const bool hard = surface == "Metal" || surface == "Stone";
    // Only metal and stone throw sparks, 10 and 6 of them, both within the limit of 12. Every
    // surface gets the dust below, so a metal hit shows both.
    if (hard) {
        ParticleSystem& sparks = Burst(mark.transform(), "Sparks", {0, 0, 0.01f}, true);
        sparks.duration = 0.05f;
        sparks.burstCount = surface == "Metal" ? 10 : 6;
        sparks.maxParticles = 12;
        sparks.startLifetime = 0.22f;
        sparks.startSpeed = 4.5f;
        sparks.startSize = 0.025f;
        sparks.startColor = {1.0f, 0.75f, 0.35f, 1};
        sparks.gravityModifier = 1.2f;
        sparks.shapeAngle = 55;
        sparks.simulationSpace = sv::ParticleSpace::World;
    }
    // Stone and any name not listed here end in the last, grey colour, so an unknown surface still
    // shows a puff.
    const Color dust = surface == "Sand"    ? Color(0.8f, 0.7f, 0.5f, 0.75f)
                       : surface == "Wood"  ? Color(0.5f, 0.35f, 0.2f, 0.85f)
                       : surface == "Metal" ? Color(0.45f, 0.45f, 0.47f, 0.5f)
                                            : Color(0.6f, 0.58f, 0.55f, 0.7f);
    ParticleSystem& puff = Burst(mark.transform(), "Dust", {0, 0, 0.02f}, true);
    puff.duration = 0.05f;
    puff.burstCount = surface == "Sand" ? 8 : 5;
    puff.maxParticles = 8;
    puff.startLifetime = surface == "Sand" ? 0.8f : 0.55f;
    // Wood flies out faster and falls under a gravity of 0.8, so its bits read as splinters; other
    // dust leaves slowly and hangs in the air at 0.05.
    puff.startSpeed = surface == "Wood" ? 2.0f : 0.9f;
    puff.startSize = surface == "Sand" ? 0.16f : 0.1f;
    puff.startColor = dust;
    puff.gravityModifier = surface == "Wood" ? 0.8f : 0.05f;
    puff.shapeAngle = 35;
    puff.simulationSpace = sv::ParticleSpace::World;
}

sv::Prefab BloodPrefab() {
    // The callback furnishes the object made from this prefab; nothing is created until the prefab
    // is used.
    return sv::Prefab{"Blood", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& o) {
                          auto& life = o.AddComponent<DecalDestroyer>();
                          // Must outlast the longest particles, the spray's 0.45 s, or the blood
                          // would be cut off in mid-air.
                          life.lifeTime = 0.7f;
                          life.isPoolPart = true;
                          ParticleSystem& spray = Burst(o.transform(), "BloodSpray", {0, 0, 0}, true);
                          spray.duration = 0.05f;
                          spray.burstCount = 10;
                          spray.maxParticles = 10;
                          spray.startLifetime = 0.45f;
                          spray.startSpeed = 1.6f;
                          spray.startSize = 0.05f;
                          spray.startColor = {0.55f, 0.02f, 0.02f, 1};
                          spray.gravityModifier = 1;
                          spray.shapeAngle = 180;
                          spray.simulationSpace = sv::ParticleSpace::World;
                          // A few large, slow, half-transparent puffs behind the spray's small
                          // drops; no gravity is set for them, so only the drops are told to fall.
                          ParticleSystem& mist = Burst(o.transform(), "BloodMist", {0, 0, 0}, true);
                          mist.duration = 0.05f;
                          mist.burstCount = 3;
                          mist.maxParticles = 3;
                          mist.startLifetime = 0.35f;
                          mist.startSpeed = 0.4f;
                          mist.startSize = 0.22f;
                          mist.startColor = {0.45f, 0.03f, 0.03f, 0.6f};
                          mist.shapeAngle = 180;
                          mist.simulationSpace = sv::ParticleSpace::World;
                      }};
}

// The scale multiplies speeds, the sizes of fire and smoke, and the light's range, but not the
// counts, lifetimes, debris size or light peak. At scale 2 a fireball particle is 2.8 across and
// the light reaches 28, yet the blast takes just as long.
void AddExplosion(sv::SceneObject& on, float scale) {
    sv::Transform& t = on.transform();
    // Named so that the drawer blends it additively.
    ParticleSystem& fire = Burst(t, "ExplosionFireball", {0, 0, 0}, true);
    fire.duration = 0.1f;
    fire.burstCount = 22;
    fire.maxParticles = 22;
    fire.startLifetime = 0.5f;
    fire.startSpeed = 4.5f * scale;
    fire.startSize = 1.4f * scale;
    fire.startColor = {1.0f, 0.55f, 0.18f, 1};
    // Negative gravity makes the hot gas drift upward; the smoke does the same more gently.
    fire.gravityModifier = -0.15f;
    fire.shapeAngle = 180;
    fire.shapeRadius = 0.2f * scale;
    fire.simulationSpace = sv::ParticleSpace::World;
    ParticleSystem& smoke = Burst(t, "Smoke", {0, 0.2f, 0}, true);
    smoke.duration = 0.1f;
    smoke.burstCount = 14;
    smoke.maxParticles = 14;
    // The smoke starts just after the fire and is the last to go: 0.05 s of delay plus 2.0 s of
    // life, against 0.5 s for the fire and 0.9 s for the debris. An owner that wants the whole
    // effect has to keep the object for a little over two seconds.
    smoke.startDelay = 0.05f;
    smoke.startLifetime = 2.0f;
    smoke.startSpeed = 1.4f * scale;
    smoke.startSize = 2.2f * scale;
    smoke.startColor = {0.22f, 0.21f, 0.2f, 0.8f};
    smoke.gravityModifier = -0.08f;
    smoke.shapeAngle = 180;
    smoke.shapeRadius = 0.4f * scale;
    smoke.simulationSpace = sv::ParticleSpace::World;
    ParticleSystem& debris = Burst(t, "Debris", {0, 0, 0}, true);
    debris.duration = 0.05f;
    debris.burstCount = 10;
    debris.maxParticles = 10;
    debris.startLifetime = 0.9f;
    debris.startSpeed = 7 * scale;
    debris.startSize = 0.06f;
    debris.startColor = {0.18f, 0.15f, 0.12f, 1};
    debris.gravityModifier = 1;
    debris.shapeAngle = 180;
    debris.simulationSpace = sv::ParticleSpace::World;
    // No particle system is given to follow, unlike the muzzle light. At 0.35 s it is over before
    // the fireball's particles are.
    ShortLight(t, "BlastLight", {1.0f, 0.6f, 0.3f, 1}, 14 * scale, 8, 0.35f, nullptr);
}

}  // namespace content::art
