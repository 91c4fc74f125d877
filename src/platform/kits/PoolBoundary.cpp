/*
 * Each late frame tests the active pooled instances in use against a box and returns those inside,
 * counting the returns that succeed.
 */
#include "platform/kits/PoolBoundary.hpp"

#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/kits/ObjectPool.hpp"

namespace sv {

bool PoolBoundary::Contains(const Vector3& worldPoint) const {
    // Testing in local space lets the box turn and scale with its object. A size of 2 gives a half
    // of 1, so a local offset of exactly 1 is still inside.
    const Vector3 local = transform().InverseTransformPoint(worldPoint) - center;
    const Vector3 half = glm::abs(size) * 0.5f;
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

void PoolBoundary::OnLateFrame() {
    ObjectPool* pool = object().world().engine().FindSystem<ObjectPool>();
    if (!pool) return;
    // Returning hides objects and runs their hooks: collect first, then return.
    std::vector<Ref<SceneObject>> inside;
    pool->ForEachInUse([&](SceneObject& o) {
        if (o.activeInHierarchy() && Contains(o.transform().position())) inside.emplace_back(&o);
    });
    // The hooks run by one return may destroy a later entry, so each Ref is checked again.
    for (auto& r : inside)
        if (SceneObject* o = r.get(); o && pool->Return(*o)) ++returned_;
}

}  // namespace sv
