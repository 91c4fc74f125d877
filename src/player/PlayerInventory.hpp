#pragma once
// The player's weapons by group and slot. Every weapon object the player can hold is a child
// of the weapon camera tagged "Weapon"; the active one is the weapon in hand. Each slot has a
// key that selects its weapon; "DropWeapon" throws the weapon in hand away; picked-up
// weapons go into their group. isSelect is raised while a change is under way so that firing
// and animation hold still.
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/input/KeyCode.hpp"
#include "player/IInventory.hpp"

struct WeaponCompartment {
    WeaponPtr weapon;  // empty: a free slot
    sv::KeyCode key = sv::KeyCode::None;
};

struct InventoryGroup {
    std::string name;                                  // matched against Weapon::group
    std::vector<WeaponCompartment> weaponCompartment;  // its length is the group's capacity
};

class PlayerInventory : public sv::Component, public IInventory {
  public:
    sv::Ref<sv::Transform> fpsCamera;  // parent of every weapon object
    std::vector<InventoryGroup> inventoryGroups;
    // Set while a weapon switch or drop is in progress (the match's own switches set it too).
    bool isSelect = false;
    bool IsSelect() const { return isSelect; }

    void AddWeapon(const WeaponPtr& weapon) override;
    void DropWeapon(const WeaponPtr& weapon) override;
    void ActivateWeapon(const std::string& id) override;
    void DeactivateWeapon(const std::string& id) override;
    sv::Transform* GetWeapon(const std::string& id) const override;
    sv::Transform* GetWeapon(int index) const override;
    sv::Transform* GetActiveWeapon() const override;
    void DeactivateAllWeapons();
    void DeactivateActiveWeapon();
    void SelectWeapon(const WeaponPtr& weapon);
    std::vector<InventoryGroup>& GetGroups() { return inventoryGroups; }
    // Whether some slot holds this weapon.
    bool Holds(const WeaponPtr& weapon) const;

    sv::Routine OnSelectWeapon(WeaponPtr weapon);
    sv::Routine OnElementDrop(WeaponPtr weapon);
    sv::Routine DeactivateActiveWeaponHandler();

    void OnFrame() override;

  private:
    // The Weapon record of the weapon in hand, or none.
    WeaponPtr ActiveWeaponRecord() const;
    template <class F>
    void ForEachWeaponChild(F f) const;
};
