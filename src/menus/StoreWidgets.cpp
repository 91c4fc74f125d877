/*
 * Runs the widgets around the weapon store: statistic bars, list buttons, the turning 3D model and
 * the loadout cards. A tap on a list button goes to the store or the match's panel by scene, and
 * drags go to the model the menu manager is showing. A card reads the loadout keys whenever it is
 * enabled and fills itself from that weapon's model; its change buttons open the store with the
 * list cut down to weapons the slot may take. The widgets reach each other through static instance
 * references that can be empty, so these are tested before use.
 */
#include "menus/StoreWidgets.hpp"

#include <algorithm>

#include "menus/GunSelection.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "menus/WeaponSelectionMainMenu.hpp"
#include "menus/WeaponStatsUI.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Routine.hpp"
#include "platform/render/Material.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RefSteps.hpp"
#include "platform/ui/Text.hpp"

namespace {
namespace key = menus::prefkey;
using sv::Show;
}  // namespace

// ---- statistic bars -----------------------------------------------------------------------

namespace menus {

// A tie for the top gives None: 0.5, 0.5 and 0.3 have no strict largest, so no bar is picked out.
LargestStat StrictlyLargest(float d, float f, float c) {
    if (d > f && d > c) return LargestStat::Damage;
    if (f > d && f > c) return LargestStat::FireRate;
    if (c > d && c > f) return LargestStat::ClipSize;
    return LargestStat::None;
}

// Damage and clip size are divided by 100 to become fill shares, so a damage of 35 fills 0.35;
// fire rate and refill time are used as they stand. The order x, y, z, w must match the `bars`
// arrays in SetAtOnce and EaseTowards.
sv::Vector4 StatBars::Targets(const WeaponStatsUI& s) {
    return {float(s.Damage) / 100.0f, s.FireRate, float(s.ClipSize) / 100.0f, s.RefillTime};
}

// Compares the targets, not the current fills, so the colours are right while the bars are still
// moving. The refill bar takes no part and keeps its colour.
void StatBars::Colour(const sv::Vector4& t) const {
    const LargestStat top = StrictlyLargest(t.x, t.y, t.z);
    auto paint = [&](const sv::Ref<sv::Image>& bar, LargestStat which) {
        if (auto* b = bar.get()) b->color = top == which ? green : orange;
    };
    paint(damage, LargestStat::Damage);
    paint(fireRate, LargestStat::FireRate);
    paint(clipSize, LargestStat::ClipSize);
}

void StatBars::SetAtOnce(const sv::Vector4& t) const {
    const sv::Ref<sv::Image>* bars[] = {&damage, &fireRate, &clipSize, &refill};
    for (int i = 0; i < 4; ++i)
        if (auto* b = bars[i]->get()) b->SetFillAmount(t[i]);
}

// Moves each bar by a share of the distance left, so the steps shrink: from 0.2 towards 0.6 with a
// share of 0.25 it goes to 0.3, then 0.375. A share of 1 lands on the target.
void StatBars::EaseTowards(const sv::Vector4& t, float share) const {
    const sv::Ref<sv::Image>* bars[] = {&damage, &fireRate, &clipSize, &refill};
    for (int i = 0; i < 4; ++i)
        if (auto* b = bars[i]->get()) b->SetFillAmount(b->fillAmount() + (t[i] - b->fillAmount()) * share);
}

}  // namespace menus

// ---- list buttons -------------------------------------------------------------------------

void BtnListener::OnEnabled() {
    auto* b = object().Get<sv::Button>();
    if (!b) return;
    // Clearing first keeps repeated enabling from stacking listeners, which would handle one tap
    // several times. It also drops listeners added by others.
    b->onClick.RemoveAllListeners();
    // The listener holds a reference that is checked at each tap, so a tap after this component is
    // gone does nothing.
    sv::Ref<BtnListener> self(this);
    b->onClick.AddListener([self] {
        if (auto* s = self.get()) s->Tapped();
    });
}

void BtnListener::OnDisabled() {
    if (auto* b = object().Get<sv::Button>()) b->onClick.RemoveAllListeners();
}

