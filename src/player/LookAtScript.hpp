#pragma once
// Aim assist: pulls the view toward enemies near the aim while the setting is on. It also
// holds the view-aligned aim point that the launcher and the grenade aim with.
#include "platform/core/Object.hpp"

class LookAtScript : public sv::Component {
  public:
    static inline sv::Ref<LookAtScript> instance;

    bool isAimAssistOn = true;
    // The view-aligned aim point: ray origin and direction. Its own object when unset.
    sv::Ref<sv::Transform> attackPoint;

    void OnCreate() override;
    void OnDestroyed() override;
};
