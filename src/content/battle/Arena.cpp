#include "content/battle/Arena.hpp"

#include "platform/core/Engine.hpp"
#include "platform/nav/NavSources.hpp"
#include "platform/nav/NavSurface.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsMaterial.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

namespace content {

void RegisterGameLayers() {
    auto& w = sv::engine().world;
    w.SetLayerName(kLayerPlayer, "Player");
    w.SetLayerName(kLayerEnemy, "Enemy");
    w.SetLayerName(kLayerWeapon, "Weapon");
}

namespace {
void AddBox(sv::SceneObject& parent, const ArenaBox& b, bool walkable) {
    auto& o = sv::CreateObject(b.name, &parent.transform());
    o.SetTag(b.tag);
    o.transform().SetPosition(b.center);
    o.transform().SetRotation(sv::math::Euler(b.pitch, b.yaw, 0));
    auto& col = o.AddComponent<sv::BoxCollider>(b.size);
    col.SetSharedMaterial(sv::PhysicsMaterial::Find(b.material));
    auto mat = std::make_shared<sv::Material>(b.name);
    mat->color = b.color;
    auto& r = o.AddComponent<sv::MeshInstance>("Cube", mat);
    (void)r;
    o.transform().SetLocalScale(sv::Vector3(1));
    auto& nav = o.AddComponent<sv::NavBoxSource>();
    nav.size = b.size;
    nav.kind = walkable ? sv::NavSourceKind::Walkable : sv::NavSourceKind::Obstacle;
}
}  // namespace

sv::SceneObject& BuildArena(const Environment& env) {
    auto& root = sv::CreateObject("Environment");
    // Floor: a slab whose top is y = 0.
    ArenaBox floor;
    floor.name = "Floor";
    floor.center = {0, -0.5f, 0};
    floor.size = {env.halfSize * 2 + 2, 1, env.halfSize * 2 + 2};
    floor.material = env.floorMaterial;
    floor.tag = env.groundTag;
    floor.color = env.floorColor;
    AddBox(root, floor, true);
    for (const ArenaBox& b : env.boxes) AddBox(root, b, b.kind == "ramp" || b.kind == "platform");
    auto& sun = sv::CreateObject("Sun", &root.transform());
    sun.transform().SetRotation(sv::math::Euler(50, -30, 0));
    sun.AddComponent<sv::Light>();
    root.AddComponent<sv::NavSurface>();
    return root;
}

}  // namespace content
