#include "match/Crosshair.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/ui/Graphic.hpp"
#include "player/PlayerInventory.hpp"
#include "weapons/WeaponAnimationSystem.hpp"
#include "weapons/WeaponReloadSystem.hpp"

void Crosshair::OnCreate() {
    sv::Ref<sv::Image>* slots[] = {&up, &down, &left, &right};
    for (size_t i = 0; i < pieces.size() && i < 4; ++i)
        if (!*slots[i])
            if (sv::SceneObject* o = pieces[i].get()) *slots[i] = o->Get<sv::Image>();
}

void Crosshair::ShowPieces(bool shown) {
    for (auto* piece : {up.get(), down.get(), left.get(), right.get()})
        if (piece) piece->object().SetActive(shown);
}

void Crosshair::ActiveCrossHair() {
    active = true;
    ShowPieces(true);
}

void Crosshair::DeActiveCrossHair() {
    active = false;
    ShowPieces(false);
}

void Crosshair::SetActive(bool shown) {
    ShowPieces(shown);
}

void Crosshair::SetColor(const sv::Color& color) {
    for (auto* piece : {up.get(), down.get(), left.get(), right.get()})
        if (piece) piece->color = color;
}

sv::Color Crosshair::CurrentColor() const {
    const sv::Image* piece = up.get();
    return piece ? piece->color : greenColor;
}

void Crosshair::ActiveWeapon() {
    weaponAnimationSystem = nullptr;
    weaponReloadSystem = nullptr;
    PlayerInventory* inv = inventory.get();
    sv::Transform* weapon = inv ? inv->GetActiveWeapon() : nullptr;
    if (!weapon) return;
    weaponAnimationSystem = weapon->object().Get<WeaponAnimationSystem>();
    weaponReloadSystem = weapon->object().Get<WeaponReloadSystem>();
}

void Crosshair::PlayCrossHairDiagonal() {
    if (auto* a = CHDiagonalAnimator.get()) a->Play("CrossHairDiagonalAnim", -1, 0.0f);
}
