/*
 * Keeps a loadout of three slots, one for a pistol (weapons 0 to 2) and two for guns (3 and up),
 * and carries it between the preferences, the panel and the HUD holders. A tap on a weapon sets
 * the stat targets and the buy or equip button. Equipping changes the slots and saves them at
 * once, while the holders show the new pictures when DoneBtn runs. A slot counts as filled by its
 * name, since its number has a default even when it is empty. Which holder is active is kept
 * nowhere but in its drawn alpha.
 */
#include "menus/GunSelection.hpp"

#include <algorithm>

#include "match/GameManager.hpp"
#include "match/HUDManager.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "menus/Purchase.hpp"
#include "menus/WeaponHolders.hpp"
#include "menus/WeaponStatsUI.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Format.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RefSteps.hpp"
#include "platform/ui/Text.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {
namespace key = menus::prefkey;

// Must stay below the 0.999 that HolderActive tests for, or a dimmed holder would count as the
// active one.
constexpr float kInactiveAlpha = 0.65f;

using sv::Show;
// A null object or a missing child gives null, so calls can be nested, as in
// ChildOf(ChildOf(holder, 0), n). Only the upper bound is checked: the index must not be negative.
sv::SceneObject* ChildOf(sv::SceneObject* o, int i) {
    return o && o->transform().childCount() > i ? &o->transform().GetChild(i)->object() : nullptr;
}
// Gives null without a match manager, for a number outside Guns, and for a gun without the
// component. Armed takes that as no ammunition.
WeaponReloadSystem* Reload(int weapon) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || weapon < 0 || static_cast<size_t>(weapon) >= gm->Guns.size()) return nullptr;
    sv::SceneObject* g = gm->Guns[static_cast<size_t>(weapon)].get();
    return g ? g->Get<WeaponReloadSystem>() : nullptr;
}
// A weapon with a round in the magazine or in reserve.
bool Armed(int weapon) {
    const WeaponReloadSystem* r = Reload(weapon);
    return r && (r->bulletCount > 0 || r->clipCount > 0);
}
void SelectGun(int weapon) {
    if (GameManager* gm = GameManager::instance.get()) gm->SelectGun(weapon);
}
void PlayClick(bool back = false) {
    if (GameManager* gm = GameManager::instance.get())
        gm->PlayUISound(back ? gm->backClickSound : gm->mainClickSound);
}
}  // namespace

// Without a match manager nothing is shown and time keeps running. Otherwise the time scale stays
// 0 until DoneBtn or the Cancel branch of BtnClick sets it to 1, so a new way out of the panel
// must do the same.
void GunSelection::OpenPanel() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    Show(gm->SelectGunsPanel, true);
    sv::Time().SetTimeScale(0);
}

void GunSelection::OnCreate() {
    // The first instance keeps the place, and one created while it lives does not replace it.
    if (!instance) instance = this;
    Expose("DoneBtn", &GunSelection::DoneBtn);
    Expose("BuyWeaponWithGameCurrency", &GunSelection::BuyWeaponWithGameCurrency);
    Expose("BtnClick", &GunSelection::BtnClick);
    Expose("delay", &GunSelection::delay);
    Expose("ShowFirstStats", &GunSelection::ShowFirstStats);
    Expose("DoneBtnClickFromGamePlay", &GunSelection::DoneBtnClickFromGamePlay);
}

void GunSelection::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

void GunSelection::OnStart() {
    Schedule("ShowFirstStats", 0.15f);
}

void GunSelection::ShowFirstStats() {
    // The secondary comes first, then the primary, then the pistol. 0 can mean "no gun" for the
    // last two slots because it is a pistol's number. With 0, 7 and 3 in the slots the panel opens
    // on weapon 3.
    const int n = selectedGunsNum[2] != 0   ? selectedGunsNum[2]
                  : selectedGunsNum[1] != 0 ? selectedGunsNum[1]
                                            : selectedGunsNum[0];
    if (const sv::SceneObject* b = WeaponButton(n))
        if (const auto* l = b->Get<BtnListener>()) SelectGuns(l->gunName, l->gunNum);
}

