#pragma once
// Bakes the scene's nav mesh from every nav source in the scene when it wakes, so a scene
// builder only adds one of these (usually on the environment's root) with its settings.
#include "platform/core/Object.hpp"
#include "platform/nav/NavTypes.hpp"

namespace sv {

class NavSurface : public Component {
  public:
    NavBuildSettings settings;
    bool bakeOnCreate = true;

    // Bakes now (through the cache) and installs the mesh; false, logged, on failure.
    bool Bake();
    bool baked() const { return baked_; }

    void OnCreate() override;

  private:
    bool baked_ = false;
};

}  // namespace sv
