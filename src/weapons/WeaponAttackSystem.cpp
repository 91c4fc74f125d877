/*
 * Turns the fire button, auto-fire or an animation event into shots and the damage they do. Each
 * frame OnFrame first probes what the weapon points at, which colours the crosshair and sets
 * auto-fire, and then lets AttackBehaviour decide whether to shoot. Held fire goes through
 * Discharge to rays, physics projectiles or a delayed throw, and ray hits end in SendDamage, which
 * goes by the tag of the collider. The flag isAttack spaces the shots: a shot sets it and the
 * countdown in Delay clears it. The magazine count lives in WeaponReloadSystem. OnCreate has to
 * run first, as it fills the references the other methods read.
 */
#include "weapons/WeaponAttackSystem.hpp"

#include <algorithm>

#include "match/Crosshair.hpp"
#include "match/FloatingPoints.hpp"
#include "match/GameManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/ObjectPool.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/kits/squad/HitBox.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Slider.hpp"
#include "player/LookAtScript.hpp"
#include "player/PlayerInventory.hpp"
#include "player/UInput.hpp"
#include "weapons/FastProjectile.hpp"
#include "weapons/Grenade.hpp"
#include "weapons/PhysicsBullet.hpp"
#include "weapons/Weapon.hpp"
#include "weapons/WeaponAnimationSystem.hpp"
#include "weapons/WeaponHit.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace mk = weapons::marker;

namespace {

// The player's own object: the root, or the root's first child under an outer "MainObject".
sv::SceneObject* PlayerOf(sv::Transform& t) {
    sv::Transform& root = t.root();
    if (root.object().HasTag("MainObject")) {
        sv::Transform* first = root.GetChild(0);
        // A tagged root without children gives null, so callers have to check the result, as
        // OnCreate does.
        return first ? &first->object() : nullptr;
    }
    return &root.object();
}

// What a hit reports as its object: the rigid body's when the collider has one.
sv::SceneObject* HitObject(const sv::RayHit& hit) {
    if (sv::Rigidbody* body = hit.rigidbody()) return &body->object();
    return hit.object();
}

// An enemy's root: tagged "Enemy", or a squad soldier ("AI") that is not on the player's
// (green) team.
bool EnemyRoot(const sv::SceneObject& root) {
    if (root.HasTag("Enemy")) return true;
    if (!root.HasTag("AI")) return false;
    const auto* agent = root.Get<sv::squad::SquadAgent>();
    return agent && agent->team != 1;
}

void Push(const sv::RayHit& hit, const sv::Vector3& impulse) {
    // Colliders without a rigid body take no push. The impulse acts at the hit point, so one that
    // misses the centre of mass also turns the body.
    if (sv::Rigidbody* body = hit.rigidbody()) body->ApplyForceAt(impulse, hit.point, sv::ForceKind::Impulse);
}

// What one hit does and what it shows: amount and push go to the hit box, shown and colour to the
// floating number. Amount and shown are separate because they can differ: a chest hit with a base
// of 80 applies 105 and shows 80.
struct ZoneDamage {
    float amount;
    float push;
    int shown;
    const char* colour;
};

// Damage of one ray by the body zone it hit; false for colliders that are no zone.
bool Zone(const std::string& tag, int d, ZoneDamage& out) {
    // A base damage of 75 is the turning point: from there up the chest adds 25, and up to and
    // including it "Upper" loses 10 and "Lower" 15. In the order of the branches, a base of 50
    // applies 95, 50, 40 and 35, and a base of 80 applies 125, 105, 80 and 80.
    if (tag == "Head")
        out = {static_cast<float>(d + 45), 20, d + 45, "Red"};
    else if (tag == "Chest")
        out = {static_cast<float>(d >= 75 ? d + 25 : d), 2, d, "Orange"};
    else if (tag == "Upper")
        out = {static_cast<float>(d <= 75 ? d - 10 : d), 2, d - 10, "White"};
    else if (tag == "Lower")
        out = {static_cast<float>(d <= 75 ? d - 15 : d), 2, d - 15, "White"};
    else
        return false;
    return true;
}

}  // namespace

