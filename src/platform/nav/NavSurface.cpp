#include "platform/nav/NavSurface.hpp"

#include "platform/nav/NavSystem.hpp"

namespace sv {

bool NavSurface::Bake() {
    baked_ = NavSystem::Get().BakeScene(settings);
    return baked_;
}

void NavSurface::OnCreate() {
    // Created inside the scene's build batch, so every source of the scene exists by now.
    if (bakeOnCreate) Bake();
}

}  // namespace sv
