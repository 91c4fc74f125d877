/*
 * Counts each hit before telling the listeners, so a listener that reads damageEventCount finds
 * its own hit included.
 */
#include "platform/kits/DamageEvents.hpp"

#include "platform/core/Engine.hpp"

namespace sv {

DamageEvents& DamageEvents::Current() {
    return Engine::Current().System<DamageEvents>();
}

void DamageEvents::RaiseDamage(const DamageEventInfo& info) {
    ++raised_;
    onDamage.Invoke(info);
}

}  // namespace sv