WeaponAttackSystem::WeaponAttackSystem() {
    // Named so that animation events can fire them, also on a weapon not yet shown.
    Expose("SnniperFire", &WeaponAttackSystem::SnniperFire);
    Expose("ThrowGernadeUsingCutomButton", &WeaponAttackSystem::ThrowGernadeUsingCutomButton);
    Expose("SimpleSniperFire", &WeaponAttackSystem::SimpleSniperFire);
    Expose("CancelScope", &WeaponAttackSystem::CancelScope);
    Expose("ChangeSniperScopeVal", &WeaponAttackSystem::ChangeSniperScopeVal);
}

void WeaponAttackSystem::MarkShooter(sv::SceneObject& projectile) {
    // Only a FastProjectile takes the shooter; other projectiles are left as they are.
    if (auto* fast = projectile.Get<FastProjectile>()) fast->shooter = &transform().root();
}

bool WeaponAttackSystem::NameHas(std::string_view marker) const {
    return weapons::HasMarker(object(), marker);
}

bool WeaponAttackSystem::Switching() const {
    const PlayerInventory* inv = inventory.get();
    // Without an inventory the weapon counts as not switching, so it can still fire.
    return inv && inv->isSelect;
}

void WeaponAttackSystem::PlayWithVolume(const sv::AudioClipPtr& clip) {
    sv::AudioSource* source = audioSource.get();
    if (!clip || !source) return;
    source->SetVolume(weapons::WeaponVolume(object()));
    source->PlayOnce(clip);
}

void WeaponAttackSystem::OnCreate() {
    audioSource = Get<sv::AudioSource>();
    weaponReloadSystem = Get<WeaponReloadSystem>();
    sv::SceneObject* player = PlayerOf(transform());
    if (player) inventory = player->Get<PlayerInventory>();
    if (!inventory) inventory = GetInParent<PlayerInventory>();
    if (auto* c = sv::engine().world.FindFirst<Crosshair>(true)) {
        c_hair = c;
        defC_Hair = c;
    }
    if (player)
        if (sv::Transform* first = player->transform().GetChild(0))
            weaponCam = first->object().Get<sv::Camera>();
    weaponAnimationSystem = Get<WeaponAnimationSystem>();
    if (attackType == AttackType::Physics && bullet.valid()) {
        // The projectile's settings, read from one copy that never wakes.
        sv::SceneObject& holder = sv::CreateObject("BulletTemplate", &transform());
        // The holder must be inactive before the copy is spawned under it, or the copy would wake
        // as a live projectile.
        holder.SetActive(false);
        sv::SceneObject& tmpl = sv::Spawn(bullet, &holder.transform());
        physicsBullet = tmpl.Get<PhysicsBullet>();
    }
    sv::FirstPersonController* fps = player ? player->Get<sv::FirstPersonController>() : nullptr;
    spreadSystem.Initialize(fps ? fps->cameraHolder.get() : nullptr, fps);
    // From here on s_Delay keeps the full interval, while delay is the countdown that Delay runs
    // down and refills.
    s_Delay = delay;
    if (auto* r = weaponReloadSystem.get()) r->finishReloading = true;
}

void WeaponAttackSystem::OnFrame() {
    GameManager* gm = GameManager::instance.get();
    // AimProbe uses these four without testing them itself, so this check has to stay in front of
    // it. If one is missing the whole frame is skipped, the countdown in Delay included.
    if (!c_hair || !gm || !attackPoint || !LookAtScript::instance) return;
    // The probe goes first so that AttackBehaviour sees this frame's auto-fire flag and
    // PhysicsAttack this frame's hitPoint.
    AimProbe();
    AttackBehaviour();
    if (NameHas(mk::Sniper)) ScopeRelease();
}

