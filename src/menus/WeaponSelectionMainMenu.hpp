#pragma once
// The weapon store's own component: the three loadout slots as the store sees them, buying
// with coins, equipping with the slot rules, the details toggle and the list arrows.
//
// Equipping a main weapon makes it the secondary, the old secondary the primary, and the old
// primary leaves the loadout; opened from a loadout card, the store fills that card's slot
// instead.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

namespace sv {
class Text;
class ScrollView;
class Button;
class UiRect;
}  // namespace sv

class WeaponSelectionMainMenu : public sv::Component {
  public:
    static inline sv::Ref<WeaponSelectionMainMenu> instance;

    // Per weapon number; a mark's parent is that weapon's list button.
    std::vector<sv::Ref<sv::SceneObject>> gunsSelecionMarks;
    std::array<std::string, 3> selectedGunsNames;
    std::array<int, 3> selectedGunsNum{0, 0, 0};
    int selectedGunsCount = 3;
    std::string activeWeaponName = "P_Pistol";
    int activeWeaponNum = 0;
    std::vector<int> weaponPrices;  // by weapon number

    sv::Ref<sv::SceneObject> EquipBtn, EquipedLabel, BuyWithGameCashBtn, DetailsBtn, DetailsPanel,
        DetailsName;
    bool isDetailHide = false;
    bool ChangePrimaryWeapon = false, ChangeSecondaryWeapon = false;
    sv::Ref<sv::ScrollView> scroller;
    sv::Ref<sv::SceneObject> WeaponsScroll, rightArrowGuide, leftArrowGudie, Tutorial;

    // The skin panel's copy of the weapon display.
    sv::Ref<sv::Text> weaponNameText, weaponTypeText;
    std::vector<sv::Ref<sv::SceneObject>> weaponTypeIcons;
    sv::Ref<sv::SceneObject> DamageBar, FireRateBar, ClipeSizeBar, RefilTimeBar, DetailsPanelSkin;

    void OnCreate() override;
    void OnStart() override;
    void OnEnabled() override;
    void OnDestroyed() override;

    void GetActiveWeapon(const std::string& name, int num);
    void BuyWeaponWithGameCurrency();
    void BuyWeaponWithGameCoins();
    void SelectGuns();
    void HideDetails();
    void OnValueChange();
    void SetSkinPanelWeaponSpecifications();
    // Reads the slots from the saved loadout and marks them.
    void LoadSlots();
    // Scrolls the list to the shown weapon's button (the store's own scroll after opening).
    void ScrollToShownWeapon();

    // The list button of weapon n (the parent of its mark), or nullptr.
    sv::SceneObject* ListButton(int n) const;

  private:
    void Mark(int weapon, bool on);
    bool Marked(int weapon) const;
    void WriteSlots() const;
    sv::Routine ScrollTo(sv::Ref<sv::UiRect> target);
    sv::RoutineHandle scroll_;
};
