#include "enemies/GetCollisionTag.hpp"

#include "platform/physics/Physics.hpp"

void GetCollisionTag::OnFrame() {
    sv::RaycastHit hit;
    const sv::Transform& t = transform();
    if (sv::Physics::Raycast(t.position(), -t.up(), hit, 1.5f))
        if (const sv::SceneObject* o = hit.object()) contactTag = o->tag();
}
