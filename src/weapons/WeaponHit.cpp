/*
 * Picks a random decal and sound for an impact and places them. OnRay and OnCollision compare the
 * material name from SurfaceOf with each entry, while OnCollisionRocket goes straight to the first
 * entry. Contacts share StickDecal, and all three play their sound through PlayOne.
 */
#include "weapons/WeaponHit.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/ObjectPool.hpp"
#include "platform/physics/Collider.hpp"

namespace {

// The list must not be empty, as there would be no valid index; callers check first.
template <class T>
const T& Pick(const std::vector<T>& list) {
    return list[static_cast<size_t>(sv::Rng().Range(0, static_cast<int>(list.size())))];
}

const std::string* SurfaceOf(const sv::Collider* c) {
    // The name belongs to the collider's material, so the pointer is for immediate use only.
    if (!c || !c->sharedMaterial()) return nullptr;
    return &c->sharedMaterial()->name();
}

void PlayOne(const WeaponHitParams& p, sv::AudioSource* source) {
    if (p.HitSound.empty() || !source) return;
    // A chosen slot may hold no clip, in which case the hit stays silent.
    if (const auto& clip = Pick(p.HitSound)) source->PlayOnce(clip);
}

// A decal created as a new object, looking along the normal and stuck to what was hit.
void StickDecal(const WeaponHitParams& p, const sv::Vector3& point, const sv::Vector3& normal,
                sv::Collider* onto) {
    if (p.HitDecal.empty()) return;
    const sv::Prefab& decal = Pick(p.HitDecal);
    // With the collider as parent the decal moves along with what was hit.
    sv::Transform* parent = onto ? &onto->transform() : nullptr;
    sv::Spawn(decal, point, sv::math::LookRotation(normal), parent);
}

}  // namespace

void WeaponHit::OnRay(const std::vector<WeaponHitParams>& hitEffects, const sv::RayHit& hit,
                      sv::AudioSource* audioSource) {
    const std::string* surface = SurfaceOf(hit.collider());
    if (!surface) return;
    for (const WeaponHitParams& p : hitEffects) {
        // The loop does not stop at the first match: two entries for one surface leave two decals.
        if (p.SurfaceName != *surface) continue;
        if (!p.HitDecal.empty())
            sv::ObjectPool::Current().Spawn(Pick(p.HitDecal), hit.point, sv::math::LookRotation(hit.normal));
        PlayOne(p, audioSource);
    }
}

void WeaponHit::OnCollision(const std::vector<WeaponHitParams>& hitEffects, const sv::Contact& collision,
                            const sv::ContactPoint& contactPoint, sv::AudioSource* audioSource) {
    sv::Collider* other = collision.collider();
    const std::string* surface = SurfaceOf(other);
    if (!surface) return;
    for (const WeaponHitParams& p : hitEffects) {
        if (p.SurfaceName != *surface) continue;
        StickDecal(p, contactPoint.point, contactPoint.normal, other);
        PlayOne(p, audioSource);
    }
}

void WeaponHit::OnCollisionRocket(const std::vector<WeaponHitParams>& hitEffects,
                                  const sv::Contact& collision, const sv::ContactPoint& contactPoint,
                                  sv::AudioSource* audioSource) {
    // Without a decal and a sound in the first entry a rocket leaves no mark at all.
    if (hitEffects.empty() || hitEffects.front().HitDecal.empty() || hitEffects.front().HitSound.empty())
        return;
    // The test above makes sure that both lists have something to pick from.
    const WeaponHitParams& p = hitEffects.front();
    StickDecal(p, contactPoint.point, contactPoint.normal, collision.collider());
    PlayOne(p, audioSource);
}
