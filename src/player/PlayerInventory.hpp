#pragma once
// The player's weapons by group and slot.
#include "platform/core/Object.hpp"

class PlayerInventory : public sv::Component {
  public:
    // Parent of every weapon object the player can hold.
    sv::Ref<sv::Transform> fpsCamera;
    // Set while a weapon change is under way: blocks firing and grenade throws.
    bool isSelect = false;

    // The first active child of fpsCamera tagged "Weapon": the weapon in hand.
    sv::Transform* GetActiveWeapon() const;
};
