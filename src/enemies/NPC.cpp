#include "enemies/NPC.hpp"

#include <algorithm>
#include <cmath>

#include "enemies/AIControl.hpp"
#include "enemies/IK.hpp"
#include "enemies/LiveEnemy.hpp"
#include "enemies/NPCStates.hpp"
#include "enemies/NPCVision.hpp"
#include "enemies/SightPoint.hpp"
#include "match/GameManager.hpp"
#include "match/MatchPlatform.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/kits/DamageEvents.hpp"
#include "platform/kits/ObjectPool.hpp"
#include "platform/kits/squad/SoldierHealth.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DebugLines.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "player/PlayerHealth.hpp"
#include "weapons/DecalDestroyer.hpp"
#include "weapons/HitFxManager.hpp"

namespace {
bool IsBodyPartTag(const std::string& tag) {
    return tag == "AIBox" || tag == "Head" || tag == "Upper" || tag == "Lower" || tag == "Chest";
}

float SoundVolume() {
    return menus::ReadSoundVolume(sv::Preferences());
}

// 2 x the sound volume over the distance, as loud as the source allows at distance 0.
float DistanceVolume(float distance) {
    const float sound = SoundVolume();
    if (distance > 0) return 2.0f * sound / distance;
    return sound > 0 ? 1.0f : 0.0f;
}
}  // namespace

void NPC::OnCreate() {
    Expose("Shot", &NPC::Shot);
    Expose("AddAmmo", &NPC::AddAmmo);
    Expose("SetHitFalse", &NPC::SetHitFalse);
    Expose("FightHit", &NPC::FightHit);
    Expose("AirDropCollisionCheckOff", &NPC::AirDropCollisionCheckOff);
    Expose("TempFunc", &NPC::TempFunc);
    // Weapons reach the soldier through the kit's hit boxes on its body parts; the health
    // record behind them hands every hit on as pain, and mirrors the soldier's hit points.
    if (auto* h = Get<sv::squad::SoldierHealth>()) {
        h->health = h->maxHealth = static_cast<float>(health);
        sv::Ref<NPC> self(this);
        h->onHurt = [self, h](float amount, bool) {
            NPC* n = self.get();
            if (!n || n->dead_) return;
            n->GetHit(static_cast<int>(std::lround(amount)));
            h->health = static_cast<float>(n->health);
        };
    }
}

void NPC::OnStart() {
    // 1. References.
    airDropCollisionCheck = true;
    auto& world = sv::engine().world;
    if (sv::SceneObject* p = world.FindWithTag("Player")) {
        player = p;
        playerHealth = p->Get<PlayerHealth>();
        if (sv::Transform* first = p->transform().GetChild(0)) cam = first->object().Get<sv::Camera>();
    }
    ik = Get<IK>();
    animator = Get<sv::Animator>();
    if (sv::Animator* a = animator.get()) chest = a->BoneTransform(sv::Bone::Chest);
    source = Get<sv::AudioSource>();
    agent = navMeshAgent = Get<sv::NavAgent>();
    aiControl = Get<AIControl>();
    vision = GetInChildren<NPCVision>();
    hitFXManager = Get<HitFxManager>();
    states = Get<NPCStates>();
    Sender = &object();
    ArmChosenGun();

    // 2. The probe the tactical search places where the soldier might go.
    auto& probe = sv::CreateObject(object().name() + " visibilityCheckObject");
    probe.AddComponent<sv::SphereCollider>(0.3f).SetEnabled(false);
    visibilityCheckObject = &probe;

    // 3. Only the body parts and the aim box take hits; the body's bones ride on the animation.
    for (sv::Collider* c : GetAllInChildren<sv::Collider>())
        if (!IsBodyPartTag(c->object().tag())) c->SetEnabled(false);
    for (sv::Rigidbody* rb : GetAllInChildren<sv::Rigidbody>()) rb->SetKinematic(true);
    if (auto* rb = Get<sv::Rigidbody>()) rb->SetKinematic(false);

    // 4, 5.
    StartRoutine(FriendsRoutine());
    desiredPosition = newPosition = prePosition = transform().position();

    // 6.
    MotorStart();

    // 7. The level's shooting, read once: later difficulty steps are for later soldiers.
    if (const GameManager* gm = GameManager::instance.get()) {
        shootingAccuracySpread = gm->levelEnemyBulletAccuracy;
        fireMode = gm->enemyBulletMode;
        if (fireMode <= 1) fireMode = sv::Rng().Range(1, 3);
        fireRate = gm->enemyFireRate;
    }

    // 8, 9.
    SetAimAssist(sv::Preferences().GetInt(menus::prefkey::Tick) == 1);
    StartRoutine(CheckForOtherEnemies());
    Schedule("AirDropCollisionCheckOff", 1.2f);
    setUp_ = true;
}

