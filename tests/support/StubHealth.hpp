#pragma once
// A health with nothing but hit points, for whatever a test must hurt through the health
// interface (a stand-in player, a crate). Like the player's own, it never drops below zero; it
// keeps every hit it took.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Object.hpp"
#include "player/IHealth.hpp"

namespace svtest {

class StubHealth : public sv::Component, public IHealth {
  public:
    int32_t health = 100, maxHealth = 100;
    std::vector<int32_t> taken;
    int32_t Health() const override { return health; }
    void SetHealth(int32_t v) override { health = v; }
    int32_t MaxHealth() const override { return maxHealth; }
    void SetMaxHealth(int32_t v) override { maxHealth = v; }
    void TakeDamage(const DamageInfo& info) override {
        taken.push_back(info.Damage);
        health = std::max(0, health - info.Damage);
    }
};

}  // namespace svtest