void BtnListener::Tapped() {
    // In the main menu a missing store ends the tap here; it does not fall through to the match's
    // panel.
    if (sv::Engine::Current().scenes.ActiveName() == "MainMenu") {
        if (auto* store = WeaponSelectionMainMenu::instance.get()) store->GetActiveWeapon(gunName, gunNum);
    } else if (auto* panel = GunSelection::instance.get()) {
        panel->SelectGuns(gunName, gunNum);
    }
}

// ---- the 3D viewer ------------------------------------------------------------------------

void Rotator::ApplySkin(int s) const {
    auto apply = [s](const std::shared_ptr<sv::Material>& mat, const std::vector<std::string>& list) {
        // The list holds pairs, main texture then gloss map, so skin 1 uses entries 2 and 3. A
        // negative skin, or one whose pair is incomplete, leaves the material as it is.
        if (!mat || s < 0 || static_cast<size_t>(2 * s + 1) >= list.size()) return;
        const std::string& base = list[static_cast<size_t>(2 * s)];
        const std::string& gloss = list[static_cast<size_t>(2 * s + 1)];
        // The gloss map goes to a different texture slot in each workflow; a material of another
        // workflow is left alone.
        switch (mat->workflow()) {
            case sv::ShaderWorkflow::Specular:
                mat->SetMainTexture(base);
                mat->SetTexture(sv::kSpecGlossMap, gloss);
                break;
            case sv::ShaderWorkflow::Metallic:
                mat->SetMainTexture(base);
                mat->SetTexture(sv::kMetallicGlossMap, gloss);
                break;
            case sv::ShaderWorkflow::Other:
                break;
        }
    };
    if (!scopeSkins.empty()) apply(scopeMat, scopeSkins);
    apply(weaponMat, Skins);
}

// Keeps the resting pose before OnEnabled shifts the model. Every later slide and reset starts
// from these two values, so they must not be taken again while the model is moving.
void Rotator::OnCreate() {
    startLocal_ = transform().localPosition();
    startRotation_ = transform().localRotation();
}

void Rotator::Target() {
    DynamicPos = {detailsHide ? CenterXValue : startLocal_.x, startLocal_.y, startLocal_.z};
}

void Rotator::OnEnabled() {
    if (sv::Transform* frost = transform().Find("Frost")) frost->object().SetActive(false);
    transform().SetLocalRotation(startRotation_);
    sv::Vector3 p = startLocal_;
    // Starts the model to one side of its resting place: with a resting x of 1 it begins at 4 and
    // slides left, or at -5 and slides right.
    p.x += moveLeft ? 3.0f : -6.0f;
    slideSpeed_ = moveLeft ? moveSpeedLeft : moveSpeedRight;
    transform().SetLocalPosition(p);
    Target();
    // Dragging stays off until OnFrame reports that the model has arrived.
    shouldDrag = false;
}

void Rotator::OnFrame() {
    const sv::Vector3 now = transform().localPosition();
    const sv::Vector3 to = DynamicPos - now;
    const float step = slideSpeed_ * sv::Time().RealFrameTime();
    const float left = glm::length(to);
    // Lands exactly on the target when this frame's step would reach or pass it, which prevents
    // swinging back and forth. The small limit also keeps the division below away from a distance
    // near zero.
    if (left <= step || left < 1e-5f) {
        transform().SetLocalPosition(DynamicPos);
        shouldDrag = true;
    } else {
        transform().SetLocalPosition(now + to / left * step);
    }
}

// Unlike OnEnabled, leaves the model where it is and lets it slide from there to the newly worked
// out target, for instance after detailsHide has changed.
void Rotator::SetFromCurrentPosRot() {
    transform().SetLocalRotation(startRotation_);
    Target();
    slideSpeed_ = 3.5f;
    shouldDrag = false;
}