void NPC::OnDestroyed() {
    // The probe is a scene object of its own; it goes with the soldier whatever removes it.
    if (sv::SceneObject* probe = visibilityCheckObject.get()) sv::Destroy(*probe);
}

void NPC::AirDropCollisionCheckOff() {
    airDropCollisionCheck = false;
}

sv::Vector3 NPC::PlayerPosition() const {
    const sv::SceneObject* p = player.get();
    return p ? p->transform().position() : transform().position();
}

sv::Vector3 NPC::PlayerSightPoint() const {
    const sv::SceneObject* p = player.get();
    return p ? enemies::SightPoint(p->transform()) : transform().position();
}

void NPC::DebugLog(const std::string& line) const {
    if (debug) sv::Log::Debug(line);
}

// ---- frame --------------------------------------------------------------------------------

void NPC::OnFrame() {
    if (!setUp_ || dead_) return;
    const float dt = sv::Time().FrameTime();
    // 1.
    time += dt;
    Distance = sv::math::Distance(transform().position(), PlayerPosition());
    // 2.
    CalmDownStep(dt);
    // 3.
    AttackStep();
    // 4.
    if (AIControl* c = aiControl.get()) c->SetTarget(desiredPosition);
    // 5.
    if (health <= 0) {
        Death();
        return;
    }
    const sv::Transform* muzzle = shootPoint.get();
    // 6.
    if (debug && muzzle)
        sv::DebugLines::DrawRay(muzzle->position(), muzzle->forward() * 100.0f, sv::Color::Red());
    // 7, 8.
    aimOffset.z = Distance <= 3.5f ? -110.0f : -120.0f;
    shootPoint = Distance <= 1.5f ? CloseShotPoint : orgShootPoint;
    // 9.
    if (time >= tacticalTime) {
        time = 0;
        desiredPosition = newPosition;
    }
}

void NPC::CalmDownStep(float dt) {
    // Formatting a line every frame is not free; only do it when someone reads debug lines.
    if (debug && sv::Log::Level() <= sv::LogLevel::Debug)
        sv::Log::Debug(object().name() + " Time to calm down: " + std::to_string(calmDownTimer));
    if (!alarmed) return;
    const bool seen = vision && vision->isPlayerVisible;
    if (!seen && calmDownTimer > 0) calmDownTimer -= dt;
    if (calmDownTimer <= 0) alarmed = false;
}

void NPC::AttackStep() {
    lookAtTarget = true;
    const NPCVision* v = vision.get();
    if (!v || !v->isPlayerVisible || dead_) return;
    lastPlayerPosition = PlayerPosition();
    if (investigating_) {
        // Found him: the search ends here, and it fights and takes cover as any soldier that
        // sees him does.
        investigating_ = false;
        newPosition = desiredPosition = transform().position();
        destinationReached = true;
    }
    Shout();
    alarmed = true;
    calmDownTimer = timeToCalmDown;
    if (m_NPCType == NPCType::Human) Fire();
}

void NPC::Alert(const sv::Vector3& reported) {
    lastPlayerPosition = reported;
    alarmed = true;
    // An alarm it cannot see the reason for lasts as long as one it can: without this it would
    // be calm again on the next frame, and a friend who keeps seeing him would keep pinning it.
    calmDownTimer = std::max(calmDownTimer, timeToCalmDown);
    sv::Vector3 goal = reported;
    if (const sv::NavSystem* nav = sv::NavSystem::Find()) {
        sv::NavHit at;
        if (nav->NearestPoint(reported, at, 4.0f, 1)) goal = at.position;
    }
    // The tactical copy hands newPosition on every frame: the search goal goes there too, and the
    // hunt for a hidden place waits until it has arrived.
    newPosition = desiredPosition = goal;
    destinationReached = false;
    investigating_ = true;
}

