#include "platform/kits/squad/HitBox.hpp"

namespace sv::squad {

void HitBox::OnCreate() {
    if (!owner) owner = GetInParent<SoldierHealth>();
}

bool HitBox::ownerProtected() const {
    const SoldierHealth* h = owner.get();
    return h && h->isProtected;
}

float HitBox::ownerHealth() const {
    const SoldierHealth* h = owner.get();
    return h ? h->health : 0.0f;
}

void HitBox::ApplyDamage(float amount, bool byPlayer) {
    if (SoldierHealth* h = owner.get()) h->ApplyDamage(amount * multiplier, byPlayer);
}

void HitBox::ApplyDamage(float amount, float pushStrength, const Vector3& direction, bool byPlayer) {
    if (SoldierHealth* h = owner.get())
        h->ApplyDamage(amount * multiplier, pushStrength, direction, byPlayer);
}

}  // namespace sv::squad
