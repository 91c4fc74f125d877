#pragma once
// The weapon's animation state: turns the fire button, the magazine, reloads and weapon
// changes into the parameters of the weapon's animator, and offers the operations its
// animations call as events (the shot of the weapons fired by their animation, the end of a
// reload). What the attack, the crosshair and the spread read of it lives here too: ready
// after drawing, the zoomed pose, the shot-marker flag and the named weapon states.
// Movement, sights, sway and the field of view come on top of this.
#include <array>
#include <string>

#include "platform/core/Object.hpp"

namespace sv {
class Animator;
}
class PlayerInventory;
class WeaponAttackSystem;
class WeaponReloadSystem;

class WeaponAnimationSystem : public sv::Component {
  public:
    static constexpr int kStateCount = 11;
    enum StateIndex { Idle, Walk, Run, Fire, Sight, Reload, Fall, Jump, TakeOut, Crouch, TakeUp };
    // The animator's draw state: the weapon is not ready while it plays.
    static constexpr const char* kDrawState = "Take In";

    bool StateVal3Check = false;
    bool shouldCrossPlay = false;        // a slow weapon fired: the crosshair plays one hit marker
    bool isReady = false;                // the draw animation has finished
    bool EmptyZoom = false;              // the weapon is in its zoomed pose
    bool doublePistolFireCheck = false;  // which of the twin guns fires next
    std::array<bool, kStateCount> stateValue{};
    std::array<std::string, kStateCount> stateName{"Idle", "Walk", "Run",     "Fire",   "Sight", "Reload",
                                                   "Fall", "Jump", "TakeOut", "Crouch", "TakeUp"};
    sv::Ref<sv::Animator> animator;
    sv::Ref<WeaponReloadSystem> weaponReloadSystem;
    sv::Ref<WeaponAttackSystem> weaponAttackSystem;
    sv::Ref<PlayerInventory> inventory;

    // "Fire" while firing, else the first set state, else "No active state".
    std::string ActiveState() const;

    // Animation events and the scope's calls.
    void PlaySniperFireAnimation();
    void StopSniperFireAnimation();
    void ShouldCrossPlayFalse() { shouldCrossPlay = false; }
    void StateValCheck() { StateVal3Check = false; }
    void snniperZoom(const std::string& isZoomm) { EmptyZoom = isZoomm == "yes"; }
    void FinishReloadAnimFunctionAniamtionScript();
    void DoublePistolFire() { doublePistolFireCheck = !doublePistolFireCheck; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDisabled() override;

  private:
    void FireParameter(bool pressed, bool held);
    void ReloadParameter();
    void SetInt(const char* name, int value);
    void SetFloat(const char* name, float value);
};