void WeaponAttackSystem::AimProbe() {
    GameManager* gm = GameManager::instance.get();
    Crosshair* cross = c_hair.get();
    const std::string& name = object().name();
    sv::RayHit hit;
    bool found;
    if (name != mk::LauncherM90 && name != mk::GrenadeWeapon) {
        sv::Transform& aim = *attackPoint.get();
        found = sv::Physics::CastRay(aim.position(), aim.forward(), hit, attackRange);
    } else {
        // The two weapons named above aim from the aim point of LookAtScript, over a fixed 500
        // instead of attackRange. Only this branch writes hitPoint, and a miss keeps the previous
        // point for PhysicsAttack to face.
        sv::Transform* aim = LookAtScript::instance->attackPoint.get();
        if (!aim) return;
        found = sv::Physics::CastRay(aim->position(), aim->forward(), hit, 500.0f);
        if (found) hitPoint = hit.point;
    }
    if (!found) return;  // over empty sky the colour and auto-fire stay as they were
    sv::SceneObject* obj = HitObject(hit);
    sv::SceneObject* colliderObj = hit.object();
    // Whether something is an enemy is read from its root, since the part that was hit may lie
    // deep below it, but "Explosive" is read from the hit object itself. A collider tagged "AIBox"
    // is then ruled out, just as SendDamage applies no damage through one.
    const bool enemy = obj && (obj->HasTag("Explosive") || EnemyRoot(obj->transform().root().object()));
    if (enemy && colliderObj && !colliderObj->HasTag("AIBox")) {
        cross->SetColor(cross->redColor);
        if (gm->shouldAutoShoot) gm->autoShoot = true;
    } else {
        cross->SetColor(cross->greenColor);
        gm->autoShoot = false;
    }
}

void WeaponAttackSystem::AttackBehaviour() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // While the weapon is being switched a sniper falls through to the general path. There
    // Switching() blocks the shot, so only the empty click and the countdown remain.
    if (NameHas(mk::Sniper) && !Switching()) {
        ScopeAttackBehaviour();
        return;
    }
    WeaponReloadSystem* reload = weaponReloadSystem.get();
    const WeaponAnimationSystem* anim = weaponAnimationSystem.get();
    const bool fireHeld = UInput::GetButton("Fire") || gm->autoShoot;
    // These weapons do not shoot from the held button here: an animation event calls SnniperFire,
    // or the grenade command throws. Without this test one press could cost two rounds.
    const bool firedByAnimation = NameHas(mk::Shotgun) || NameHas(mk::snniper) || NameHas(mk::CrossBow) ||
                                  NameHas(mk::Revolver) || NameHas(mk::Grenade);
    if (fireHeld && !isAttack && reload && reload->bulletCount > 0 && !reload->isReloading && anim &&
        anim->isReady && !firedByAnimation && gm->m_IsWalking && !Switching()) {
        Shoot();
        if (NameHas(mk::Launcher)) ++gm->Usedlauncher;
        AttackParticleEffect();
        spreadSystem.CameraSpreadProcessing();
        isAttack = true;
        // The frame of the shot already counts towards the delay. From a full countdown of 0.1 s
        // at 60 fps, isAttack clears at the end of the sixth frame and the next shot falls on the
        // seventh, six frames after the first.
        Delay();
        return;
    }
    // The empty click needs a new press, so neither holding the button nor auto-fire repeats it.
    // It sets isAttack as a shot does, which spaces quick presses by the same delay.
    if (UInput::GetButtonDown("Fire") && !isAttack && reload && reload->bulletCount <= 0 &&
        !reload->isReloading) {
        PlayWithVolume(emptySound);
        isAttack = true;
        gm->PlaySfx(3);
    }
    // Weapons fired by their animation come through here too. This call is what clears the
    // isAttack that SnniperFire set; without it their empty click would stay blocked.
    Delay();
}

// Spread, sound and the shot by attack type.
void WeaponAttackSystem::Discharge() {
    if (sv::Transform* aim = attackPoint.get())
        spreadSystem.BulletSpreadProcessing(*aim, weaponAnimationSystem.get());
    PlayWithVolume(attackSound);
    switch (attackType) {
        case AttackType::RayCast:
            RayCastAttack();
            break;
        case AttackType::Physics:
            PhysicsAttack();
            break;
        case AttackType::Throw:
            // This only starts the throw. Shoot still takes the round off at once, before the
            // object appears.
            StartRoutine(ThrowAttack(attackRange));
            break;
    }
}

// The shot and the round it costs.
void WeaponAttackSystem::Shoot() {
    Discharge();
    SpendRound();
}

