/*
 * Turns layer names into mask bits and lets hit and contact reports reach the object, transform
 * and rigid body behind their collider. Each accessor asks collider() again and passes on nullptr
 * when there is none, so callers must check the result.
 */
#include "platform/physics/PhysicsTypes.hpp"

#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace sv {

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    const World& w = Engine::Current().world;
    // Of() gives 0 for an index outside 0..31; layers 0 and 3 together give 1 | 8 = 9.
    for (std::string_view n : names) mask |= Of(w.NameToLayer(n));
    return mask;
}

SceneObject* RayHit::object() const {
    Collider* c = collider();
    return c ? &c->object() : nullptr;
}
Transform* RayHit::transform() const {
    Collider* c = collider();
    return c ? &c->transform() : nullptr;
}
Rigidbody* RayHit::rigidbody() const {
    Collider* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

SceneObject* Contact::object() const {
    Collider* c = collider();
    return c ? &c->object() : nullptr;
}
Transform* Contact::transform() const {
    Collider* c = collider();
    return c ? &c->transform() : nullptr;
}
Rigidbody* Contact::rigidbody() const {
    Collider* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

Rigidbody* CapsuleHit::rigidbody() const {
    Collider* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

}  // namespace sv