void Rotator::Drag(float dx) {
    if (!shouldDrag) return;
    dragging = true;
    // Spins about the downward axis, so a drag to the right turns the muzzle to the right.
    transform().SetLocalRotation(sv::math::AngleAxis(dx * speed, {0, -1, 0}) * transform().localRotation());
}

// Counts only if Drag has really turned the model, so a touch made during the slide does not mark
// the tutorial as done.
void Rotator::Release() {
    if (!dragging) return;
    sv::Preferences().SetInt(key::WeaponTutorial, 1);
    if (auto* a = tutorialHint.get())
        a->Play("HandFadeOut", 1);
    else if (auto* store = WeaponSelectionMainMenu::instance.get())
        Show(store->Tutorial, false);  // a hint without its fade goes at once
    dragging = false;
}

namespace {
Rotator* ShownModel() {
    auto* m = MainMenuManager::instance.get();
    const size_t n = m ? static_cast<size_t>(m->preWeaponNum) : 0;
    // A negative preWeaponNum becomes a very large size_t and fails the size test, so it needs no
    // check of its own.
    if (!m || n >= m->Weapons.size() || !m->Weapons[n] || !m->Weapons[n]->activeInHierarchy()) return nullptr;
    return m->Weapons[n]->Get<Rotator>();
}
}  // namespace

void WeaponDragArea::OnDrag(sv::PointerEvent& e) {
    if (Rotator* r = ShownModel()) r->Drag(e.delta.x);
}
void WeaponDragArea::OnEndDrag(sv::PointerEvent&) {
    if (Rotator* r = ShownModel()) r->Release();
}

void PurchaseFlash::OnFrame() {
    left_ -= sv::Time().RealFrameTime();
    if (left_ <= 0) object().SetActive(false);
}

// ---- loadout cards -----------------------------------------------------------------------

void CombatSelectedWeapons::OnCreate() {
    // These names are plain strings, so the compiler cannot match them with whatever uses them;
    // the spelling "Wepaons" is part of the name.
    Expose("ChangeBackupWeapon", &CombatSelectedWeapons::ChangeBackupWeapon);
    Expose("ChangePrimaryWepaons", &CombatSelectedWeapons::ChangePrimaryWepaons);
    Expose("ChangeSecondaryWepaons", &CombatSelectedWeapons::ChangeSecondaryWepaons);
    Expose("OpenWeaponShop", &CombatSelectedWeapons::OpenWeaponShop);
    Expose("AddMedkits", &CombatSelectedWeapons::AddMedkits);
    Expose("AddGrenades", &CombatSelectedWeapons::AddGrenades);
}

// Switches the card between two faces: the weapon's details, or the notice with the shop button.
// OnEnabled uses it for the secondary slot only.
void CombatSelectedWeapons::OwnedState(bool owned) {
    Show(didntBuyText, !owned);
    Show(weaponShopBtn, !owned);
    for (auto* o : {&glow, &details, &changeBtn}) Show(*o, owned);
    if (auto* t = WeaponNameText.get()) t->object().SetActive(owned);
    if (auto* t = WeaponTypeTxt.get()) t->object().SetActive(owned);
}

