#pragma once
// The weapon's animation state: what the attack, the crosshair and the spread read of it.
// This first version holds the state the weapon code relies on (ready after drawing, zoomed
// pose, the shot-marker flag and the named weapon states); the animator-driven behaviour
// (movement and fire parameters, sights, sway, the draw and reload animations) comes on top.
#include <array>
#include <string>

#include "platform/core/Object.hpp"

class WeaponAnimationSystem : public sv::Component {
  public:
    static constexpr int kStateCount = 11;
    enum StateIndex { Idle, Walk, Run, Fire, Sight, Reload, Fall, Jump, TakeOut, Crouch, TakeUp };

    bool StateVal3Check = false;
    bool shouldCrossPlay = false;  // a slow weapon fired: the crosshair plays one hit marker
    bool isReady = false;          // the draw animation has finished
    bool EmptyZoom = false;        // the weapon is in its zoomed pose
    std::array<bool, kStateCount> stateValue{};
    std::array<std::string, kStateCount> stateName{"Idle", "Walk", "Run",     "Fire",   "Sight", "Reload",
                                                   "Fall", "Jump", "TakeOut", "Crouch", "TakeUp"};

    // "Fire" while firing, else the first set state, else "No active state".
    std::string ActiveState() const;

    void ShouldCrossPlayFalse() { shouldCrossPlay = false; }
    void StateValCheck() { StateVal3Check = false; }
    void snniperZoom(const std::string& isZoomm) { EmptyZoom = isZoomm == "yes"; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDisabled() override;
};