void NPC::Shout() {
    const sv::Vector3 at = PlayerPosition();
    // Copied: a friend's own shout may refill its list meanwhile, never ours, but stay safe.
    const std::vector<sv::Ref<NPC>> friends = friendsList;
    for (const auto& f : friends) {
        NPC* n = f.get();
        if (!n || n->alarmed || n->dead_) continue;
        n->Alert(at);
        n->lookAtTarget = true;
        n->AttackStep();
    }
}

void NPC::OnLateFrame() {
    if (!lookAtTarget || dead_) return;
    if (sv::Animator* a = animator.get(); a && a->layerCount() > 1) a->SetLayerWeight(1, 1);
    AimAtPlayer();
}

void NPC::AimAtPlayer() {
    sv::Transform* c = chest.get();
    if (!c || !player) return;
    c->LookAt(PlayerSightPoint());
    c->SetRotation(c->rotation() * sv::math::Euler(aimOffset));
}

void NPC::ArmChosenGun() {
    const HitFxManager* fx = hitFXManager.get();
    if (!fx || fx->guns.empty()) return;
    const auto n = static_cast<size_t>(fx->num);
    auto at = [n](const auto& list) { return n < list.size() ? list[n].get() : nullptr; };
    // The template points at its first gun; the one in the soldier's hands is the effects
    // component's choice, and the others are hidden with their flashes and shells.
    if (sv::Transform* muzzle = at(fx->shootPoints)) {
        if (const sv::Transform* close = CloseShotPoint.get())
            if (sv::Transform* same =
                    muzzle->parent() ? muzzle->parent()->Find(close->object().name()) : nullptr)
                CloseShotPoint = same;
        orgShootPoint = shootPoint = muzzle;
    }
    if (sv::ParticleSystem* flash = at(fx->muzzleFlashes)) fireFX = flash;
    if (sv::ParticleSystem* shells = at(fx->cartridgeEffets)) cartridgeEjection = shells;
    if (n < fx->fireSounds.size() && fx->fireSounds[n]) fireSFX = fx->fireSounds[n];
}

bool NPC::ClearLineFrom(const sv::Vector3& from) const {
    const sv::SceneObject* p = player.get();
    if (!p) return true;
    const sv::Vector3 to = PlayerSightPoint();
    const auto hits = sv::Physics::CastRayAll(from, to - from, sv::math::Distance(from, to) + 1.0f);
    const sv::Transform& own = transform();
    for (const sv::RayHit& hit : hits) {
        sv::Transform* t = hit.transform();
        if (!t || t == &own || t->IsChildOf(own)) continue;
        return &t->root() == &p->transform();
    }
    // Nothing at all in the way, not even him: the sight point lies inside his body.
    return true;
}

bool NPC::MuzzleLineClear() const {
    const sv::Transform* muzzle = shootPoint.get();
    const sv::SceneObject* p = player.get();
    if (!muzzle || !p) return true;
    const sv::Vector3 from = muzzle->position();
    if (!ClearLineFrom(from)) return false;
    // The spread fans the shots out round that line. Near the muzzle, where the shooter's own
    // cover stands, none of them may meet anything: farther on, an edge the player stands
    // behind may take a shot, as it should.
    const sv::Vector3 to = PlayerSightPoint();
    const float reach = std::min(2.5f, sv::math::Distance(from, to) - 0.5f);
    const float s = shootingAccuracySpread;
    if (reach <= 0 || s <= 0) return true;
    const sv::Vector3 aim = glm::normalize(to - from);
    sv::Vector3 right = glm::cross(aim, sv::math::kUp);
    right = glm::length(right) < 1e-4f ? sv::Vector3(1, 0, 0) : glm::normalize(right);
    const sv::Vector3 up = glm::cross(right, aim);
    const sv::Transform& own = transform();
    for (const sv::Vector3& edge : {right, -right, up, -up}) {
        sv::RayHit hit;
        if (!sv::Physics::CastRay(from, aim + edge * s, hit, reach)) continue;
        sv::Transform* t = hit.transform();
        if (!t || t == &own || t->IsChildOf(own) || &t->root() == &p->transform()) continue;
        return false;
    }
    return true;
}

