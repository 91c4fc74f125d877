/*
 * Fires one bullet at a time as an instant ray and hurts the first body it meets. Fire spends the
 * round, plays the effects and casts the ray; Damage then sorts out friend, kit soldier or other
 * victim. Reload only starts a timer, and the magazine fills when FinishReload runs, with Fire
 * refusing until then.
 */
#include "platform/kits/squad/SquadGun.hpp"

#include "platform/kits/squad/HitBox.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace sv::squad {

namespace {
// Where a kit soldier's bullet lands on another kit soldier counts, as it does for the player.
float ZoneFactor(const std::string& tag) {
    if (tag == "Head") return 2.0f;
    if (tag == "Lower") return 0.75f;
    return 1.0f;
}
}  // namespace

void SquadGun::OnCreate() {
    // Schedule names FinishReload by this string, so the two must match.
    Expose("FinishReload", &SquadGun::FinishReload);
    if (!audioSource) audioSource = Get<AudioSource>();
}

Vector3 SquadGun::muzzlePosition() const {
    const Transform* t = bulletSpawnPoint.get();
    return t ? t->position() : transform().position();
}

bool SquadGun::Fire(const Vector3& direction) {
    if (reloading_ || ammo <= 0) return false;
    --ammo;
    ++shots_;
    if (SceneObject* flash = muzzleFlash.get())
        for (ParticleSystem* p : flash->GetAllInChildren<ParticleSystem>()) {
            // Cleared first so that a quick second shot restarts the flash.
            p->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
            p->Play(false);
        }
    if (AudioSource* s = audioSource.get(); s && shotSound) s->PlayOnce(shotSound, shotVolume);

    const Vector3 from = muzzlePosition();
    // Aim boxes and other triggers are not bodies: bullets fly through them.
    const auto hits = Physics::CastRayAll(from, direction, range, LayerMask::kDefaultQueryLayers,
                                          TriggerQuery::Skip);
    const Transform& own = const_cast<Transform&>(transform()).root();
    // The loop stops at the first foreign body, so it relies on hits listed nearest first.
    for (const RayHit& hit : hits) {
        Transform* t = hit.transform();
        if (!t || &t->root() == &own) continue;  // the shooter's own body
        // Called for friends too, before Damage decides.
        if (onHit) onHit(hit);
        Damage(hit, math::Normalized(direction));
        break;
    }
    return true;
}

void SquadGun::Damage(const RayHit& hit, const Vector3& direction) {
    SceneObject* victim = hit.object();
    if (!victim) return;
    if (HitBox* box = victim->Get<HitBox>()) {
        const SoldierHealth* h = box->owner.get();
        const SquadAgent* them = h ? h->object().Get<SquadAgent>() : nullptr;
        const SquadAgent* me = GetInParent<SquadAgent>();
        // Friendly bullets do no harm.
        if (me && them && !me->IsHostileTo(them->team)) return;
        // A Head hit with damage 6 passes on 12, which the box's own multiplier then scales; false
        // marks it as not the player's.
        box->ApplyDamage(damage * ZoneFactor(victim->tag()), pushStrength, direction, false);
        return;
    }
    SceneObject& root = victim->transform().root().object();
    // The player's own side never shoots him.
    if (root.HasTag("Player"))
        if (const SquadAgent* me = GetInParent<SquadAgent>(); me && !me->hostileToPlayer()) return;
    // No zone factor here: the hook gets the plain damage and the victim's root.
    if (damageOther) damageOther(root, damage, object());
}

void SquadGun::Reload() {
    if (reloading_ || ammo >= magazine) return;
    reloading_ = true;
    Schedule("FinishReload", reloadSeconds);
}

void SquadGun::FinishReload() {
    reloading_ = false;
    ammo = magazine;
}

}  // namespace sv::squad
