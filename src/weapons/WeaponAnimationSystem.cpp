#include "weapons/WeaponAnimationSystem.hpp"

#include "match/GameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "player/PlayerInventory.hpp"
#include "player/UInput.hpp"
#include "weapons/Weapon.hpp"
#include "weapons/WeaponAttackSystem.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace mk = weapons::marker;

std::string WeaponAnimationSystem::ActiveState() const {
    if (stateValue[Fire]) return stateName[Fire];
    for (int i = 0; i < kStateCount; ++i)
        if (stateValue[static_cast<size_t>(i)]) return stateName[static_cast<size_t>(i)];
    return "No active state";
}

void WeaponAnimationSystem::OnCreate() {
    Expose("ShouldCrossPlayFalse", &WeaponAnimationSystem::ShouldCrossPlayFalse);
    Expose("StateValCheck", &WeaponAnimationSystem::StateValCheck);
    Expose("snniperZoom", &WeaponAnimationSystem::snniperZoom);
    Expose("PlaySniperFireAnimation", &WeaponAnimationSystem::PlaySniperFireAnimation);
    Expose("StopSniperFireAnimation", &WeaponAnimationSystem::StopSniperFireAnimation);
    Expose("FinishReloadAnimFunctionAniamtionScript",
           &WeaponAnimationSystem::FinishReloadAnimFunctionAniamtionScript);
    Expose("DoublePistolFire", &WeaponAnimationSystem::DoublePistolFire);
    animator = Get<sv::Animator>();
    weaponReloadSystem = Get<WeaponReloadSystem>();
    weaponAttackSystem = Get<WeaponAttackSystem>();
    inventory = GetInParent<PlayerInventory>();
    stateValue.fill(false);
    stateValue[TakeUp] = true;
}

void WeaponAnimationSystem::SetInt(const char* name, int value) {
    if (sv::Animator* a = animator.get(); a && a->HasParameter(name)) a->Set(name, value);
}

void WeaponAnimationSystem::SetFloat(const char* name, float value) {
    if (sv::Animator* a = animator.get(); a && a->HasParameter(name)) a->Set(name, value);
}

void WeaponAnimationSystem::PlaySniperFireAnimation() {
    stateValue[Fire] = true;
    SetInt("Fire", 1);
}

void WeaponAnimationSystem::StopSniperFireAnimation() {
    stateValue[Fire] = false;
    SetInt("Fire", -1);
}

void WeaponAnimationSystem::FinishReloadAnimFunctionAniamtionScript() {
    if (WeaponReloadSystem* r = weaponReloadSystem.get()) r->isButtonPressed = false;
    stateValue[Reload] = false;
    SetInt("Reload", -1);
}

void WeaponAnimationSystem::OnFrame() {
    sv::Animator* anim = animator.get();
    if (!anim || !anim->hasController()) {
        // Without an animator there is no draw to wait for: ready from the first frame in hand.
        isReady = true;
        return;
    }
    GameManager* gm = GameManager::instance.get();
    const bool autoShoot = gm && gm->autoShoot;
    const bool pressed = UInput::GetButtonDown("Fire") || autoShoot;
    const bool held = UInput::GetButton("Fire") || autoShoot;
    if (UInput::GetButtonUp("Fire")) stateValue[Fire] = false;
    if (weapons::HasMarker(object(), mk::CrossBow))
        if (const WeaponReloadSystem* r = weaponReloadSystem.get())
            SetFloat("Blend", r->bulletCount < 1 ? 1.0f : 0.0f);
    FireParameter(pressed, held);
    ReloadParameter();
    const PlayerInventory* inv = inventory.get();
    if (inv && inv->isSelect && anim->HasParameter("TakeOut")) anim->Trigger("TakeOut");
    if (!isReady) isReady = !anim->CurrentState(0).IsName(kDrawState);
}

void WeaponAnimationSystem::FireParameter(bool pressed, bool held) {
    const WeaponReloadSystem* r = weaponReloadSystem.get();
    if (!r) return;
    const int b = r->bulletCount;
    const bool reloading = stateValue[Reload];
    const bool scoped = weapons::HasMarker(object(), mk::Sniper);
    // The scoped sniper's shot animation is started by its scope (PlaySniperFireAnimation)
    // and ended by the animation itself.
    if (scoped) {
        if (pressed && b <= 0 && !reloading) {
            stateValue[Fire] = true;
            SetInt("Fire", 0);
        }
        return;
    }
    int fire = -1;
    if (pressed && b >= 1 && !reloading)
        fire = 1;
    else if (held && b >= 1)
        fire = 2;
    else if (pressed && b <= 0 && !reloading)
        fire = 0;
    stateValue[Fire] = fire >= 0;
    SetInt("Fire", fire);
    if (fire >= 0 && weapons::HasMarker(object(), mk::Double))
        SetFloat("Blend", doublePistolFireCheck ? 1.0f : 0.0f);
}

void WeaponAnimationSystem::ReloadParameter() {
    WeaponReloadSystem* r = weaponReloadSystem.get();
    if (!r || r->clipCount <= 0) return;
    if (r->isButtonPressed && !stateValue[Reload]) {
        r->isButtonPressed = false;
        stateValue[Reload] = true;
        SetInt("Reload", 0);
        const int missing = r->maxBulletCount - r->bulletCount - 1;
        if (weapons::HasMarker(object(), mk::Shotgun)) {
            StateVal3Check = false;
            stateValue[Fire] = false;
            SetInt("Fire", -1);
            const ShotGunReloadingAnimation* table = ShotGunReloadingAnimation::instance.get();
            if (table && missing >= 0 && missing < static_cast<int>(table->ReloadingAnimationNum.size()))
                SetFloat("Blend", table->ReloadingAnimationNum[static_cast<size_t>(missing)]);
        } else if (weapons::HasMarker(object(), mk::HMG)) {
            SetFloat("Blend", r->bulletCount >= 1 && r->bulletCount <= 6 ? 1.0f : 0.0f);
        } else if (r->reloadType == ReloadType::Sequential) {
            // One reload variant per number of missing rounds.
            SetFloat("Blend", static_cast<float>(missing < 0 ? 0 : missing));
        } else if (!weapons::HasMarker(object(), mk::Double)) {
            // The longer variant from an empty magazine.
            SetFloat("Blend", r->bulletCount <= 0 ? 1.0f : 0.0f);
        }
    } else if (!r->isReloading) {
        r->isButtonPressed = false;
        stateValue[Reload] = false;
        SetInt("Reload", -1);
    }
}

void WeaponAnimationSystem::OnDisabled() {
    isReady = false;
    EmptyZoom = false;
    StateVal3Check = false;
    stateValue[Fire] = false;
    stateValue[Reload] = false;
    if (WeaponReloadSystem* r = weaponReloadSystem.get()) r->isButtonPressed = false;
}
