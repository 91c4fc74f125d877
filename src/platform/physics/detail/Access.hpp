#pragma once
// Inside the physics layer only: the physics world of a component's engine.
#include "platform/core/Engine.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/detail/BulletWorld.hpp"

namespace sv::physics_detail {

// Made on first use (a component joining the world).
inline BulletWorld& WorldOf(const Component& c) {
    return c.object().world().engine().System<PhysicsSystem>().world();
}
// nullptr when the engine has no physics yet (nothing to leave).
inline BulletWorld* WorldIfAny(const Component& c) {
    auto* s = c.object().world().engine().FindSystem<PhysicsSystem>();
    return s ? &s->world() : nullptr;
}

}  // namespace sv::physics_detail
