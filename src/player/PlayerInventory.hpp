#pragma once
// The player's weapons by group and slot.
#include "platform/core/Object.hpp"

class PlayerInventory : public sv::Component {
public:
    // Set while a weapon change is under way: blocks firing and grenade throws.
    bool isSelect = false;
};
