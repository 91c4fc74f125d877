#pragma once
// The in-match weapon panel and the weapon holders on the HUD.
//
// Opening: `GunSelection::OpenPanel()` shows the panel (`GameManager::SelectGunsPanel`) with
// the game paused; the match's "SelectGun" command calls it. Inside, a tap on a weapon shows
// it (`SelectGuns`), buys it (`BuyWeaponWithGameCurrency`) or equips it; "Done" (`DoneBtn`)
// applies the slots to the holders, picks the weapon in hand and resumes the game; "Cancel"
// resumes without applying.
//
// The first weapon equipped after "Done" replaces the weapon in hand's slot; from the second on
// the newly equipped weapon becomes the secondary and the old secondary the primary.
//
// A holder (backup, primary, secondary, and the fourth for picked-up weapons) is a button whose
// child 0 holds one picture per weapon, child 1 the ammunition labels (magazine at 0, reserve at
// 2, with `ChangeUIGunsClr`) and child 2 the frame of the active holder; the active one is drawn
// at alpha 1, the others at 0.65.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "menus/StoreWidgets.hpp"
#include "platform/core/Object.hpp"

namespace sv {
class Text;
class Button;
}  // namespace sv
class HUDManager;

class GunSelection : public sv::Component {
  public:
    static inline sv::Ref<GunSelection> instance;

    // Per weapon number; a mark's parent is the weapon's button (BtnListener, WeaponStatsUI,
    // lock overlay as child 2).
    std::vector<sv::Ref<sv::SceneObject>> gunsSelecionMarks;
    std::array<std::string, 3> selectedGunsNames;
    std::array<int, 3> selectedGunsNum{0, 7, 3};
    int selectedGunsCount = 3;
    sv::Ref<sv::SceneObject> PistolHolder, GunHolder, GunHolder2;
    sv::Ref<HUDManager> hUDManager;
    sv::Ref<sv::SceneObject> NextGunsPanel, PreGunsPanel, NextBtn, PreBtn;
    sv::Ref<sv::SceneObject> BuyWithGameCurrencyBtn, EquipWeapon, EquipedLabel;
    menus::StatBars bars;
    float dmgTarget = 0, fireRateTarget = 0, clipTarget = 0, refillTarget = 0;
    std::vector<sv::Ref<sv::SceneObject>> weaponIcons;
    sv::Ref<sv::Text> weaponNameText, cashText;
    sv::Color orangeColor{1.0f, 0.55f, 0.12f, 1}, greenColor{0.30f, 0.78f, 0.35f, 1};
    std::vector<int> weaponPrices;  // in-match prices, by weapon number
    int selectedWepaon = 0;
    std::string selectedWeaponName;
    sv::Ref<sv::SceneObject> confirmationPanel, NotEnoughPanel;
    sv::Ref<sv::Button> YesBtn;
    int equipBtnClickCount = 0;
    bool equipBtnClick = false;

    // After the slots change in a match (Done), so the player's number keys follow them.
    std::function<void()> onLoadoutApplied;

    // The panel's way in: shows it and pauses the game.
    static void OpenPanel();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    // Each time the panel is shown: the coins and the locks of the owned weapons.
    void PanelShown();
    void OnDestroyed() override;

    // Reads the slots from the saved loadout, marks them and records their names.
    void LoadSlots();
    // LoadSlots then DoneBtn: the match start and a respawn.
    void ApplySavedLoadout();

    void DoneBtn();
    void DoneBtnClickFromGamePlay() {}
    void SelectGuns(const std::string& name, int num);
    void OnEquipWeaponClick(const std::string& name, int num);
    void BuyWeaponWithGameCurrency();
    void BtnClick(const std::string& name);
    void OnWeaponClick(sv::SceneObject* holder);
    void delay();
    void ShowFirstStats();

    // The weapon button of weapon n (the parent of its mark), or nullptr.
    sv::SceneObject* WeaponButton(int n) const;
    // True when the holder is drawn as the active one.
    static bool HolderActive(const sv::SceneObject* holder);
    // Draws the holder as active (alpha 1, frame shown) or not (alpha 0.65, no frame).
    static void SetHolderActive(sv::SceneObject* holder, bool on);

  private:
    void Mark(int weapon, bool on);
    bool Marked(int weapon) const;
    void WriteSlots() const;
    void FeedHud(sv::SceneObject* holder);
    void MakeActive(sv::SceneObject* holder);
    void ShowHolderWeapon(sv::SceneObject* holder, int picture, int weapon, bool labels);
    void RestorePickedUpAmmo(int weapon);
};

// On the weapon panel itself: tells GunSelection (which lives on the always-shown HUD, so the
// match can apply the loadout before the panel was ever opened) that the panel came up.
class GunSelectionPanel : public sv::Component {
  public:
    void OnEnabled() override {
        if (auto* g = GunSelection::instance.get()) g->PanelShown();
    }
};