void GunSelection::PanelShown() {
    if (auto* t = cashText.get()) t->SetText(sv::format::N0(sv::Preferences().GetInt(key::Cash)));
    for (size_t n = 0; n < gunsSelecionMarks.size(); ++n)
        if (menus::WeaponOwned(sv::Preferences(), static_cast<int>(n)))
            if (sv::SceneObject* lock = ChildOf(WeaponButton(static_cast<int>(n)), 2)) lock->SetActive(false);
}

void GunSelection::OnFrame() {
    const GameManager* gm = GameManager::instance.get();
    const sv::SceneObject* panel = gm ? gm->SelectGunsPanel.get() : nullptr;
    if (!panel || !panel->activeInHierarchy()) return;
    // The order (damage, fire rate, magazine, refill) must match the one in which SelectGuns
    // unpacks StatBars::Targets.
    const sv::Vector4 t{dmgTarget, fireRateTarget, clipTarget, refillTarget};
    // The colours are set on a copy, so the bars member keeps its own.
    menus::StatBars b = bars;
    b.green = greenColor, b.orange = orangeColor;
    b.EaseTowards(t, 0.2f);
    b.Colour(t);
}

sv::SceneObject* GunSelection::WeaponButton(int n) const {
    if (n < 0 || static_cast<size_t>(n) >= gunsSelecionMarks.size()) return nullptr;
    sv::SceneObject* mark = gunsSelecionMarks[static_cast<size_t>(n)].get();
    sv::Transform* p = mark ? mark->transform().parent() : nullptr;
    return p ? &p->object() : nullptr;
}

void GunSelection::Mark(int weapon, bool on) {
    if (weapon >= 0 && static_cast<size_t>(weapon) < gunsSelecionMarks.size())
        Show(gunsSelecionMarks[static_cast<size_t>(weapon)], on);
}

bool GunSelection::Marked(int weapon) const {
    if (weapon < 0 || static_cast<size_t>(weapon) >= gunsSelecionMarks.size()) return false;
    const sv::SceneObject* m = gunsSelecionMarks[static_cast<size_t>(weapon)].get();
    return m && m->activeSelf();
}

// A slot without a name is skipped, so its default number does not overwrite the saved one.
void GunSelection::WriteSlots() const {
    for (int s = 0; s < 3; ++s)
        if (!selectedGunsNames[static_cast<size_t>(s)].empty())
            sv::Preferences().SetInt(key::SelectedWeapon(s), selectedGunsNum[static_cast<size_t>(s)]);
}

void GunSelection::LoadSlots() {
    const sv::Prefs& prefs = sv::Preferences();
    for (auto& m : gunsSelecionMarks) Show(m, false);
    for (int s = 0; s < 3; ++s) {
        const std::string k = key::SelectedWeapon(s);
        // Without a saved key the slot keeps the number and name it already had.
        if (!prefs.Has(k)) continue;
        // A number the slot cannot hold (a damaged save) reads as the slot's default.
        const GameManager* gm = GameManager::instance.get();
        // 16 is the weapon count used when there is no match manager or its gun list is empty.
        const int weapons = gm && !gm->Guns.empty() ? static_cast<int>(gm->Guns.size()) : 16;
        const int n = menus::ReadSelectedWeapon(prefs, s, weapons);
        // The test below lets slot 0 take only 0 to 2 and the other slots only 3 and up. Slot 1
        // with weapon 2 compares false with true and is skipped; with weapon 7 both sides are
        // false and it is kept.
        const sv::SceneObject* button = WeaponButton(n);
        // A slot naming no weapon of this panel stays empty.
        if (!button || (s == 0) != (n <= 2)) continue;
        selectedGunsNum[static_cast<size_t>(s)] = n;
        selectedGunsNames[static_cast<size_t>(s)] = button->name();
        if (s == 0 || n != 0) Mark(n, true);
    }
}

// DoneBtn also saves, so a number that was replaced by the slot's default while loading is put
// right in the preferences too.
void GunSelection::ApplySavedLoadout() {
    LoadSlots();
    DoneBtn();
}

// ---- holders ------------------------------------------------------------------------------

bool GunSelection::HolderActive(const sv::SceneObject* holder) {
    const auto* img = holder ? holder->Get<sv::Image>() : nullptr;
    return img && img->color.a >= 0.999f;
}