void NPC::StepOut() {
    const float now = static_cast<float>(sv::Time().Time());
    if (now < nextStepOut_) return;
    nextStepOut_ = now + 1.0f;
    const sv::NavSystem* nav = sv::NavSystem::Find();
    if (!nav || !player) return;
    const sv::Vector3 here = transform().position();
    sv::Vector3 across = glm::cross(sv::math::kUp, PlayerPosition() - here);
    if (glm::length(across) < 1e-4f) return;
    across = glm::normalize(across);
    // The eyes' height over the feet: the line of fire starts there.
    const float eye = vision ? vision->transform().position().y - here.y : 1.4f;
    // Steps longer than the agent's stopping distance, or it would count itself there already.
    const sv::NavAgent* a = agent.get();
    const float stop = a ? a->stoppingDistance : 0.0f;
    const float side = sv::Rng().Range(0, 2) == 0 ? 1.0f : -1.0f;
    for (float step : {0.5f, -0.5f, 1.5f, -1.5f, 2.5f, -2.5f}) {
        const float along = (step > 0 ? stop + step : -stop + step) * side;
        sv::NavHit at;
        if (!nav->NearestPoint(here + across * along, at, 0.5f, 1)) continue;
        if (!ClearLineFrom(at.position + sv::math::kUp * eye)) continue;
        newPosition = desiredPosition = at.position;
        destinationReached = false;
        // Time to get there before looking again.
        nextStepOut_ = now + 3.0f;
        DebugLog(object().name() + " steps out to fire");
        return;
    }
}

// ---- shooting -----------------------------------------------------------------------------

void NPC::Fire() {
    if (ammo <= 0) {
        if (!isReloading) {
            Reload();
            isReloading = true;
        }
    } else if (!isReloading && sv::Time().Time() > nextFire && !MuzzleLineClear()) {
        // It sees him, but cover stands before its muzzle: no volley into it; it looks for a
        // place to fire from and waits meanwhile.
        StepOut();
    } else if (!isReloading && sv::Time().Time() > nextFire) {
        int shots = 0;
        switch (fireMode) {
            case 1:
                Schedule("Shot", reactionTime);
                shots = 1;
                break;
            case 2:
                Schedule("Shot", reactionTime + 0.1f);
                Schedule("Shot", reactionTime + 0.2f);
                shots = 2;
                break;
            case 3:
                Schedule("Shot", reactionTime + 0.1f);
                Schedule("Shot", reactionTime + 0.2f);
                Schedule("Shot", reactionTime + 0.3f);
                shots = 3;
                break;
            default:
                break;
        }
        if (shots > 0) {
            nextFire = static_cast<float>(sv::Time().Time()) + fireRate;
            ammo -= static_cast<float>(shots);
        }
    }
    if (useRandomRateAndMode) {
        fireMode = sv::Rng().Range(1, 3);
        fireRate = sv::Rng().Range(0.5f, 1.0f);
    }
}

void NPC::Shot() {
    sv::Animator* a = animator.get();
    // A soldier reeling from a hit wastes the shot.
    if (a && a->GetBool("Hit")) return;
    // Aimed now, not where the last frame left the chest: the soldier may have turned since.
    if (lookAtTarget) AimAtPlayer();
    // The volley was due some tenths of a second ago; a soldier that has since walked behind
    // cover holds this round rather than fire it into the cover.
    if (!MuzzleLineClear()) {
        ammo += 1;
        return;
    }
    if (a) a->Play("Shot", 1, 0.0f);
    if (sv::ParticleSystem* flash = fireFX.get()) {
        flash->Stop(true, sv::ParticleStopBehavior::StopEmittingAndClear);
        flash->Play(true);
    }
    if (sv::ParticleSystem* shells = cartridgeEjection.get()) {
        shells->Stop(true, sv::ParticleStopBehavior::StopEmittingAndClear);
        shells->Play(true);
    }
    if (sv::AudioSource* s = source.get()) {
        s->SetVolume(std::min(DistanceVolume(Distance), 0.2f));
        if (fireSFX) s->PlayOnce(fireSFX);
    }
    if (GameManager* gm = GameManager::instance.get()) gm->bulletHitCount += 1;
    const sv::Transform* muzzle = shootPoint.get();
    if (!muzzle) return;
    auto& rng = sv::Rng();
    const float s = shootingAccuracySpread;
    const sv::Vector3 spread(rng.Range(-s, s), rng.Range(-s, s), rng.Range(-s, s));
    const sv::Vector3 dir = muzzle->forward() + spread;
    sv::RayHit hit;
    shotTally.fired += 1;
    if (!sv::Physics::CastRay(muzzle->position(), dir, hit)) {
        shotTally.passed += 1;
        return;
    }
    sv::Transform* hitT = hit.transform();
    if (hitT && hitT->root().object().Get<IHealth>()) {
        shotTally.hurt += 1;
    } else if (hit.distance < sv::math::Distance(muzzle->position(), PlayerSightPoint())) {
        shotTally.stoppedShort += 1;
        if (hit.distance < 2.0f) shotTally.stoppedNear += 1;
    } else {
        shotTally.passed += 1;
    }
    ApplyHit(hit);
}

