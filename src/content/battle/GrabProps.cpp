/*
 * Places up to five loose props in an arena, one for each of the first player spawns. Each spot is
 * worked out from the spawn's position and yaw, then dropped if it is too near the arena's edge or
 * a box. What remains becomes a physics object marked as grabbable, with its visible model as a
 * child.
 */
#include "content/battle/GrabProps.hpp"

#include <cmath>

#include "enemies/Marking.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsMaterial.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

namespace content::battle {
namespace {

// Whether a point (with a margin) lies inside a box of the arena, turned boxes included.
bool InsideAnyBox(const Environment& env, const sv::Vector3& p, float margin) {
    // Turning the point into the box's own axes makes the test a plain comparison with half sizes.
    // A box 2 wide with margin 0.4 reaches 1.4 from its centre along that axis, and a point
    // exactly on that limit counts as inside.
    for (const ArenaBox& b : env.boxes) {
        const sv::Quaternion turn = sv::math::Euler(b.pitch, b.yaw, 0);
        const sv::Vector3 local = sv::math::Inverse(turn) * (p - b.center);
        const sv::Vector3 half = b.size * 0.5f + sv::Vector3(margin);
        if (std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z)
            return true;
    }
    return false;
}

struct PropKind {
    const char* name;
    const char* mesh;
    sv::Vector3 size;
    float mass;
    const char* material;
    sv::Color color;
};

constexpr PropKind kProps[] = {
    {"GrabCrate", "Cube", {0.45f, 0.45f, 0.45f}, 4, "Wood", {0.55f, 0.4f, 0.22f, 1}},
    {"GrabCan", "Cylinder", {0.3f, 0.45f, 0.3f}, 3, "Metal", {0.3f, 0.45f, 0.35f, 1}},
};

}  // namespace

int AddGrabProps(sv::SceneObject& arena, const Environment& env) {
    auto& group = sv::CreateObject("GrabProps", &arena.transform());
    int placed = 0;
    const size_t spawns = std::min<size_t>(env.playerSpawns.size(), 5);
    for (size_t i = 0; i < spawns; ++i) {
        const SpawnPoint& s = env.playerSpawns[i];
        const sv::Quaternion facing = sv::math::Euler(0, s.yaw, 0);
        // Even spawns get the crate and odd ones the can.
        const PropKind& k = kProps[i % 2];
        // Ahead and to the side of the spawn, where the player sees it on arrival.
        sv::Vector3 at = s.position + facing * sv::Vector3(1.2f, 0, 2.5f);
        // Replaces the spawn's height: the prop's centre goes half its height above y = 0 plus a
        // small gap, 0.245 for either kind of prop at its present 0.45 height.
        at.y = k.size.y * 0.5f + 0.02f;
        // A rejected spot is skipped, not moved, so fewer props than spawns may result and the
        // numbers in their names can have gaps.
        if (std::fabs(at.x) > env.halfSize - 1 || std::fabs(at.z) > env.halfSize - 1) continue;
        if (InsideAnyBox(env, at, 0.4f)) continue;
        auto& prop = sv::CreateObject(std::string(k.name) + std::to_string(i), &group.transform());
        prop.transform().SetPosition(at);
        prop.AddComponent<Marking>().markItem = MarkItem::Grab;
        auto& box = prop.AddComponent<sv::BoxCollider>(k.size);
        box.SetSharedMaterial(sv::PhysicsMaterial::Find(k.material));
        prop.AddComponent<sv::Rigidbody>().SetMass(k.mass);
        auto mat = std::make_shared<sv::Material>(k.name);
        mat->color = k.color;
        // The scale goes on a child because the collider already has its real size; scaling the
        // prop itself would shrink the collider too.
        auto& model = sv::CreateObject("Model", &prop.transform());
        model.transform().SetLocalScale(k.size);
        model.AddComponent<sv::MeshInstance>(k.mesh, mat);
        ++placed;
    }
    return placed;
}

}  // namespace content::battle
