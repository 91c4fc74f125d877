/*
 * Passes a hit on one body part to the health of the soldier that owns it. Both ApplyDamage forms
 * drop the player's hits on his own side first, then scale the amount by multiplier; protection
 * and death are left to the owner's health to judge.
 */
#include "platform/kits/squad/HitBox.hpp"

#include "platform/kits/squad/SquadAgent.hpp"

namespace sv::squad {

void HitBox::OnCreate() {
    if (!owner) owner = GetInParent<SoldierHealth>();
}

bool HitBox::ownerProtected() const {
    const SoldierHealth* h = owner.get();
    return h && h->isProtectionActive;
}

bool HitBox::friendlyToPlayer() const {
    const SoldierHealth* h = owner.get();
    // No agent beside the health means no known side: the hit counts.
    const SquadAgent* a = h ? h->Get<SquadAgent>() : nullptr;
    return a && !a->hostileToPlayer();
}

float HitBox::ownerHealth() const {
    const SoldierHealth* h = owner.get();
    return h ? h->health : 0.0f;
}

void HitBox::ApplyDamage(float amount, bool byPlayer) {
    if (byPlayer && friendlyToPlayer()) return;
    if (SoldierHealth* h = owner.get()) h->ApplyDamage(amount * multiplier, byPlayer);
}

void HitBox::ApplyDamage(float amount, float pushStrength, const Vector3& direction, bool byPlayer) {
    if (byPlayer && friendlyToPlayer()) return;
    if (SoldierHealth* h = owner.get())
        h->ApplyDamage(amount * multiplier, pushStrength, direction, byPlayer);
}

}  // namespace sv::squad
