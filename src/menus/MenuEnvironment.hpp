#pragma once
// One background environment of the menu. Only one is shown at a time and the navigation
// mesh is the scene's, so each time an environment comes on it bakes its own mesh again
// (served from the bake cache after the first time) and puts its walking figure back on it.
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/math/Math.hpp"

namespace sv {
class NavAgent;
}

class MenuEnvironment : public sv::Component {
  public:
    sv::Ref<sv::NavAgent> walker;
    sv::Vector3 walkerStart{0};

    void OnEnabled() override;

  private:
    // The environment's parts wake after its root: the mesh is baked once they all have.
    sv::Routine BakeWhenAwake();
};
