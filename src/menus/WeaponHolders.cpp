/*
 * Keeps the ammunition labels of the HUD's weapon holders current and lends the player a weapon
 * when he walks into a pickup. Both halves read the rounds from the WeaponReloadSystem on
 * GameManager's Guns. A pickup saves that gun's counts, points the third holder and the HUD at it,
 * loads it and selects it. The isScarPickedUp, isCarbinPickedUp and isAkPickedUp flags it raises
 * stop the periodic label refresh.
 */
#include "menus/WeaponHolders.hpp"

#include "match/GameManager.hpp"
#include "match/HUDManager.hpp"
#include "menus/GunSelection.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Text.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {
// Gives null for a missing manager, an index outside Guns, an empty entry or a gun without the
// component, so callers need one check.
WeaponReloadSystem* Reload(int weapon) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || weapon < 0 || static_cast<size_t>(weapon) >= gm->Guns.size()) return nullptr;
    sv::SceneObject* g = gm->Guns[static_cast<size_t>(weapon)].get();
    return g ? g->Get<WeaponReloadSystem>() : nullptr;
}
// Takes over red, green and blue but keeps the graphic's own alpha, so a half-transparent frame
// stays half transparent.
void Tint(sv::Graphic* g, const sv::Color& c) {
    if (!g) return;
    const float a = g->color.a;
    g->color = c;
    g->color.a = a;
}
}  // namespace

// ---- holder labels -------------------------------------------------------------------------

void ChangeUIGunsClr::OnStart() {
    Refresh(false);
}

void ChangeUIGunsClr::Refresh(bool colour) {
    // A weapon that can't be found reads as 0 and 0, and so is coloured red like an empty one.
    const WeaponReloadSystem* r = Reload(numOfGun);
    const int loaded = r ? r->bulletCount : 0, spare = r ? r->clipCount : 0;
    sv::Transform& t = transform();
    if (t.childCount() > 0)
        if (auto* text = t.GetChild(0)->object().Get<sv::Text>()) text->SetText(std::to_string(loaded));
    if (t.childCount() > 2)
        if (auto* text = t.GetChild(2)->object().Get<sv::Text>()) text->SetText(std::to_string(spare));
    if (!colour) return;
    const sv::Color c = loaded > 0 || spare > 0 ? whiteColor : redColor;
    for (int i = 0; i < t.childCount(); ++i) Tint(t.GetChild(i)->object().Get<sv::Text>(), c);
    if (sv::SceneObject* pictures = Gun.get())
        for (int i = 0; i < pictures->transform().childCount(); ++i) {
            sv::SceneObject& p = pictures->transform().GetChild(i)->object();
            // Only the picture now showing is tinted; a hidden one keeps its old colour until a
            // refresh finds it active.
            if (p.activeSelf()) Tint(p.Get<sv::Image>(), c);
        }
    if (sv::SceneObject* frame = Outline.get()) Tint(frame->Get<sv::Image>(), c);
}

void ChangeUIGunsClr::OnFrame() {
    // Refreshes on every tenth frame. The count goes on while a weapon is lent, since it is raised
    // before the flags are looked at.
    if (++frames % 10 != 0) return;
    const GameManager* gm = GameManager::instance.get();
    // While a picked-up weapon is lent its holder shows the lent rounds; the loadout's wait.
    if (gm && (gm->isScarPickedUp || gm->isCarbinPickedUp || gm->isAkPickedUp)) return;
    Refresh(true);
}

// ---- weapon pickups ------------------------------------------------------------------------

void RotateObject::OnEnabled() {
    if (isDestroy) sv::Destroy(object(), time);
}

void RotateObject::OnFrame() {
    transform().Rotate({0, speed, 0}, sv::Space::World);
}

void RotateObject::OnTriggerBegin(sv::Collider& other) {
    if (!other.object().HasTag("Player")) return;
    GameManager* gm = GameManager::instance.get();
    // Guns 0 to 2 are never handed out here, which also keeps the picture index gunNum - 3 from
    // going negative.
    if (!gm || gunNum < 3 || static_cast<size_t>(gunNum) >= gm->Guns.size()) return;
    const sv::SceneObject* gun = gm->Guns[static_cast<size_t>(gunNum)].get();
    // The weapon already in hand leaves the pickup where it lies.
    if (!gun || gun->activeSelf()) return;
    // Cleared first so that at most one of the three is raised afterwards.
    gm->isScarPickedUp = gm->isCarbinPickedUp = gm->isAkPickedUp = false;
    sv::SceneObject* holder = gm->GunHolder3.get();
    if (holder) holder->SetActive(true);
    gm->isPickedUpWeapon = true;
    WeaponReloadSystem* reload = Reload(gunNum);
    if (reload && (gunNum == 6 || gunNum == 8 || gunNum == 9)) {
        std::array<int, 2>& saved = gunNum == 6   ? gm->ScarBulletsCount
                                    : gunNum == 8 ? gm->CarbinBulletsCount
                                                  : gm->AkBulletsCount;
        // Magazine first, then reserve. This must come before the gun's counts are overwritten
        // further down, or its own rounds would be lost.
        saved = {reload->bulletCount, reload->clipCount};
        (gunNum == 6 ? gm->isScarPickedUp : gunNum == 8 ? gm->isCarbinPickedUp : gm->isAkPickedUp) = true;
    }
    if (holder && holder->transform().childCount() > 0) {
        sv::Transform& pictures = *holder->transform().GetChild(0);
        // The pictures start at gun 3: gun 6 shows picture 3 and hides the others.
        for (int i = 0; i < pictures.childCount(); ++i)
            pictures.GetChild(i)->object().SetActive(i == gunNum - 3);
        if (holder->transform().childCount() > 1) {
            sv::Transform& labels = *holder->transform().GetChild(1);
            if (auto* c = labels.object().Get<ChangeUIGunsClr>()) c->numOfGun = gunNum;
            if (auto* hud = gm->hudManager ? gm->hudManager->Get<HUDManager>() : nullptr) {
                // The HUD is given the same two children that Refresh writes, 0 for the magazine
                // and 2 for the reserve. A label group with too few children gives it null.
                hud->bulletCount = labels.childCount() > 0 ? &labels.GetChild(0)->object() : nullptr;
                hud->clipCount = labels.childCount() > 2 ? &labels.GetChild(2)->object() : nullptr;
            }
        }
    }
    if (auto* panel = GunSelection::instance.get())
        for (sv::SceneObject* h :
             {panel->PistolHolder.get(), panel->GunHolder.get(), panel->GunHolder2.get()})
            GunSelection::SetHolderActive(h, false);
    if (reload) {
        // Loaded after the old counts were saved and before SelectGun, so the gun is selected with
        // its new rounds in place.
        reload->bulletCount = sv::Rng().Range(15, 31);
        reload->clipCount = 0;
    }
    gm->SelectGun(gunNum);
    sv::Destroy(object());
}
