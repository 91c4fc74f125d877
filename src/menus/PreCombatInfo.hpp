#pragma once
// The pre-combat panel's summary: what is about to be played and with what, read each time the
// panel opens (the mode, level or environment, the three loadout slots, grenades, medkits).
#include <string>
#include <vector>

#include "platform/core/Object.hpp"

namespace sv {
class Text;
}

class PreCombatInfo : public sv::Component {
  public:
    sv::Ref<sv::Text> missionText, loadoutText, itemsText;
    std::vector<std::string> weaponNames;       // by weapon number
    std::vector<std::string> environmentNames;  // environments 1..5 at 0..4

    void OnEnabled() override;
};