void WeaponAttackSystem::SpendRound() {
    // The cap brings an overfull magazine back to its limit: 35 rounds with a maximum of 30 become
    // 30, while 30 become 29. There is no floor at zero, so callers test bulletCount first, as
    // AttackBehaviour and SnniperFire do.
    if (WeaponReloadSystem* r = weaponReloadSystem.get())
        r->bulletCount = std::min(r->maxBulletCount, r->bulletCount - 1);
}

// The countdown keeps what a frame overshoots, so that at any frame rate the delay is kept on
// average (at 60 fps a delay of 0.09 s alternates shots 5 and 6 frames apart instead of
// rounding every gap up to 6). The credit never exceeds one frame, and a frame longer than
// the delay fires at most once.
void WeaponAttackSystem::Delay() {
    if (!isAttack) return;
    delay -= sv::Time().FrameTime();
    // Float steps of 1/60 s must not turn an exact 0.1 s into 7 frames.
    constexpr float kSlack = 1e-5f;
    if (delay <= kSlack) {
        isAttack = false;
        // Adding s_Delay carries the overshoot into the next gap, and the floor of 0 drops any
        // excess. With a delay of 0.1 s and a frame of 0.25 s the sum is -0.05 and becomes 0, so a
        // long stall is not made up by a burst of shots.
        delay = std::max(delay + s_Delay, 0.0f);
    }
}

// Tests the firing conditions itself, because the call comes at the animation's time and not
// through AttackBehaviour. It leaves out isAttack, so the animation sets the rate of fire. It
// casts rays whatever attackType says.
void WeaponAttackSystem::SnniperFire() {
    GameManager* gm = GameManager::instance.get();
    WeaponReloadSystem* reload = weaponReloadSystem.get();
    WeaponAnimationSystem* anim = weaponAnimationSystem.get();
    if (!gm || !reload || reload->bulletCount <= 0 || reload->isReloading || !anim || !anim->isReady ||
        !gm->m_IsWalking || Switching())
        return;
    anim->shouldCrossPlay = true;
    if (sv::Transform* aim = attackPoint.get()) spreadSystem.BulletSpreadProcessing(*aim, anim);
    PlayWithVolume(attackSound);
    RayCastAttack();
    SpendRound();
    AttackParticleEffect();
    spreadSystem.CameraSpreadProcessing();
    isAttack = true;
}

// Tests neither ammunition nor reloading, so the caller decides when a throw is allowed. The round
// is spent at once, though the object appears only after attackRange seconds.
void WeaponAttackSystem::ThrowGernadeUsingCutomButton() {
    if (sv::Transform* aim = attackPoint.get())
        spreadSystem.BulletSpreadProcessing(*aim, weaponAnimationSystem.get());
    PlayWithVolume(attackSound);
    StartRoutine(ThrowAttack(attackRange));
    AttackParticleEffect();
    spreadSystem.CameraSpreadProcessing();
    SpendRound();
}

sv::Routine WeaponAttackSystem::ThrowAttack(float time) {
    co_await sv::Seconds(time);
    // The aim is read after the wait, so the object leaves in the direction faced at that moment,
    // not when the throw began. The muzzle may also be gone by then, hence the check.
    if (sv::Transform* aim = attackPoint.get(); aim && bullet.valid()) {
        sv::SceneObject& thrown = sv::Spawn(bullet, aim->position(), aim->rotation());
        MarkShooter(thrown);
        if (auto* body = thrown.Get<sv::Rigidbody>())
            body->ApplyForce(aim->forward() * attackImpulse, sv::ForceKind::Impulse);
    }
    // This runs even if nothing could be spawned; otherwise lockGrenade would stay set after a
    // failed throw.
    if (GameManager* gm = GameManager::instance.get()) {
        gm->activatePreWeapon();
        gm->lockGrenade = false;
    }
}

void WeaponAttackSystem::RayCastAttack() {
    sv::Transform* aim = attackPoint.get();
    const RayBullet* ammo = rayBullet.get();
    if (!aim || !ammo) return;
    if (NameHas(mk::Shotgun)) {
        // The pellet count is fixed, so numberbullet has no effect on shotguns. Each pellet
        // carries the full ammo damage: with a base of 20, all 15 hitting "Upper" apply 10 each,
        // 150 in total.
        for (int i = 0; i < kShotgunPellets; ++i) Pellet(*aim, *ammo);
        return;
    }
    for (int i = 0; i < ammo->numberbullet; ++i) Ray(*aim, *ammo, ammo->numberbullet);
}

