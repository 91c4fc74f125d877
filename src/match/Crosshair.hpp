#pragma once
// The crosshair in the middle of the screen: four pieces that spread with movement and fire
// and turn red over an enemy. The match hides it once a match is decided.
#include <vector>

#include "platform/core/Object.hpp"

class Crosshair : public sv::Component {
public:
    // Up, down, left and right pieces; missing ones are skipped.
    std::vector<sv::Ref<sv::SceneObject>> pieces;
    bool active = true;
    // Weapon changes bump this so the crosshair re-reads the weapon in hand.
    int weaponChanges = 0;

    void ActiveCrossHair();
    void DeActiveCrossHair();
    void ActiveWeapon() { ++weaponChanges; }
};