void CombatSelectedWeapons::Fill(int weapon) {
    auto* m = MainMenuManager::instance.get();
    // A slot naming a weapon without a model (a damaged save) shows the card empty.
    if (!m || weapon < 0 || static_cast<size_t>(weapon) >= m->Weapons.size() ||
        !m->Weapons[static_cast<size_t>(weapon)])
        return;
    // The main cards' pictures start at weapon 3, so weapon 7 uses picture 4. A pistol number on a
    // main card gives a negative index and shows no picture, though its name and bars are still
    // filled in.
    const int picture = backupWeapon ? weapon : weapon - 3;
    if (picture >= 0 && static_cast<size_t>(picture) < weapons.size()) {
        sv::SceneObject* pic = weapons[static_cast<size_t>(picture)].get();
        Show(weapons[static_cast<size_t>(picture)], true);
        // The picture wears the weapon's equipped finish.
        const Rotator* r = m->Weapons[static_cast<size_t>(weapon)]->Get<Rotator>();
        if (auto* img = pic ? pic->Get<sv::Image>() : nullptr; img && r && r->skinCount() > 0) {
            int s = sv::Preferences().GetInt(key::WeaponSkin(weapon));
            // A skin number the model does not have falls back to skin 0, which keeps the index 2
            // * s below inside the list.
            if (s < 0 || s >= r->skinCount()) s = 0;
            const std::string side = r->skinPicture ? r->skinPicture(s) : std::string();
            img->sprite = side.empty() ? r->Skins[static_cast<size_t>(2 * s)] : side;
        }
    }
    const WeaponStatsUI* s = m->Weapons[static_cast<size_t>(weapon)]->Get<WeaponStatsUI>();
    if (!s) return;
    if (auto* t = WeaponNameText.get()) t->SetText(s->weaponName);
    if (auto* t = WeaponTypeTxt.get()) t->SetText(s->weaponType);
    if (s->weaponTypeIconNum >= 0 && static_cast<size_t>(s->weaponTypeIconNum) < weaponIcons.size())
        Show(weaponIcons[static_cast<size_t>(s->weaponTypeIconNum)], true);
    // Works on a copy, so the manager's colours do not replace the card's own; the copy still
    // refers to the same bar images.
    menus::StatBars b = bars;
    if (m) b.green = m->greenColor, b.orange = m->orangeColor;
    const sv::Vector4 t = menus::StatBars::Targets(*s);
    b.SetAtOnce(t);
    b.Colour(t);
}

void CombatSelectedWeapons::OnEnabled() {
    sv::Prefs& prefs = sv::Preferences();
    if (Items) {
        if (auto* t = GrenadesText.get()) t->SetText(std::to_string(prefs.GetInt(key::TotalGrenades)));
        if (auto* t = MedkitsText.get()) t->SetText(std::to_string(prefs.GetInt(key::TotalMedkits)));
    }
    // Everything is hidden first because Fill only switches things on; without this the picture
    // and icon of the previous weapon would stay visible.
    for (auto& w : weapons) Show(w, false);
    for (auto& i : weaponIcons) Show(i, false);
    if (primaryWeapon && prefs.Has(key::SelectedWeapon1)) Fill(prefs.GetInt(key::SelectedWeapon1));
    if (secondaryWeapon) {
        if (prefs.Has(key::SelectedWeapon2)) {
            OwnedState(true);
            Fill(prefs.GetInt(key::SelectedWeapon2));
        } else {
            int found = -1;
            const int count =
                MainMenuManager::instance ? static_cast<int>(MainMenuManager::instance->Weapons.size()) : 0;
            // Takes the lowest owned number from 4 up that the primary slot does not hold. With 5
            // and 8 owned and 5 as primary, it picks 8.
            for (int n = 4; n < count && found < 0; ++n)
                if (menus::WeaponOwned(sv::Preferences(), n) && n != prefs.GetInt(key::SelectedWeapon1))
                    found = n;
            if (found >= 0) {
                // Stored so that the next enabling finds the key and skips the search. It has to
                // be written before LoadSlots is called below.
                prefs.SetInt(key::SelectedWeapon2, found);
                OwnedState(true);
                Fill(found);
                if (auto* store = WeaponSelectionMainMenu::instance.get()) store->LoadSlots();
            } else {
                OwnedState(false);
            }
        }
    }
    if (backupWeapon && prefs.Has(key::SelectedWeapon0)) Fill(prefs.GetInt(key::SelectedWeapon0));
}

