#pragma once
// The game's enemy soldier.
#include "platform/core/Object.hpp"

class NPC : public sv::Component {
  public:
    // Distance from the soldier to the player, m (refreshed every frame).
    float Distance = 0;
};
