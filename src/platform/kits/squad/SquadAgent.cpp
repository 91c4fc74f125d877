#include "platform/kits/squad/SquadAgent.hpp"

#include "platform/core/Engine.hpp"

namespace sv::squad {

void SquadAgent::OnCreate() {
    if (!health) health = Get<SoldierHealth>();
    if (SoldierHealth* h = health.get()) {
        Ref<SquadAgent> self(this);
        h->onDied = [self](bool byPlayer) {
            if (SquadAgent* a = self.get()) a->Die(byPlayer);
        };
    }
}

void SquadAgent::Die(bool killedByPlayer) {
    if (dead_) return;
    dead_ = true;
    if (onDeath) onDeath();
    if (dropLoot) dropLoot();
    if (reportDeath) reportDeath(team, killedByPlayer);
    sv::Destroy(object(), corpseSeconds);
}

void SquadAgent::DestroyNow() {
    dead_ = true;
    sv::Destroy(object());
}

}  // namespace sv::squad