void WeaponAttackSystem::Pellet(sv::Transform& aim, const RayBullet& ammo) {
    auto& rng = sv::Rng();
    aim.SetLocalRotation(sv::math::kIdentity);
    const int a = rng.Range(-5, 5), b = rng.Range(-5, 5);
    // The tilt is in whole degrees, at most 5 either way on each axis, and is set outright instead
    // of added, so it does not build up from pellet to pellet.
    aim.SetLocalEulerAngles({static_cast<float>(a), static_cast<float>(b), 0});
    sv::RayHit hit;
    if (!sv::Physics::CastRay(aim.position(), aim.forward(), hit, attackRange)) return;
    if (auto* s = audioSource.get()) s->SetVolume(weapons::WeaponVolume(object()));
    WeaponHit::OnRay(ammo.bulletHitEffects, hit, audioSource.get());
    SendDamage(hit, ammo.damage);
    Push(hit, aim.forward() * attackImpulse);
    aim.SetLocalRotation(sv::math::kIdentity);
}

void WeaponAttackSystem::Ray(sv::Transform& aim, const RayBullet& ammo, int rays) {
    aim.SetLocalRotation(sv::math::kIdentity);
    if (rays > 1 && !NameHas(mk::CrossBow) && NameHas(mk::snniper) && NameHas(mk::Sniper)) {
        auto& rng = sv::Rng();
        const float x = rng.Range(-ammo.variance, ammo.variance);
        const float y = rng.Range(-ammo.variance, ammo.variance);
        aim.Rotate({x, y, 0});
    }
    sv::RayHit hit;
    if (!sv::Physics::CastRay(aim.position(), aim.forward(), hit, attackRange)) return;
    const WeaponAnimationSystem* anim = weaponAnimationSystem.get();
    const bool emptyZoom = anim && anim->EmptyZoom;
    const float distance = sv::math::Distance(transform().position(), hit.point);
    sv::Transform* from = projectilePoint.get();
    if (NameHas(mk::CrossBow)) {
        // The bolt does its own damage where it lands; the ray only aims it.
        if (!bulletProjectile.valid()) return;
        sv::Transform* first = transform().GetChild(0);
        sv::SceneObject* bolt = nullptr;
        if (emptyZoom && first)
            bolt = &sv::Spawn(bulletProjectile, first->position(), first->rotation());
        else if (from)
            bolt = &sv::Spawn(bulletProjectile, from->position(), sv::math::kIdentity);
        if (!bolt) return;
        MarkShooter(*bolt);
        // The bolt starts at projectilePoint, not where the ray began, so turning it towards a
        // very near hit could swing it far off the aim. Up to 1.5 it takes the rotation of
        // projectilePoint instead.
        if (distance > 1.5f && !emptyZoom)
            bolt->transform().LookAt(hit.point);
        else if (!emptyZoom && from)
            bolt->transform().SetRotation(from->rotation());
        if (auto* body = bolt->Get<sv::Rigidbody>())
            body->ApplyForce(bolt->transform().forward() * 4000.0f, sv::ForceKind::Impulse);
        return;
    }
    // The tracer is spawned beside the ray's own damage below, so leaving it out changes no hit.
    // Near hits get none, nor do zoomed weapons unless their name has the "Double" marker.
    if (distance > 2 && (!isZoomed || NameHas(mk::Double)) && bulletProjectile.valid() && from) {
        sv::SceneObject& tracer =
            sv::ObjectPool::Current().Spawn(bulletProjectile, from->position(), sv::math::kIdentity);
        tracer.transform().LookAt(hit.point);
        if (auto* body = tracer.Get<sv::Rigidbody>()) {
            // A pooled tracer may still carry the speed of its last flight, so it is stopped
            // before the new impulse.
            body->SetVelocity(sv::Vector3(0));
            body->SetRotation(tracer.transform().rotation());
            body->ApplyForce(tracer.transform().forward() * 100.0f, sv::ForceKind::Impulse);
        }
    }
    // The impact sound plays on this same source, and OnRay does not set a volume, so it has to be
    // set before.
    if (auto* s = audioSource.get()) s->SetVolume(weapons::WeaponVolume(object()));
    WeaponHit::OnRay(ammo.bulletHitEffects, hit, audioSource.get());
    SendDamage(hit, ammo.damage);
    Push(hit, aim.forward() * attackImpulse);
    if (rays > 1) aim.SetLocalRotation(sv::math::kIdentity);
}

