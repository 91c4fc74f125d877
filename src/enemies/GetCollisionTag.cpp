#include "enemies/GetCollisionTag.hpp"

#include "platform/physics/Physics.hpp"

void GetCollisionTag::OnFrame() {
    sv::RayHit hit;
    const sv::Transform& t = transform();
    // From a hair above the feet: a ray starting exactly on the ground's surface may not see it.
    constexpr float kLift = 0.05f;
    if (sv::Physics::CastRay(t.position() + t.up() * kLift, -t.up(), hit, 1.5f + kLift))
        if (const sv::SceneObject* o = hit.object()) contactTag = o->tag();
}
