#pragma once
// The player's weapon store as other components reach it.
#include <string>

#include "weapons/Weapon.hpp"

class IInventory {
  public:
    virtual ~IInventory() = default;
    // Puts a weapon into its group (see PlayerInventory for a full group).
    virtual void AddWeapon(const WeaponPtr& weapon) = 0;
    // Empties its slot and throws its drop object.
    virtual void DropWeapon(const WeaponPtr& weapon) = 0;
    // Makes the weapon with this id the only active one.
    virtual void ActivateWeapon(const std::string& id) = 0;
    virtual void DeactivateWeapon(const std::string& id) = 0;
    virtual sv::Transform* GetWeapon(const std::string& id) const = 0;
    // The weapon camera's child at this index, or none.
    virtual sv::Transform* GetWeapon(int index) const = 0;
    // The weapon in hand, or none.
    virtual sv::Transform* GetActiveWeapon() const = 0;
};
