/*
 * Picks one gun index per soldier and uses it everywhere. OnCreate draws num, OnStart shows that
 * gun and hands its muzzle, flash, sound and grip to the soldier's kit parts and IK, and
 * GenerateObject later uses the same num to choose the gun pickup. The delayed drop goes through
 * the scheduler by name and passes its flag along in a member.
 */
#include "weapons/HitFxManager.hpp"

#include "enemies/AgentRefHolder.hpp"
#include "enemies/IK.hpp"
#include "enemies/LiveEnemy.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/SquadAim.hpp"
#include "platform/kits/squad/SquadGun.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace {
// Gives nullptr for an index past the end, so a parallel list may be shorter than guns; callers
// then leave the existing setting alone.
template <class T>
T* At(const std::vector<sv::Ref<T>>& list, int i) {
    return (i >= 0 && i < static_cast<int>(list.size())) ? list[static_cast<size_t>(i)].get() : nullptr;
}
}  // namespace

void HitFxManager::OnCreate() {
    Expose("GenerateObject", [this](const sv::NamedArg&) { GenerateObject(); });
    ik = Get<IK>();
    if (!ik) ik = GetInParent<IK>();
    agentRefHolder = Get<AgentRefHolder>();
    // The upper bound is exclusive, so three guns give 0, 1 or 2.
    num = guns.empty() ? 0 : sv::Rng().Range(0, static_cast<int>(guns.size()));
}

void HitFxManager::OnStart() {
    for (auto& g : guns)
        if (sv::SceneObject* o = g.get()) o->SetActive(false);
    if (sv::SceneObject* chosen = At(guns, num)) chosen->SetActive(true);
    sv::Transform* muzzle = At(shootPoints, num);
    // A kit soldier's gun and aim shoot from the chosen gun.
    if (const AgentRefHolder* holder = agentRefHolder.get())
        if (const sv::Transform* parent = holder->myParent.get()) {
            sv::SceneObject& soldier = parent->object();
            if (auto* gun = soldier.GetInChildren<sv::squad::SquadGun>()) {
                if (muzzle) gun->bulletSpawnPoint = muzzle;
                if (sv::ParticleSystem* flash = At(muzzleFlashes, num)) gun->muzzleFlash = &flash->object();
                if (num >= 0 && num < static_cast<int>(fireSounds.size()))
                    gun->shotSound = fireSounds[static_cast<size_t>(num)];
            }
            if (auto* aim = soldier.GetInChildren<sv::squad::SquadAim>(); aim && muzzle)
                aim->aimPoint = muzzle;
        }
    if (IK* k = ik.get())
        if (sv::Transform* grip = At(IKPoints, num)) k->leftHandObj = grip;
}

const sv::Prefab* HitFxManager::EffectFor(std::string_view surface) const {
    const sv::Prefab* effect = nullptr;
    if (surface == "Wood")
        effect = &WoodEffect;
    else if (surface == "Sand")
        effect = &SandEffect;
    else if (surface == "Stone")
        effect = &StoneEffect;
    else if (surface == "Metal")
        effect = &MetalEffect;
    // A known surface whose prefab is unset is reported like an unknown one, so callers have a
    // single null case to handle.
    return effect && effect->valid() ? effect : nullptr;
}

void HitFxManager::GenerateObject(float delay, bool generateObjAfterEnemyDie) {
    // The scheduled call takes no arguments, so the flag waits here; a second request before the
    // drop overwrites it.
    generateObjAfterEnemyDied = generateObjAfterEnemyDie;
    Schedule("GenerateObject", delay);
}

void HitFxManager::GenerateObject() {
    auto& rng = sv::Rng();
    const sv::Prefab* drop = nullptr;
    // Even odds between the soldier's own gun and one of the other pickups.
    if (rng.Range(0, 2) == 0) {
        // A gun without a LootGuns entry drops nothing; the other list is not tried instead.
        if (num >= 0 && num < static_cast<int>(LootGuns.size())) drop = &LootGuns[static_cast<size_t>(num)];
    } else if (!LootItems.empty()) {
        drop = &LootItems[static_cast<size_t>(rng.Range(0, static_cast<int>(LootItems.size())))];
    }
    if (drop && drop->valid()) {
        const sv::Vector3 at = transform().position();
        sv::Spawn(*drop, {at.x, yPos + 0.2f, at.z}, drop->rotation);
    }
    // Runs even when nothing was dropped. The flag is cleared first, so a later plain drop does
    // not release the count again.
    if (generateObjAfterEnemyDied) {
        generateObjAfterEnemyDied = false;
        enemies::ReleaseLiveCount(object());
    }
}
