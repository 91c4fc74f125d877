#pragma once
// Anything that can be hurt, and one hit.
#include <cstdint>

#include "platform/core/Object.hpp"

class DamageInfo {
public:
    explicit DamageInfo(int32_t damage) : Damage(damage) {}
    int32_t Damage;
    // Who caused the hit; enemy soldiers' shots set it, other sources leave it empty.
    sv::Ref<sv::SceneObject> Sender;
};

class IHealth {
public:
    virtual ~IHealth() = default;
    virtual int32_t Health() const = 0;
    virtual void SetHealth(int32_t v) = 0;
    virtual int32_t MaxHealth() const = 0;
    virtual void SetMaxHealth(int32_t v) = 0;
    virtual bool IsAlive() const { return Health() > 0; }
    virtual void TakeDamage(const DamageInfo& info) = 0;
};

// The IHealth on an object, or on the root of its hierarchy (where hit colliders lead).
IHealth* FindHealth(sv::SceneObject& obj);
