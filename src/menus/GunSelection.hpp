#pragma once
// The in-match loadout panel: the three weapon slots and applying them to the player.
#include <array>
#include <functional>
#include <string>

#include "platform/core/Object.hpp"

class GunSelection : public sv::Component {
public:
    static inline sv::Ref<GunSelection> instance;

    std::array<int, 3> selectedGunsNum{0, 7, 3};
    std::array<std::string, 3> selectedGunsNames;

    // Applies the slots and picks the weapon in hand: the primary slot's weapon.
    void DoneBtn();
    // How the panel equips a weapon (the match manager's weapon change); wired by the scene.
    std::function<void(int weaponNumber)> selectGun;

    void OnCreate() override;
    void OnDestroyed() override;
};
