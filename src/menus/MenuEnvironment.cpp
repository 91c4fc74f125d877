/*
 * Each enable starts a routine that waits one frame before baking, then warps the walker, since
 * its start must lie on the new mesh.
 */
#include "menus/MenuEnvironment.hpp"

#include "menus/PlayerWalkMainMenu.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/nav/NavSurface.hpp"

void MenuEnvironment::OnEnabled() {
    StartRoutine(BakeWhenAwake());
}

sv::Routine MenuEnvironment::BakeWhenAwake() {
    co_await sv::NextFrame();
    if (auto* surface = object().Get<sv::NavSurface>()) surface->Bake();
    if (auto* agent = walker.get()) {
        agent->Warp(walkerStart);
        agent->ResetPath();
        // A leftover target could equal the next marker, and the walk would then never set off
        // again.
        if (auto* walk = agent->object().Get<PlayerWalkMainMenu>()) walk->target = nullptr;
    }
}