void GunSelection::SetHolderActive(sv::SceneObject* holder, bool on) {
    if (!holder) return;
    const float a = on ? 1.0f : kInactiveAlpha;
    if (auto* img = holder->Get<sv::Image>()) img->color.a = a;
    // Hidden pictures get the alpha as well, so one that is shown later already matches its
    // holder.
    if (sv::SceneObject* pictures = ChildOf(holder, 0))
        for (int i = 0; i < pictures->transform().childCount(); ++i)
            if (auto* img = pictures->transform().GetChild(i)->object().Get<sv::Image>()) img->color.a = a;
    if (sv::SceneObject* labels = ChildOf(holder, 1))
        for (int i = 0; i < labels->transform().childCount(); ++i)
            if (auto* t = labels->transform().GetChild(i)->object().Get<sv::Text>()) t->color.a = a;
    if (sv::SceneObject* frame = ChildOf(holder, 2)) frame->SetActive(on);
}

// Points the HUD's two counters at this holder's labels. Without a HUD or a label group the HUD
// keeps the labels it had.
void GunSelection::FeedHud(sv::SceneObject* holder) {
    HUDManager* hud = hUDManager.get();
    sv::SceneObject* labels = ChildOf(holder, 1);
    if (!hud || !labels) return;
    hud->bulletCount = ChildOf(labels, 0);
    hud->clipCount = ChildOf(labels, 2);
}

// Holders are compared by address, so lighting one dims the other two, and null dims all three.
void GunSelection::MakeActive(sv::SceneObject* holder) {
    for (sv::SceneObject* h : {PistolHolder.get(), GunHolder.get(), GunHolder2.get()})
        SetHolderActive(h, h == holder);
    FeedHud(holder);
}

void GunSelection::ShowHolderWeapon(sv::SceneObject* holder, int picture, int weapon, bool labels) {
    // The index is clamped because ChildOf runs before the test of picture in the same condition,
    // and a negative index would reach GetChild.
    if (sv::SceneObject* p = ChildOf(ChildOf(holder, 0), std::max(picture, 0)); p && picture >= 0)
        p->SetActive(true);
    sv::SceneObject* group = ChildOf(holder, 1);
    if (labels && group) group->SetActive(true);
    if (auto* c = group ? group->Get<ChangeUIGunsClr>() : nullptr) {
        c->numOfGun = weapon;
        c->Refresh(true);
    }
}

// Hands the rounds stored for a picked-up weapon to its gun. Only weapons 6, 8 and 9 have such a
// store; for the others both pointers are null and nothing happens.
void GunSelection::RestorePickedUpAmmo(int weapon) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    bool* flag = weapon == 6   ? &gm->isScarPickedUp
                 : weapon == 8 ? &gm->isCarbinPickedUp
                 : weapon == 9 ? &gm->isAkPickedUp
                               : nullptr;
    const std::array<int, 2>* saved = weapon == 6   ? &gm->ScarBulletsCount
                                      : weapon == 8 ? &gm->CarbinBulletsCount
                                      : weapon == 9 ? &gm->AkBulletsCount
                                                    : nullptr;
    // The flag is cleared on use, so the stored rounds are loaded once. Otherwise each later tap
    // on the holder would set the ammunition back to the stored count.
    if (!flag || !*flag) return;
    *flag = false;
    if (WeaponReloadSystem* r = Reload(weapon)) {
        r->bulletCount = (*saved)[0];
        r->clipCount = (*saved)[1];
    }
}

