/*
 * Takes hits off a soldier's health and reports each one that hurt through onHurt, the last one
 * through onDied as well.
 */
#include "platform/kits/squad/SoldierHealth.hpp"

namespace sv::squad {

void SoldierHealth::ApplyDamage(float amount, bool byPlayer) {
    ApplyDamage(amount, 0.0f, Vector3(0), byPlayer);
}

void SoldierHealth::ApplyDamage(float amount, float pushStrength, const Vector3& direction, bool byPlayer) {
    if (dead_ || isProtectionActive || amount <= 0) return;
    health -= amount;
    lastPush_ = math::Normalized(direction) * pushStrength;
    if (onHurt) onHurt(amount, byPlayer);
    if (health <= 0) {
        health = 0;
        // Set before onDied runs, so damage dealt from inside that callback returns at the first
        // check.
        dead_ = true;
        killedByPlayer_ = byPlayer;
        if (onDied) onDied(byPlayer);
    }
}

void SoldierHealth::Revive() {
    dead_ = false;
    killedByPlayer_ = false;
    health = maxHealth;
}

}  // namespace sv::squad
