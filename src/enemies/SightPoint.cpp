/*
 * Tries the active character capsule, then a collider in the world, then the bare position. The
 * capsule's middle is halfway between its sphere centres: heights 0.4 and 1.4 give 0.9.
 */
#include "enemies/SightPoint.hpp"

#include "platform/core/Object.hpp"
#include "platform/physics/CharacterController.hpp"

namespace enemies {

sv::Vector3 SightPoint(const sv::Transform& target) {
    const sv::SceneObject& obj = target.object();
    if (const auto* cc = obj.Get<sv::CharacterController>(); cc && cc->isActiveAndEnabled())
        return (cc->bottomSphereCenter() + cc->topSphereCenter()) * 0.5f;
    if (const auto* c = obj.Get<sv::Collider>(); c && c->inWorld()) return c->bounds().center;
    return target.position();
}

}  // namespace enemies