// Works in a fixed order: redraw the holders from the slots, choose the weapon in hand, save,
// close the panel, then tell the listener. It also runs without the panel, through
// ApplySavedLoadout.
void GunSelection::DoneBtn() {
    sv::Time().SetTimeScale(1);
    equipBtnClickCount = 0;
    sv::SceneObject* holders[3] = {PistolHolder.get(), GunHolder.get(), GunHolder2.get()};
    for (int h = 0; h < 3; ++h) {
        // Pictures of the former loadout must go first. OnWeaponClick finds a holder's weapon by
        // its first visible picture, so a leftover one could select the wrong gun.
        if (sv::SceneObject* pictures = ChildOf(holders[h], 0))
            for (int i = 0; i < pictures->transform().childCount(); ++i)
                pictures->transform().GetChild(i)->object().SetActive(false);
        if (h > 0)
            if (sv::SceneObject* labels = ChildOf(holders[h], 1)) labels->SetActive(false);
    }
    auto filled = [&](int s) { return !selectedGunsNames[static_cast<size_t>(s)].empty(); };
    if (filled(0)) ShowHolderWeapon(holders[0], selectedGunsNum[0], selectedGunsNum[0], false);
    for (int s = 1; s <= 2; ++s) {
        auto* button = holders[s] ? holders[s]->Get<sv::Control>() : nullptr;
        if (filled(s)) {
            // The gun holders have no pictures for the three pistols, so weapon 7 is picture 4.
            // OnWeaponClick adds the 3 back.
            ShowHolderWeapon(holders[s], selectedGunsNum[static_cast<size_t>(s)] - 3,
                             selectedGunsNum[static_cast<size_t>(s)], true);
            if (button) button->SetInteractable(true);
        } else if (button) {
            button->SetInteractable(false);
        }
    }
    const int pistol = filled(0) ? selectedGunsNum[0] : 0;
    // This must be read before MakeActive below, which redraws the alphas it depends on.
    const bool anyActive = HolderActive(holders[0]) || HolderActive(holders[1]) || HolderActive(holders[2]);
    int weapon = pistol;
    sv::SceneObject* holder = holders[0];
    auto ready = [&](int s) { return filled(s) && Armed(selectedGunsNum[static_cast<size_t>(s)]); };
    // With no holder active yet, the primary is taken if it has ammunition, then the secondary.
    // Otherwise the active gun holder stays in hand if its gun has rounds; if not, the choice
    // falls to the pistol, even when the other gun is loaded.
    if (!anyActive) {
        if (ready(1))
            weapon = selectedGunsNum[1], holder = holders[1];
        else if (ready(2))
            weapon = selectedGunsNum[2], holder = holders[2];
    } else if (HolderActive(holders[1]) && ready(1)) {
        weapon = selectedGunsNum[1], holder = holders[1];
    } else if (HolderActive(holders[2]) && ready(2)) {
        weapon = selectedGunsNum[2], holder = holders[2];
    }
    SelectGun(weapon);
    MakeActive(holder);
    for (int s = 1; s <= 2; ++s)
        if (filled(s)) RestorePickedUpAmmo(selectedGunsNum[static_cast<size_t>(s)]);
    // Saved before onLoadoutApplied runs, so a listener that reads the preferences finds the new
    // slots.
    WriteSlots();
    if (GameManager* gm = GameManager::instance.get()) {
        Show(gm->GunHolder3, false);
        Show(gm->SelectGunsPanel, false);
    }
    if (onLoadoutApplied) onLoadoutApplied();
}

// Does not wait itself: it puts the best armed weapon in hand at once. Unlike DoneBtn it tries the
// secondary before the primary, ignores which holder is active, and neither saves nor redraws the
// pictures.
void GunSelection::delay() {
    sv::SceneObject* holders[3] = {PistolHolder.get(), GunHolder.get(), GunHolder2.get()};
    auto ready = [&](int s) {
        return !selectedGunsNames[static_cast<size_t>(s)].empty() &&
               Armed(selectedGunsNum[static_cast<size_t>(s)]);
    };
    int weapon = selectedGunsNames[0].empty() ? 0 : selectedGunsNum[0];
    sv::SceneObject* holder = holders[0];
    if (ready(2))
        weapon = selectedGunsNum[2], holder = holders[2];
    else if (ready(1))
        weapon = selectedGunsNum[1], holder = holders[1];
    SelectGun(weapon);
    MakeActive(holder);
}

void GunSelection::OnWeaponClick(sv::SceneObject* holder) {
    GameManager* gm = GameManager::instance.get();
    // Any other holder, or null, only closes the fourth holder and leaves the weapon in hand as it
    // is.
    const bool loadoutHolder =
        holder && (holder == PistolHolder.get() || holder == GunHolder.get() || holder == GunHolder2.get());
    if (!loadoutHolder) {
        if (gm) Show(gm->GunHolder3, false);
        return;
    }
    // With no picture visible the index stays 0, which gives weapon 0 for the pistol holder and 3
    // for a gun holder.
    int k = 0;
    if (sv::SceneObject* pictures = ChildOf(holder, 0))
        for (int i = 0; i < pictures->transform().childCount(); ++i)
            if (pictures->transform().GetChild(i)->object().activeSelf()) {
                k = i;
                break;
            }
    const int weapon = holder == PistolHolder.get() ? k : k + 3;
    // The stored rounds go in before the gun is selected, so it comes up with them already loaded.
    RestorePickedUpAmmo(weapon);
    MakeActive(holder);
    SelectGun(weapon);
    if (gm) Show(gm->GunHolder3, false);
}

