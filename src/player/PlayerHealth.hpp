#pragma once
// The player's hit points: damage from shots, blasts and falls, regeneration after a quiet
// spell (never while dead), death (movement lock and the kill camera over the body where the
// player fell) and revival when health comes back.
#include <functional>
#include <vector>

#include "platform/core/Object.hpp"
#include "player/IHealth.hpp"

namespace sv {
class FirstPersonController;
class CharacterController;
class KillCamera;
class Image;
}  // namespace sv

struct FallDamage {
    float minHeight = 0;  // m, exclusive
    float maxHeight = 0;  // m, exclusive
    int32_t damage = 0;
};

// The component's fall-damage operation shares the name; the list uses this alias.
using FallDamageBand = FallDamage;

struct RegenirationSettings {
    float interval = 1;  // s between steps
    int32_t value = 1;   // hit points per step
    float time = 5;      // quiet seconds before regeneration begins
};

class PlayerHealth : public sv::Component, public IHealth {
public:
    int32_t health = 100;
    int32_t maxHealth = 100;
    int32_t startHealth = 100;
    std::vector<FallDamageBand> fallDamages;
    std::vector<std::function<void()>> onDeadEvent;
    sv::Ref<sv::KillCamera> killCamera;
    sv::Ref<sv::Image> damageImage;
    bool useRegeniration = true;
    RegenirationSettings regenerationSettings;
    sv::Ref<sv::FirstPersonController> controller;
    sv::Ref<sv::CharacterController> characterController;
    float lastHeightPosition = 0;
    bool isStarting = false;
    bool regCall = false;
    sv::Quaternion camRotAtStart{1, 0, 0, 0};

    // IHealth.
    int32_t Health() const override { return health; }
    void SetHealth(int32_t v) override { health = v; }
    int32_t MaxHealth() const override { return maxHealth; }
    void SetMaxHealth(int32_t v) override { maxHealth = v; }
    bool IsAlive() const override { return health > 0; }
    void TakeDamage(const DamageInfo& info) override;

    float HealthPercent() const { return maxHealth != 0 ? static_cast<float>(health) / maxHealth * 100.0f : 0.0f; }
    void TakeFallDamage(int32_t damage) { health -= damage; }
    void DamageScreenHandler();

    virtual void HealthHandler();
    virtual void FallDamage(bool isGrounded);
    virtual void OnDead();

    void OnCreate() override;
    void OnFrame() override;

private:
    void BuildDeathBody();
    void PlaceDeathBody();
    sv::Routine Regenerate(RegenirationSettings settings);
};