void NPC::ApplyHit(const sv::RayHit& hit) {
    // 1. A tracer, unless the player is too close to see one.
    if (Distance >= 1.7f && bulletProjectile.valid()) {
        if (const sv::Transform* muzzle = shootPoint.get()) {
            auto& tracer =
                sv::ObjectPool::Current().Spawn(bulletProjectile, muzzle->position(), sv::math::kIdentity);
            tracer.transform().LookAt(hit.point);
            if (auto* rb = tracer.Get<sv::Rigidbody>()) {
                constexpr float kImpulse = 100;
                rb->SetVelocity(sv::Vector3(0));  // a reused streak starts from rest
                rb->SetRotation(tracer.transform().rotation());
                rb->ApplyForce(tracer.transform().forward() * kImpulse, sv::ForceKind::Impulse);
                // It ends where the shot did: a streak flying on would cross walls it never hit.
                const float flight =
                    rb->mass() > 0 ? sv::math::Distance(muzzle->position(), hit.point) * rb->mass() / kImpulse
                                   : 0.0f;
                if (auto* life = tracer.Get<DecalDestroyer>())
                    life->Restart(flight);
                else if (rb->mass() > 0)
                    sv::Destroy(tracer, flight);
            }
        }
    }
    // 2.
    HitParticlesFXManager(hit);
    sv::Transform* hitT = hit.transform();
    if (!hitT) return;
    // 3. Whatever can be hurt at the root of what was hit.
    if (IHealth* h = hitT->root().object().Get<IHealth>()) {
        DamageInfo d(sv::Rng().Range(3, damage));
        d.Sender = &object();
        info = d;
        Sender = &object();
        auto& indicator = sv::DamageEvents::Current();
        indicator.ShowIndicator(object(), sv::Color::White());
        h->TakeDamage(d);
        indicator.ShowIndicator(object());
    }
    // 4. Shooting targets fall over.
    if (hitT->object().HasTag("Target"))
        if (sv::Rigidbody* rb = hit.rigidbody()) rb->SetKinematic(false);
}

void NPC::HitParticlesFXManager(const sv::RayHit& hit) {
    const sv::Collider* c = hit.collider();
    const HitFxManager* fx = hitFXManager.get();
    if (!c || !fx || !c->sharedMaterial()) return;
    const sv::Prefab* effect = fx->EffectFor(c->sharedMaterial()->name());
    if (!effect) return;
    sv::ObjectPool::Current().Spawn(*effect, hit.point, sv::math::LookRotation(hit.normal), &c->transform());
}

void NPC::Reload() {
    if (GameManager* gm = GameManager::instance.get()) gm->bulletHitCount -= 4;
    if (reloadCount > 2) {
        if (IK* k = ik.get()) k->ikActive = false;
        reloadCount = 0;
        if (sv::Animator* a = animator.get()) {
            a->Play("Reload", 1, 0.0f);
            a->Set("IsReloading", true);
        }
    }
    reloadCount += 1;
    Schedule("AddAmmo", 2.5f);
}

void NPC::AddAmmo() {
    ammo = 10;
    isReloading = false;
    if (sv::Animator* a = animator.get()) a->Set("IsReloading", false);
    if (IK* k = ik.get()) k->ikActive = true;
}

// ---- being hurt ---------------------------------------------------------------------------

void NPC::GetHit(int amount) {
    lookAtTarget = true;
    Shout();
    if (sv::Animator* a = animator.get()) {
        a->Set("Hit", true);
        a->Play("Hit", 1, 0.0f);
    }
    if (IK* k = ik.get()) k->ikActive = false;
    // It heads for the shooter, and stays alarmed while it looks for him.
    Alert(PlayerPosition());
    health -= amount;
    PlayPainClip();
}

void NPC::PlayPainClip() {
    if (Distance > 20.0f || painSFX.empty()) return;
    sv::AudioSource* s = source.get();
    if (!s) return;
    s->SetVolume(DistanceVolume(Distance));
    s->PlayOnce(painSFX[static_cast<size_t>(sv::Rng().Range(0, static_cast<int>(painSFX.size())))]);
}