// ---- the panel ----------------------------------------------------------------------------

void GunSelection::SelectGuns(const std::string& name, int num) {
    selectedWepaon = num;
    selectedWeaponName = name;
    const sv::SceneObject* button = WeaponButton(num);
    // Only the targets change here; OnFrame eases the bars towards them. A button without stats
    // leaves the former targets, name and icon in place.
    if (const auto* s = button ? button->Get<WeaponStatsUI>() : nullptr) {
        const sv::Vector4 t = menus::StatBars::Targets(*s);
        dmgTarget = t.x, fireRateTarget = t.y, clipTarget = t.z, refillTarget = t.w;
        if (auto* txt = weaponNameText.get()) txt->SetText(s->weaponName);
        for (size_t i = 0; i < weaponIcons.size(); ++i)
            Show(weaponIcons[i], static_cast<int>(i) == s->weaponTypeIconNum);
    }
    if (GameManager* gm = GameManager::instance.get()) gm->PlayUISound(gm->weaponClickClip);
    if (menus::WeaponOwned(sv::Preferences(), num)) {
        Show(BuyWithGameCurrencyBtn, false);
        bool inSlot = false;
        // The number alone is not enough: an empty slot still holds its default, so weapon 7 would
        // seem equipped while the primary slot has no name.
        for (int s = 0; s < 3; ++s)
            inSlot = inSlot || (selectedGunsNum[static_cast<size_t>(s)] == num &&
                                !selectedGunsNames[static_cast<size_t>(s)].empty());
        if (inSlot) {
            Show(EquipedLabel, true);
            Show(EquipWeapon, false);
        } else {
            Show(EquipWeapon, true);
            if (auto* b = EquipWeapon ? EquipWeapon->Get<sv::Button>() : nullptr) {
                // The one button serves every weapon, so the listener of the weapon viewed before
                // has to go, or a tap would equip both. The new one holds its own copy of the name
                // and number and checks that the panel still exists.
                b->onClick.RemoveAllListeners();
                sv::Ref<GunSelection> self(this);
                b->onClick.AddListener([self, name, num] {
                    if (auto* g = self.get()) g->OnEquipWeaponClick(name, num);
                });
            }
            Show(EquipedLabel, false);
        }
    } else {
        // A number outside the price table, negative ones included, shows a price of 0;
        // BuyWeaponWithGameCurrency refuses such a number.
        const int price =
            static_cast<size_t>(num) < weaponPrices.size() ? weaponPrices[static_cast<size_t>(num)] : 0;
        Show(BuyWithGameCurrencyBtn, true);
        if (sv::SceneObject* label = ChildOf(BuyWithGameCurrencyBtn.get(), 0))
            if (auto* t = label->Get<sv::Text>()) t->SetText("Buy\n" + sv::format::N0(price));
        Show(EquipWeapon, false);
        Show(EquipedLabel, false);
    }
}

