#pragma once
// Hit points of a basic agent. Damage only subtracts: health may go below zero, and the agent
// reads it as dead from its next decision.
#include "platform/core/Object.hpp"
#include "player/IHealth.hpp"

class AIHealth : public sv::Component, public IHealth {
  public:
    int health = 100;
    int maxHealth = 100;

    int32_t Health() const override { return health; }
    void SetHealth(int32_t v) override { health = v; }
    int32_t MaxHealth() const override { return maxHealth; }
    void SetMaxHealth(int32_t v) override { maxHealth = v; }
    bool IsAlive() const override { return health > 0; }
    void TakeDamage(const DamageInfo& info) override { health -= info.Damage; }
};
