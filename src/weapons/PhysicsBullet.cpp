/*
 * Handles a projectile from creation to its blast. OnCreate starts the lifetime countdown; each
 * accepted contact then plays the surface effect, hurts the struck object through OnHitDamage and
 * calls ExplosionForce for everything around. The direct hit and the blast are independent, so one
 * object can be hurt by both.
 */
#include "weapons/PhysicsBullet.hpp"

#include <algorithm>

#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/HitBox.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/IHealth.hpp"
#include "weapons/FastProjectile.hpp"
#include "weapons/WeaponHit.hpp"

void PhysicsBullet::OnCreate() {
    audioSource = Get<sv::AudioSource>();
    StartRoutine(LifeTime(lifetime));
}

sv::Routine PhysicsBullet::LifeTime(float time) {
    co_await sv::Seconds(time);
    sv::Destroy(object());
}

// Every new contact repeats the hit: a projectile without destroyOnHit bounces on and blasts again.
void PhysicsBullet::OnContactBegin(const sv::Contact& contact) {
    // Destruction is queued rather than immediate, so further contacts may still arrive; this
    // stops them from blasting again.
    if (object().destroyQueued()) return;
    // Leaving the launcher it may brush its shooter: that is no hit.
    if (FastProjectile::IsShooters(object(), contact.collider())) return;
    sv::AudioSource* source = audioSource.get();
    if (source) source->SetVolume(menus::ReadSoundVolume(sv::Preferences()));
    if (contact.contactCount() > 0) {
        const sv::ContactPoint& first = contact.GetContact(0);
        // The object's name selects the effect routine, so renaming a rocket prefab changes its
        // impact.
        if (object().name().find("Rocket") != std::string::npos)
            WeaponHit::OnCollisionRocket(bulletHitEffects, contact, first, source);
        else
            WeaponHit::OnCollision(bulletHitEffects, contact, first, source);
    }
    OnHitDamage(contact, damage);
    ExplosionForce(power, radius);
    if (destroyOnHit) sv::Destroy(object());
}

void PhysicsBullet::OnHitDamage(const sv::Contact& collision, int /*damageValue*/) {
    sv::SceneObject* other = collision.object();
    if (!other) return;
    // With the default 100, a struck health loses 100 here and, if its collider is also in the
    // radius, 45 more from the blast: 145 in all.
    if (IHealth* h = other->Get<IHealth>()) h->TakeDamage(DamageInfo(damage));
}

void PhysicsBullet::ExplosionForce(float explosionPower, float explosionRadius) {
    const sv::Vector3 at = transform().position();
    const auto hits = sv::Physics::CollidersInSphere(at, explosionRadius);
    // Held as handles because damage dealt in the loop may remove colliders still to come.
    std::vector<sv::Ref<sv::Collider>> colliders(hits.begin(), hits.end());
    std::vector<IHealth*> hurt;
    for (auto& ref : colliders) {
        sv::Collider* c = ref.get();
        if (!c) continue;
        sv::SceneObject& obj = c->object();
        // The player is hurt by his own blast, once however many colliders he has.
        if (IHealth* h = obj.Get<IHealth>(); h && std::find(hurt.begin(), hurt.end(), h) == hurt.end()) {
            hurt.push_back(h);
            if (damage - 55 > 0) h->TakeDamage(DamageInfo(damage - 55));
        }
        auto* box = obj.Get<sv::squad::HitBox>();
        // Applied per collider with a hit box, without the once-only check used for healths; the
        // default deals 150.
        if (box && !box->ownerProtected()) box->ApplyDamage(static_cast<float>(damage + 50), true);
        // Looks for the body on the root object, so one body is pushed again for each of its
        // colliders in range.
        sv::Rigidbody* body = obj.transform().root().object().Get<sv::Rigidbody>();
        if (body && (!box || !box->ownerProtected()))
            body->ApplyBlast(explosionPower, at, explosionRadius, 3.0f);
    }
}
