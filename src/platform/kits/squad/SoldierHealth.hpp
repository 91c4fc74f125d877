#pragma once
// Health record of a squad soldier: hit points, spawn protection, and the moment of death.
#include <functional>

#include "platform/core/Object.hpp"

namespace sv::squad {

class SoldierHealth : public Component {
  public:
    float health = 100;
    float maxHealth = 100;
    // While set, hits do nothing (spawn protection).
    bool isProtectionActive = false;

    bool dead() const { return dead_; }
    bool killedByPlayer() const { return killedByPlayer_; }
    // The last hit's push, for the body's fall.
    const Vector3& lastPush() const { return lastPush_; }

    void ApplyDamage(float amount, bool byPlayer);
    void ApplyDamage(float amount, float pushStrength, const Vector3& direction, bool byPlayer);
    // Back to full health (a respawn).
    void Revive();

    // Called once, when health first reaches 0.
    std::function<void(bool killedByPlayer)> onDied;
    // Called on every hit that hurt, with the amount.
    std::function<void(float amount, bool byPlayer)> onHurt;

  private:
    bool dead_ = false;
    bool killedByPlayer_ = false;
    Vector3 lastPush_{0};
};

}  // namespace sv::squad
