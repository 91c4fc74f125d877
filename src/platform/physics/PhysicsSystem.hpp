#pragma once
// The engine system that owns the physics world: it steps it once per fixed step (after the
// components' OnPhysicsStep), delivers trigger and contact reports right after, and starts a
// fresh world when a scene loads. Game code uses the Physics facade instead.
#include <memory>

#include "platform/core/EngineSystem.hpp"

namespace sv {

namespace physics_detail {
class BulletWorld;
}

class PhysicsSystem final : public EngineSystem {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void OnFixedStep(float dt) override;
    void OnSceneLoaded(int buildIndex) override;

    // Steps taken since the engine started.
    uint64_t stepCount() const { return steps_; }

    physics_detail::BulletWorld& world() { return *world_; }

  private:
    std::unique_ptr<physics_detail::BulletWorld> world_;
    uint64_t steps_ = 0;
};

}  // namespace sv
