#pragma once
// Starts analytics: asks the service to check what it needs and, when all is there, keeps
// collection in step with the player's consent.
#include "platform/core/Object.hpp"

class AnalyticsInitializer : public sv::Component {
  public:
    // The service reported everything it needs available.
    bool ready = false;
    void OnStart() override;
};