namespace {
// Every card button opens the store from the pre-combat panel, and back returns there.
MainMenuManager* OpenStoreFromCard(CombatSelectedWeapons& card) {
    auto* m = MainMenuManager::instance.get();
    if (!m) return nullptr;
    m->backToCombatScreen = true;
    m->OnClickBtn("WeaponSelection");
    (void)card;
    Show(m->preCombatPanel, false);
    return m;
}
// Blanks the whole list, so callers must run it before they switch on the buttons they want to
// offer.
void HideEveryListButton(WeaponSelectionMainMenu& store) {
    for (size_t n = 0; n < store.gunsSelecionMarks.size(); ++n)
        if (sv::SceneObject* b = store.ListButton(static_cast<int>(n))) b->SetActive(false);
}
// Shows the weapon of the slot once the store has opened (its own scroll waits the same).
sv::Routine ShowSlotWeaponSoon(int weapon) {
    // Both instances are fetched after the wait, not before, since either may be gone by then. The
    // weapon number is a by-value parameter and is kept in the coroutine.
    co_await sv::Seconds(0.01f);
    if (auto* menu = MainMenuManager::instance.get()) menu->onWepaonClick(weapon);
    if (auto* s = WeaponSelectionMainMenu::instance.get()) {
        s->activeWeaponNum = weapon;
        if (const sv::SceneObject* b = s->ListButton(weapon))
            if (const auto* l = b->Get<BtnListener>()) s->activeWeaponName = l->gunName;
    }
}
}  // namespace

void CombatSelectedWeapons::OpenWeaponShop() {
    OpenStoreFromCard(*this);
}

void CombatSelectedWeapons::ChangeBackupWeapon() {
    MainMenuManager* m = OpenStoreFromCard(*this);
    auto* store = WeaponSelectionMainMenu::instance.get();
    if (!m || !store) return;
    HideEveryListButton(*store);
    // The routine runs on the store and not on this card, since the pre-combat panel has just been
    // hidden.
    store->StartRoutine(ShowSlotWeaponSoon(sv::Preferences().GetInt(key::SelectedWeapon0)));
    for (int n = 0; n <= 2; ++n)
        if (menus::WeaponOwned(sv::Preferences(), n))
            if (sv::SceneObject* b = store->ListButton(n)) b->SetActive(true);
}

namespace {
void ChangeMainSlot(CombatSelectedWeapons& card, bool primary) {
    MainMenuManager* m = OpenStoreFromCard(card);
    auto* store = WeaponSelectionMainMenu::instance.get();
    if (!m || !store) return;
    (primary ? store->ChangePrimaryWeapon : store->ChangeSecondaryWeapon) = true;
    // Comes after the store is open and before the loop below, which switches on only the weapons
    // this slot may take.
    HideEveryListButton(*store);
    sv::Prefs& prefs = sv::Preferences();
    store->StartRoutine(
        ShowSlotWeaponSoon(prefs.GetInt(primary ? key::SelectedWeapon1 : key::SelectedWeapon2)));
    // The other main slot's weapon is not offered: a weapon sits in one slot only.
    const int other = prefs.GetInt(primary ? key::SelectedWeapon2 : key::SelectedWeapon1);
    const int count = static_cast<int>(store->gunsSelecionMarks.size());
    for (int p = 3; p < count; ++p) {
        // If the secondary slot holds 7, changing the primary does not offer 7, while the weapon
        // now in the primary slot stays on offer.
        if (!menus::WeaponOwned(sv::Preferences(), p) || p == other) continue;
        // A button's place in the list need not equal its weapon number, so the button is found by
        // its gunNum: weapon 5 may sit at position 8.
        for (int pos = 3; pos < count; ++pos)
            if (sv::SceneObject* b = store->ListButton(pos))
                if (const auto* l = b->Get<BtnListener>(); l && l->gunNum == p) b->SetActive(true);
    }
}
}  // namespace

void CombatSelectedWeapons::ChangePrimaryWepaons() {
    ChangeMainSlot(*this, true);
}
void CombatSelectedWeapons::ChangeSecondaryWepaons() {
    ChangeMainSlot(*this, false);
}
// The item store opens over the pre-combat panel, and its back shows the panel again by
// itself; marking the weapon store's way back here would send a later back from the weapon
// store to the pre-combat panel.
void CombatSelectedWeapons::AddMedkits() {
    if (auto* m = MainMenuManager::instance.get()) m->AddItems("Medkits");
}
void CombatSelectedWeapons::AddGrenades() {
    if (auto* m = MainMenuManager::instance.get()) m->AddItems("Grenades");
}
