#pragma once
// Removes a spawned effect (decal, tracer, blood) after its lifetime, or hands it back to the
// object pool it came from. The lifetime restarts whenever the object is shown again.
#include "platform/core/Object.hpp"

class DecalDestroyer : public sv::Component {
  public:
    float lifeTime = 5;
    bool isPoolPart = false;

    // Starts the lifetime over with a new length (a pooled tracer lives as long as its flight).
    void Restart(float seconds);

    void OnEnabled() override;

  private:
    sv::Routine Life();
};
