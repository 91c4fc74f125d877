/*
 * Turns calls made frame by frame into timed attacks. Shoot and Impact first pass Delay, then
 * share RayAttack, which casts through CastFromSelf and, for a hit, plays the effects, sends the
 * damage and pushes the body struck. Initialize must run first, because it stores the reload times
 * that Delay restores.
 */
#include "enemies/AIAttack.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "player/IHealth.hpp"
#include "weapons/WeaponHit.hpp"

void AIAttack::Initialize(sv::AudioSource* source) {
    audioSource = source;
    // Left at zero, the reload times would let an attack through on each call. The countdowns
    // start full, so the first attack waits a whole delay too.
    s_Delay = {shoot.delay, melee.delay};
}

bool AIAttack::Delay(float& delay, float reload) {
    // Time counts only on frames that call this, so the countdown pauses while the agent is not
    // attacking. With a delay of 0.25 and 0.1 s frames it goes 0.15, 0.05, -0.05, fires on the
    // third call and reloads to 0.25, dropping the overshoot.
    delay -= sv::Time().FrameTime();
    if (delay <= 0) {
        delay = reload;
        return true;
    }
    return false;
}

bool AIAttack::CastFromSelf(const sv::Vector3& origin, const sv::Vector3& direction, float range,
                            sv::RayHit& hit) const {
    sv::Transform* from = attackPoint.get();
    const sv::Transform* self = from ? &from->root() : nullptr;
    for (const sv::RayHit& h : sv::Physics::CastRayAll(origin, direction, range)) {
        sv::Transform* t = h.transform();
        if (!t || &t->root() == self) continue;  // the shooter's own body and gun
        // Aim-assist volumes around other agents are for the player's aim, not surfaces.
        if (t->object().HasTag("AIBox")) continue;
        hit = h;
        return true;
    }
    return false;
}

void AIAttack::RayAttack(const Attack& attack, const sv::Vector3& toward, bool particles) {
    sv::Transform* point = attackPoint.get();
    if (!point || !attack.rayBullet) return;
    const RayBullet& ammo = *attack.rayBullet;
    const int rays = ammo.numberbullet;
    auto& rng = sv::Rng();
    for (int i = 0; i < rays; ++i) {
        // The spread only turns the push; the ray itself goes straight at the target.
        if (rays > 1)
            point->SetLocalRotation(sv::math::Euler(rng.Range(-ammo.variance, ammo.variance),
                                                    rng.Range(-ammo.variance, ammo.variance), 0));
        const sv::Vector3 origin = point->position();
        sv::RayHit hit;
        if (!CastFromSelf(origin, sv::math::Normalized(toward - origin), attack.attackRange, hit)) continue;
        WeaponHit::OnRay(ammo.bulletHitEffects, hit, audioSource.get());
        SendDamage(hit, ammo.damage);
        if (sv::Rigidbody* body = hit.rigidbody())
            body->ApplyForceAt(point->forward() * attack.attackImpulse, hit.point, sv::ForceKind::Impulse);
    }
    if (rays > 1) point->SetLocalRotation(sv::math::kIdentity);
    if (particles) AttackParticleEffect();
}

void AIAttack::Shoot(const sv::Vector3& direction) {
    if (!Delay(shoot.delay, s_Delay[0])) return;
    RayAttack(shoot, direction, true);
}

void AIAttack::Impact(const sv::Vector3& direction) {
    if (!Delay(melee.delay, s_Delay[1])) return;
    // A blow is one ray, whatever its record says about rays per shot.
    Attack blow = melee;
    // The copy still shares its ammunition record, so the record is cloned before the count
    // changes; writing through the pointer would change melee itself.
    if (blow.rayBullet && blow.rayBullet->numberbullet != 1) {
        auto one = std::make_shared<RayBullet>(*blow.rayBullet);
        one->numberbullet = 1;
        blow.rayBullet = one;
    }
    RayAttack(blow, direction, false);
}

void AIAttack::SendDamage(const sv::RayHit& raycastHit, int damage) {
    sv::Transform* t = raycastHit.transform();
    if (!t) return;
    DamageInfo info(damage);
    // Health is sought on the root, so a hit on a limb counts for the whole body; eight rays of 5
    // damage that land send 40 in total.
    if (auto* h = t->root().object().Get<IHealth>()) h->TakeDamage(info);
}

void AIAttack::AttackParticleEffect() {
    if (auto* m = muzzleFlash.get()) m->Play();
    if (auto* c = cartridgeEjection.get()) c->Play();
}
