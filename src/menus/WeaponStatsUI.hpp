#pragma once
// A weapon's display statistics, one per weapon model and weapon button (set by the scene).
// Display only: how the weapon behaves in a match comes from its weapon record.
#include <string>

#include "platform/core/Object.hpp"

class WeaponStatsUI : public sv::Component {
  public:
    std::string weaponName;
    std::string weaponType;
    int weaponTypeIconNum = 0;
    int Damage = 0;        // 100 fills the bar
    int ClipSize = 0;      // 100 fills the bar
    float FireRate = 0;    // 1 fills the bar
    float RefillTime = 0;  // 1 fills the bar
};
