/*
 * Places boxes in the test world and bakes a nav mesh from them. Blocks must be in place before
 * Bake for the mesh to include them.
 */
#include "support/NavArena.hpp"

#include "platform/physics/Collider.hpp"

namespace svtest {

sv::SceneObject& NavArena::Block(const std::string& name, sv::Vector3 center, sv::Vector3 size,
                                 sv::NavSourceKind kind, bool solid, int area) {
    sv::SceneObject& o = world().Create(name);
    o.transform().SetPosition(center);
    if (solid) o.AddComponent<sv::BoxCollider>(size);
    auto& nav = o.AddComponent<sv::NavBoxSource>();
    nav.size = size;
    nav.kind = kind;
    nav.area = area;
    return o;
}

sv::SceneObject& NavArena::Ground(float half, float thickness, bool solid) {
    // Centred half its thickness down: the defaults give a 60 x 1 x 60 box at y = -0.5.
    return Block("Floor", {0, -thickness / 2, 0}, {half * 2, thickness, half * 2},
                 sv::NavSourceKind::Walkable, solid);
}

void NavArena::Bake() {
    std::string error;
    // A failed assertion returns from Bake only, so the calling test body carries on.
    ASSERT_TRUE(nav().BakeScene(settings, nullptr, &error)) << error;
}

}  // namespace svtest
