#include "weapons/WeaponAnimationSystem.hpp"

std::string WeaponAnimationSystem::ActiveState() const {
    if (stateValue[Fire]) return stateName[Fire];
    for (int i = 0; i < kStateCount; ++i)
        if (stateValue[static_cast<size_t>(i)]) return stateName[static_cast<size_t>(i)];
    return "No active state";
}

void WeaponAnimationSystem::OnCreate() {
    Expose("ShouldCrossPlayFalse", &WeaponAnimationSystem::ShouldCrossPlayFalse);
    Expose("StateValCheck", &WeaponAnimationSystem::StateValCheck);
    Expose("snniperZoom", &WeaponAnimationSystem::snniperZoom);
    stateValue.fill(false);
    stateValue[TakeUp] = true;
}

// Without a draw animation to wait for, the weapon is ready from its first frame in hand.
void WeaponAnimationSystem::OnFrame() {
    isReady = true;
}

void WeaponAnimationSystem::OnDisabled() {
    isReady = false;
    EmptyZoom = false;
    StateVal3Check = false;
    stateValue[Fire] = false;
    stateValue[Reload] = false;
}