void GunSelection::OnEquipWeaponClick(const std::string& name, int num) {
    // Only an owned weapon goes into a slot; a stale listener after a refused purchase does nothing.
    if (!menus::WeaponOwned(sv::Preferences(), num) || !WeaponButton(num)) return;
    Show(EquipWeapon, false);
    Show(EquipedLabel, true);
    equipBtnClick = true;
    const std::string buttonName = WeaponButton(num)->name();
    // Takes the mark off the slot's old weapon before its number is overwritten, as the number is
    // the only way to find that mark. The caller marks the new weapon.
    auto put = [&](size_t slot) {
        Mark(selectedGunsNum[slot], false);
        selectedGunsNum[slot] = num;
        selectedGunsNames[slot] = buttonName;
    };
    // The name passed in tells a pistol from a gun. Pistols always go to slot 0 and do not count
    // as clicks.
    if (name.find("P_") != std::string::npos) {
        if (!Marked(num)) {
            put(0);
            Mark(num, true);
        }
    } else {
        // Counts gun equips until DoneBtn sets it back to 0; the count decides between replacing a
        // slot and shifting both.
        ++equipBtnClickCount;
        if (!Marked(num)) {
            if (selectedGunsCount <= 1) {
                ++selectedGunsCount;
                const size_t slot = selectedGunsNames[1].empty() ? 1 : 2;
                selectedGunsNum[slot] = num;
                selectedGunsNames[slot] = buttonName;
            } else if (equipBtnClickCount >= 2) {
                // From slots 0, 7, 3 with the primary in hand, equipping 9 first gives 0, 9, 3.
                // Equipping 5 next takes the mark off 9, moves 3 to the primary and gives 0, 3, 5.
                // With an empty secondary nothing is shifted.
                if (!selectedGunsNames[2].empty()) {
                    Mark(selectedGunsNum[1], false);
                    selectedGunsNum[1] = selectedGunsNum[2];
                    selectedGunsNames[1] = selectedGunsNames[2];
                }
                selectedGunsNum[2] = num;
                // The first gun goes to the primary slot only if that holder is active and the
                // secondary is filled. In the other cases, a pistol in hand among them, it goes to
                // the secondary.
                selectedGunsNames[2] = buttonName;
            } else if (HolderActive(GunHolder.get()) && !selectedGunsNames[2].empty()) {
                put(1);
            } else {
                put(2);
            }
            Mark(num, true);
        }
    }
    WriteSlots();
}

void GunSelection::BuyWeaponWithGameCurrency() {
    // The number and price are fixed now and copied into the callback, so viewing another weapon
    // before the answer does not change what is bought.
    const int n = selectedWepaon;
    if (n < 0 || static_cast<size_t>(n) >= weaponPrices.size() || menus::WeaponOwned(sv::Preferences(), n))
        return;
    const int price = weaponPrices[static_cast<size_t>(n)];
    sv::Ref<GunSelection> self(this);
    menus::AskToBuy(price, NotEnoughPanel, confirmationPanel, YesBtn, [self, n, price] {
        GunSelection* g = self.get();
        if (!g) return;
        // Ownership is tested again at the moment of payment, since the weapon may have been
        // unlocked after the question was asked. The unlock is written inside the same step as the
        // payment.
        const bool paid = menus::Pay(price, [n](sv::Prefs& p) {
            if (menus::WeaponOwned(sv::Preferences(), n)) return false;
            p.SetString(key::Weapon(n), menus::prefdefault::Unlocked);
            return true;
        });
        if (!paid) {
            // A refusal because the weapon is already owned stays silent; the message is for
            // missing coins only.
            if (sv::Preferences().GetInt(key::Cash) < price) Show(g->NotEnoughPanel, true);
            return;
        }
        Show(g->BuyWithGameCurrencyBtn, false);
        Show(g->EquipWeapon, true);
        Show(g->EquipedLabel, false);
        if (sv::SceneObject* lock = ChildOf(g->WeaponButton(n), 2)) lock->SetActive(false);
        // Selecting the weapon again, now that it is owned, gives the equip button its listener.
        // Buying alone puts nothing into a slot.
        if (const sv::SceneObject* b = g->WeaponButton(n))
            if (const auto* l = b->Get<BtnListener>()) g->SelectGuns(l->gunName, l->gunNum);
        if (auto* t = g->cashText.get()) t->SetText(sv::format::N0(sv::Preferences().GetInt(key::Cash)));
    });
}

void GunSelection::BtnClick(const std::string& name) {
    if (name == "Next") {
        PlayClick();
        Show(NextBtn, false);
        Show(PreGunsPanel, false);
        Show(PreBtn, true);
        Show(NextGunsPanel, true);
    } else if (name == "Previous") {
        PlayClick();
        Show(PreBtn, false);
        Show(NextGunsPanel, false);
        Show(NextBtn, true);
        Show(PreGunsPanel, true);
    } else if (name == "Cancel") {
        // Slots changed by equipping are already saved and stay changed. Only the holders and the
        // weapon in hand are left as they were, until the next DoneBtn.
        PlayClick(true);
        sv::Time().SetTimeScale(1);
        if (GameManager* gm = GameManager::instance.get()) Show(gm->SelectGunsPanel, false);
    }
}