void NPC::SetHitFalse() {
    if (sv::Animator* a = animator.get()) a->Set("Hit", false);
    if (IK* k = ik.get()) k->ikActive = true;
}

void NPC::FightHit() {
    if (Distance > attackDistance) return;
    if (PlayerHealth* h = playerHealth.get()) h->TakeDamage(DamageInfo(damage));
}

// ---- death and removal --------------------------------------------------------------------

void NPC::Death() {
    if (dead_) return;
    dead_ = true;
    // 1. The match's kill accounting, done here rather than through the kit's death report.
    GameManager* gm = GameManager::instance.get();
    // Once the match is decided and paid, a late death (a grenade still rolling) counts no more.
    if (gm && !gm->levelFinished) {
        gm->levelKilledEnemies += 1;
        gm->EndlessModeIncreaseEnemyDifficulty();
        std::string text = std::to_string(gm->levelKilledEnemies);
        if (!gm->endlessMode) text += "/" + std::to_string(gm->LevelTotalEnemies);
        SetText(gm->enemiesCountText.get(), text);
    }
    // 2.
    if (HitFxManager* fx = hitFXManager.get()) fx->yPos = transform().position().y;
    // 3. Shots still on their way, the refill and the start-up call are void now.
    CancelAllScheduled();
    StopAllRoutines();
    // 4.
    if (sv::Transform* c = chest.get())
        if (sv::Transform* second = c->GetChild(1))
            if (auto* box = second->object().Get<sv::BoxCollider>()) box->SetEnabled(false);
    if (sv::Animator* a = animator.get()) a->SetEnabled(false);
    if (sv::Rigidbody* rb = m_Rigidbody.get()) rb->SetKinematic(true);
    if (IK* k = ik.get()) k->SetEnabled(false);
    if (sv::CapsuleCollider* c = m_Capsule.get()) c->SetEnabled(false);
    if (AIControl* c = aiControl.get()) c->SetEnabled(false);
    if (sv::NavAgent* n = agent.get()) n->SetEnabled(false);
    if (NPCStates* s = states.get()) s->SetEnabled(false);
    // 5. Rag doll.
    for (sv::Collider* c : GetAllInChildren<sv::Collider>())
        if (c->object().name() != "Neck") c->SetEnabled(true);
    for (sv::Rigidbody* rb : GetAllInChildren<sv::Rigidbody>()) rb->SetKinematic(false);
    if (auto* own = Get<sv::Collider>()) own->SetEnabled(false);
    // 6.
    if (gm) {
        gm->bulletHitCount -= 4;
        gm->EnemyKills += 1;
        if (gm->Guns.size() > 13)
            if (const sv::SceneObject* srs = gm->Guns[13].get(); srs && srs->activeSelf()) gm->UsedSRS += 1;
    }
    // 7.
    Schedule("TempFunc", 1.9f);
    sv::Destroy(object(), 2.0f);
    if (sv::Transform* box = transform().Find("AimAssist")) sv::Destroy(box->object());
    SetEnabled(false);
}

void NPC::TempFunc() {
    if (HitFxManager* fx = hitFXManager.get()) fx->GenerateObject();
    enemies::ReleaseLiveCount(object());
    if (sv::SceneObject* probe = visibilityCheckObject.get()) sv::Destroy(*probe);
}

void NPC::DestoryThis() {
    enemies::ReleaseLiveCount(object());
    if (sv::SceneObject* probe = visibilityCheckObject.get()) sv::Destroy(*probe);
    sv::Destroy(object());
}

void NPC::DestroyThis() {
    if (sv::SceneObject* probe = visibilityCheckObject.get()) sv::Destroy(*probe);
    sv::Destroy(object(), 0.1f);
}

void NPC::SetAimAssist(bool val) {
    if (health <= 0) return;
    if (sv::Transform* box = transform().Find("AimAssist")) box->object().SetActive(val);
}

// ---- where to go --------------------------------------------------------------------------

bool NPC::CheckTargetTransformVisibility() {
    const sv::SceneObject* probe = visibilityCheckObject.get();
    if (!probe || !player) return true;
    const sv::Vector3 from = PlayerSightPoint();
    // The soldier's own body stands in the line to places right behind it, and aim boxes are
    // no cover: neither hides a place it could go to.
    const auto hits =
        sv::Physics::CastRayAll(from, probe->transform().position() - from, sv::Physics::kInfinity,
                                sv::LayerMask::kDefaultQueryLayers, sv::TriggerQuery::Skip);
    const sv::Transform& own = transform();
    for (const sv::RayHit& hit : hits) {
        sv::Transform* t = hit.transform();
        if (!t || t == &own || t->IsChildOf(own)) continue;
        return t->object().name() == probe->name();
    }
    return true;
}