void WeaponAttackSystem::PhysicsAttack() {
    sv::Transform* aim = attackPoint.get();
    if (!aim || !bullet.valid()) return;
    const PhysicsBullet* settings = physicsBullet.get();
    // Without settings the weapon fires a single projectile with no random turn.
    const int count = settings ? settings->numberBullet : 1;
    const float variance = settings ? settings->variance : 0.0f;
    auto& rng = sv::Rng();
    for (int i = 0; i < count; ++i) {
        if (count > 1) {
            const float x = rng.Range(-variance, variance);
            const float y = rng.Range(-variance, variance);
            aim->Rotate({x, y, 0});
        }
        sv::SceneObject& shot = sv::Spawn(bullet, aim->position(), aim->rotation());
        MarkShooter(shot);
        shot.transform().LookAt(hitPoint);
        if (auto* body = shot.Get<sv::Rigidbody>()) {
            body->SetRotation(shot.transform().rotation());
            body->ApplyForce(aim->forward() * attackImpulse, sv::ForceKind::Impulse);
        }
    }
    // The random turns were made on the muzzle itself; left there, they would also bend the next
    // frame's AimProbe.
    if (count > 1) aim->SetLocalRotation(sv::math::kIdentity);
}

void WeaponAttackSystem::SendDamage(const sv::RayHit& hit, int damage) {
    sv::Collider* collider = hit.collider();
    if (!collider) return;
    sv::SceneObject& obj = collider->object();
    // An explosive goes off whether or not it has a hit box; everything after this needs one.
    if (obj.HasTag("Explosive"))
        if (auto* g = obj.Get<Grenade>()) g->MakeExplosion();
    auto* box = obj.Get<sv::squad::HitBox>();
    if (!box || box->ownerProtected() || box->friendlyToPlayer()) return;
    if (obj.HasTag("AIBox")) return;
    FloatingPoints* floating = FloatingPoints::instance.get();
    if (floating && floating->EnemyBloodFx.valid()) {
        sv::SceneObject* hitObj = HitObject(hit);
        // Blood appears before the health and zone tests, so a hit on a body part without a damage
        // zone bleeds too.
        const sv::Quaternion rot = hitObj ? hitObj->transform().root().rotation() : sv::math::kIdentity;
        sv::ObjectPool::Current().Spawn(floating->EnemyBloodFx, hit.point, rot);
    }
    if (box->ownerHealth() <= 0) return;  // a corpse bleeds but takes no damage
    ZoneDamage zone{};
    if (!Zone(obj.tag(), damage, zone)) return;
    box->ApplyDamage(zone.amount, zone.push, transform().forward(), true);
    GameManager* gm = GameManager::instance.get();
    // The owner was alive at the check above, so no health left here means that this very hit
    // killed it. Later hits on the body return early and cannot count the head shot again.
    if (obj.HasTag("Head") && box->ownerHealth() <= 0 && gm) {
        ++gm->headShots;
        if (gm->headShotPrefab.valid()) {
            sv::Transform* hud = gm->hudManager ? &gm->hudManager->transform() : nullptr;
            sv::SceneObject& popup =
                sv::Spawn(gm->headShotPrefab, gm->headShotPrefab.position, gm->headShotPrefab.rotation, hud);
            // The position is relative to the HUD when there is one, so it is set once the popup
            // has its parent.
            popup.transform().SetLocalPosition({0, -110, 0});
        }
        gm->PlaySfx(1);
    }
    // The instance is looked up again because ApplyDamage has run since the first lookup, and the
    // pointer from then might be out of date.
    if ((floating = FloatingPoints::instance.get())) floating->FloatPoints(zone.shown, zone.colour);
}

void WeaponAttackSystem::AttackParticleEffect() {
    if (auto* m = muzzleFlash.get()) m->Play();
    if (auto* c = cartridgeEjection.get()) c->Play();
}
