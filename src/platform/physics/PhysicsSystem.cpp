#include "platform/physics/PhysicsSystem.hpp"

#include "platform/physics/detail/BulletWorld.hpp"

namespace sv {

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<physics_detail::BulletWorld>()) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::OnFixedStep(float dt) {
    ++steps_;
    world_->Step(dt);
}

void PhysicsSystem::OnSceneLoaded(int) {
    // A fresh world: the same scene then plays out the same way however it was reached.
    world_->Reset();
}

}  // namespace sv
