/*
 * Ties a soldier's life to its health and to the registry. The health's onDied leads to Die, which
 * runs once: onDeath first, then, unless the owner handles the death, loot, report and delayed
 * removal.
 */
#include "platform/kits/squad/SquadAgent.hpp"

#include "platform/core/Engine.hpp"
#include "platform/kits/squad/AimAssistMarker.hpp"
#include "platform/kits/squad/SquadRegistry.hpp"

namespace sv::squad {

void SquadAgent::OnCreate() {
    if (!health) health = Get<SoldierHealth>();
    if (SoldierHealth* h = health.get()) {
        // The health keeps this callback, so it holds a Ref and checks it rather than a bare this.
        Ref<SquadAgent> self(this);
        h->onDied = [self](bool byPlayer) {
            if (SquadAgent* a = self.get()) a->Die(byPlayer);
        };
    }
}

void SquadAgent::OnEnabled() {
    SquadRegistry::Current().Add(*this);
}

void SquadAgent::OnDisabled() {
    if (Engine* e = Engine::TryCurrent())
        if (auto* r = e->FindSystem<SquadRegistry>()) r->Remove(*this);
}

void SquadAgent::OnDestroyed() {
    OnDisabled();
}

void SquadAgent::Die(bool killedByPlayer) {
    if (dead_) return;
    dead_ = true;
    if (onDeath) onDeath();
    if (ownerHandlesDeath) return;
    // The aim box goes with the life: nothing is left to lock onto.
    if (auto* marker = GetInChildren<AimAssistMarker>(true)) marker->Switch(false);
    if (dropLoot) dropLoot();
    if (reportDeath) reportDeath(team, killedByPlayer);
    sv::Destroy(object(), corpseSeconds);
}

void SquadAgent::DestroyNow() {
    // Marked dead first, so a later Die returns without report or loot.
    dead_ = true;
    sv::Destroy(object());
}

void SquadAgent::SetAimAssist(bool on) {
    if (dead_) return;
    if (auto* marker = GetInChildren<AimAssistMarker>(true)) marker->Switch(on);
}

}  // namespace sv::squad
