/*
 * Waits out a fuse, then applies one blast to every collider found in the radius. The countdown
 * begins in OnCreate, or through MakeExplosion when explodeExternally is set, and both run the
 * same Explosion routine. Damage goes by two separate paths, IHealth and squad hit boxes, and
 * attached bodies are pushed besides.
 */
#include "weapons/Grenade.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/kits/ObjectPool.hpp"
#include "platform/kits/squad/HitBox.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "player/IHealth.hpp"

void Grenade::OnCreate() {
    Expose("MakeExplosion", &Grenade::MakeExplosion);
    if (!explodeExternally) StartRoutine(Explosion(time));
}

void Grenade::MakeExplosion() {
    StartRoutine(Explosion(time));
}

sv::Routine Grenade::Explosion(float fuse) {
    co_await sv::Seconds(fuse);
    const sv::Vector3 at = transform().position();
    const auto hits = sv::Physics::CollidersInSphere(at, radius);
    if (effect.valid()) {
        sv::SceneObject& fx = sv::ObjectPool::Current().Spawn(effect, at, effect.rotation);
        if (auto* ps = fx.GetInChildren<sv::ParticleSystem>()) ps->Play();
    }
    // Handles, not pointers: a hurt soldier may remove objects while we go through the list.
    std::vector<sv::Ref<sv::Collider>> colliders(hits.begin(), hits.end());
    std::vector<IHealth*> hurt;
    for (auto& ref : colliders) {
        sv::Collider* c = ref.get();
        if (!c) continue;
        sv::SceneObject& obj = c->object();
        // One blast hurts a health once, however many colliders its object has.
        if (IHealth* h = obj.Get<IHealth>(); h && std::find(hurt.begin(), hurt.end(), h) == hurt.end()) {
            hurt.push_back(h);
            // The default 100 costs a health 85; a damage of 15 or less costs nothing.
            if (damage - 15 > 0) h->TakeDamage(DamageInfo(damage - 15));
        }
        auto* box = obj.Get<sv::squad::HitBox>();
        // Unlike the health above, this runs for each collider that carries a hit box. The default
        // deals 150 from a fused grenade and 100 from a shootable one.
        if (box && !box->ownerProtected())
            box->ApplyDamage(static_cast<float>(explodeExternally ? damage : damage + 50), true);
        if (auto* body = c->attachedRigidbody(); body && (!box || !box->ownerProtected()))
            body->ApplyBlast(power, at, radius, 1.0f, sv::ForceKind::Impulse);
    }
    sv::Destroy(object());
}
