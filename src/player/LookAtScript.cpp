#include "player/LookAtScript.hpp"

#include "platform/core/Engine.hpp"

void LookAtScript::OnCreate() {
    // One per scene: a second one removes itself and the first stays.
    if (LookAtScript* other = instance.get(); other && other != this) {
        sv::Destroy(object());
        return;
    }
    instance = this;
    if (!attackPoint) attackPoint = &transform();
}

void LookAtScript::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}
