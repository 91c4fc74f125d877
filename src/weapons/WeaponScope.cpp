// The scoped sniper: hold fire to raise the scope (the model hides, a dot crosshair and the
// scope overlay come up, the view zooms to the zoom slider), let go to shoot. The release
// starts the fire animation, whose event fires the round (SimpleSniperFire) and lowers the
// scope. The cancel button lowers it without a shot; it rises again only on a new press.
#include <algorithm>

#include "match/Crosshair.hpp"
#include "match/GameManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Slider.hpp"
#include "player/UInput.hpp"
#include "weapons/WeaponAnimationSystem.hpp"
#include "weapons/WeaponAttackSystem.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {

// The weapon model in hand: the weapon's second child and what it holds.
void ShowModel(sv::Transform& weapon, bool shown) {
    sv::Transform* model = weapon.GetChild(1);
    if (!model) return;
    for (sv::Renderer* r : model->object().GetAllInChildren<sv::Renderer>(true)) r->SetEnabled(shown);
}

// The "Scope" model: under the first child's first child.
void ShowScopeModel(sv::Transform& weapon, bool shown) {
    sv::Transform* first = weapon.GetChild(0);
    sv::Transform* sights = first ? first->GetChild(0) : nullptr;
    if (!sights) return;
    if (sv::Transform* scope = sights->Find("Scope")) scope->object().SetActive(shown);
}

}  // namespace

void WeaponAttackSystem::ShowScopeControls(bool shown) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (sv::Slider* s = gm->AwmScopeSlider.get()) s->object().SetActive(shown);
    if (sv::SceneObject* b = gm->CancelScopeBtn.get()) b->SetActive(shown);
}

void WeaponAttackSystem::RaiseScope() {
    sv::SceneObject* dot = dot_c_hair.get();
    if (!dot || dot->activeSelf()) return;
    dot->SetActive(true);
    if (Crosshair* c = c_hair.get()) c->object().SetActive(false);
    // The dot takes the crosshair's part when it is one; otherwise the hidden crosshair still
    // keeps the aim colour and auto-fire going.
    if (auto* dotCross = dot->Get<Crosshair>()) c_hair = dotCross;
    if (WeaponAnimationSystem* anim = weaponAnimationSystem.get())
        if (sv::SceneObject* overlay = anim->otherParts.get()) overlay->SetActive(true);
    ShowModel(transform(), false);
    ShowScopeModel(transform(), false);
}

void WeaponAttackSystem::LowerScope() {
    if (sv::SceneObject* dot = dot_c_hair.get()) dot->SetActive(false);
    c_hair = defC_Hair;
    if (Crosshair* c = c_hair.get()) c->object().SetActive(true);
    if (WeaponAnimationSystem* anim = weaponAnimationSystem.get())
        if (sv::SceneObject* overlay = anim->otherParts.get()) overlay->SetActive(false);
    ShowModel(transform(), true);
    ShowScopeModel(transform(), true);
}

void WeaponAttackSystem::ScopeAttackBehaviour() {
    GameManager* gm = GameManager::instance.get();
    WeaponReloadSystem* reload = weaponReloadSystem.get();
    WeaponAnimationSystem* anim = weaponAnimationSystem.get();
    if (!gm || !reload) return;
    const bool down = UInput::GetButtonDown("Fire");
    if (down || gm->autoShoot) {  // 1
        isPressed = true;
        cancelScopePressed = false;
    }
    const bool ready =
        reload->bulletCount > 0 && !reload->isReloading && anim && anim->isReady && reload->finishReloading;
    if (UInput::GetButton("Fire") && !isAttack && ready && !cancelScopePressed) {  // 2
        ShowScopeControls(true);
        RaiseScope();
        sv::Camera* cam = weaponCam.get();
        if (cam && !camLerpDone) {
            const sv::Slider* zoom = gm->AwmScopeSlider.get();
            const float want = zoom ? zoom->value() : 20.0f;
            cam->fieldOfView = sv::math::LerpUnclamped(cam->fieldOfView, want, 0.3f);
        }
        if (cam && cam->fieldOfView >= 19.0f && cam->fieldOfView <= 20.5f) camLerpDone = true;
    }
    if ((UInput::GetButtonUp("Fire") || gm->autoShoot) && !isAttack && ready && isPressed) {  // 3
        isPressed = false;
        anim->PlaySniperFireAnimation();
        camLerpDone = false;
        ShowScopeControls(false);
        Delay();
        return;
    }
    if (down && !isAttack && reload->bulletCount <= 0 && !reload->isReloading) {  // 4
        PlayWithVolume(emptySound);
        gm->PlaySfx(3);
        isAttack = true;
    }
    Delay();  // 5
}

void WeaponAttackSystem::ScopeRelease() {
    if (isPressed) return;
    if (sv::Camera* cam = weaponCam.get())
        cam->fieldOfView = sv::math::LerpUnclamped(cam->fieldOfView, 60.0f, 0.2f);
    ShowScopeControls(false);
}

void WeaponAttackSystem::SimpleSniperFire() {
    WeaponReloadSystem* reload = weaponReloadSystem.get();
    // The animation may only fire a round that is there; either way the scope comes down.
    if (reload && reload->bulletCount > 0) {
        Discharge();
        reload->bulletCount = std::max(0, std::min(reload->maxBulletCount, reload->bulletCount - 1));
        AttackParticleEffect();
        spreadSystem.CameraSpreadProcessing();
    }
    isPressed = false;
    isAttack = true;
    LowerScope();
}

void WeaponAttackSystem::CancelScope() {
    isPressed = false;
    camLerpDone = false;
    cancelScopePressed = true;
    c_hair = defC_Hair;
    if (Crosshair* c = c_hair.get()) c->object().SetActive(true);
    if (WeaponAnimationSystem* anim = weaponAnimationSystem.get())
        if (sv::SceneObject* overlay = anim->otherParts.get()) overlay->SetActive(false);
    ShowModel(transform(), true);
    ShowScopeModel(transform(), true);
    if (sv::SceneObject* dot = dot_c_hair.get()) dot->SetActive(false);
}

void WeaponAttackSystem::ChangeSniperScopeVal() {
    camLerpDone = true;
    const GameManager* gm = GameManager::instance.get();
    sv::Camera* cam = weaponCam.get();
    if (gm && cam)
        if (const sv::Slider* zoom = gm->AwmScopeSlider.get()) cam->fieldOfView = zoom->value();
}