void NPC::GetRandomPositonOutsidePlayerFOV(const sv::Vector3& origin, float dist) {
    sv::SceneObject* probe = visibilityCheckObject.get();
    sv::NavSystem* nav = sv::NavSystem::Find();
    if (!probe || !nav) return;
    auto* col = probe->Get<sv::SphereCollider>();
    for (int attempt = 0; attempt < 10; ++attempt) {
        const sv::Vector3 candidate = origin + sv::Rng().InsideUnitSphere() * dist;
        sv::NavHit at;
        if (!nav->NearestPoint(candidate, at, 4.0f, 1)) continue;
        probe->transform().SetPosition(at.position + sv::math::kUp * 1.0f);
        // Re-entering the world puts the probe where it now stands for the very next query.
        if (col) {
            col->SetEnabled(false);
            col->SetEnabled(true);
        }
        if (!CheckTargetTransformVisibility()) {
            newPosition = at.position;
            DebugLog("Founded position is safe. Updating desiredPosition to it : Attempt " +
                     std::to_string(attempt));
            break;
        }
        DebugLog("No safe position found : Attempt " + std::to_string(attempt));
    }
    if (col) col->SetEnabled(false);
}

sv::Vector3 NPC::GetRandomPosition(const sv::Vector3& origin, float dist, uint32_t layermask) {
    const sv::NavSystem* nav = sv::NavSystem::Find();
    if (!nav) return sv::Vector3(0);
    const sv::Vector3 candidate = origin + sv::Rng().InsideUnitSphere() * dist;
    sv::NavHit hit;
    if (!nav->NearestPoint(candidate, hit, dist, layermask)) return sv::Vector3(0);
    return hit.position;
}

// ---- routines -----------------------------------------------------------------------------

sv::Routine NPC::FriendsRoutine() {
    std::vector<sv::Collider*> found;
    while (true) {
        friendsList.clear();
        const int layer = object().layer();
        sv::Physics::CollidersInSphere(transform().position(), 50.0f, found, sv::LayerMask::Of(layer));
        bool emptyEntry = false;
        for (sv::Collider* c : found) {
            if (&c->object() == &object()) continue;
            // A soldier's colliders sit on its bones: the soldier is the body part's owner.
            NPC* n = c->object().GetInParent<NPC>();
            if (n == this) continue;
            if (!n) {
                if (!emptyEntry) friendsList.emplace_back(nullptr);
                emptyEntry = true;
                continue;
            }
            const bool known = std::any_of(friendsList.begin(), friendsList.end(),
                                           [n](const sv::Ref<NPC>& r) { return r.get() == n; });
            if (!known) friendsList.emplace_back(n);
        }
        co_await sv::Seconds(0.5);
    }
}

bool NPC::Feeler(const sv::Ref<sv::Transform>& check) const {
    const sv::Transform* t = check.get();
    if (!t) return false;
    sv::RayHit hit;
    if (!sv::Physics::CastRay(t->position(), t->forward(), hit, 5.0f)) return false;
    const sv::Transform* hitT = hit.transform();
    if (!hitT) return false;
    const sv::Transform& root = const_cast<sv::Transform*>(hitT)->root();
    return root.object().HasTag("AI") && &root.object() != &object();
}

sv::Routine NPC::CheckForOtherEnemies() {
    while (true) {
        if (Distance <= 2.0f) {
            desiredPosition = GetRandomPosition(transform().position(), 50.0f, 1);
            co_await sv::Seconds(1.0);
        }
        if (Feeler(LeftCheck)) {
            desiredPosition = GetRandomPosition(transform().position(), 20.0f, 1);
            co_await sv::Seconds(0.5);
        }
        if (Feeler(RightCheck)) {
            desiredPosition = GetRandomPosition(transform().position(), 20.0f, 1);
            co_await sv::Seconds(0.5);
        }
        if (Feeler(FrontCheck)) {
            desiredPosition = GetRandomPosition(transform().position(), 20.0f, 1);
            co_await sv::Seconds(0.5);
        }
        co_await sv::Seconds(0.1);
    }
}
