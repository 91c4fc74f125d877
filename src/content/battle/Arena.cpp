/*
 * Turns an Environment into scene objects under one root: a floor slab worked out from the half
 * size, the listed boxes, a sun that also carries sky and fog, and the point lamps. BuildArena
 * registers the texture painters first, because AddBox refers to textures by key. AddBox puts
 * collider and nav source on one object and the drawn mesh on a scaled child. The nav surface goes
 * on the root last, when the boxes with their nav sources are in place.
 */
#include "content/battle/Arena.hpp"

#include "content/battle/ArenaTextures.hpp"
#include "platform/core/Engine.hpp"
#include "platform/nav/NavSources.hpp"
#include "platform/nav/NavSurface.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsMaterial.hpp"
#include "platform/render/Atmosphere.hpp"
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
// The walkable flag has no effect on decor, which returns before the nav source is added.
void AddBox(sv::SceneObject& parent, const ArenaBox& b, bool walkable) {
    auto& o = sv::CreateObject(b.name, &parent.transform());
    o.SetTag(b.tag);
    o.transform().SetPosition(b.center);
    o.transform().SetRotation(sv::math::Euler(b.pitch, b.yaw, 0));
    // Decor is only drawn: it gets neither collider nor nav source, so it doesn't block movement
    // or shape the nav mesh.
    const bool decor = b.kind == "decor";
    if (!decor) {
        // Round things collide as their bounding box: close enough for cover and footing.
        auto& col = o.AddComponent<sv::BoxCollider>(b.size);
        col.SetSharedMaterial(sv::PhysicsMaterial::Find(b.material));
    }
    // The drawn shape sits in a child scaled to the box, so the collider keeps the object's
    // own unit scale.
    auto& look = sv::CreateObject(b.name + "_Mesh", &o.transform());
    // The same tag as the parent, so it reads alike from either object.
    look.SetTag(b.tag);
    // Each box has its own material, so a colour set on one doesn't spread to the others. Emissive
    // boxes use the unlit shader and keep their plain colour in shadow.
    auto mat = std::make_shared<sv::Material>(b.name, b.emissive ? "Unlit/Color" : "Standard");
    mat->color = b.color;
    if (!b.texture.empty()) mat->SetMainTexture(ArenaTextureKey(b.texture));
    // Any other shape name falls back to a cube. For a cylinder the height is halved below: a box
    // 3 high gets a y scale of 1.5.
    const char* shape = b.shape == "cylinder" ? "Cylinder" : b.shape == "sphere" ? "Sphere" : "Cube";
    look.AddComponent<sv::MeshInstance>(shape, mat).stationary = true;
    // The cylinder is two units tall; the cube and sphere one.
    look.transform().SetLocalScale(b.shape == "cylinder" ? sv::Vector3(b.size.x, b.size.y / 2, b.size.z)
                                                         : b.size);
    if (decor) return;
    auto& nav = o.AddComponent<sv::NavBoxSource>();
    nav.size = b.size;
    nav.kind = walkable ? sv::NavSourceKind::Walkable : sv::NavSourceKind::Obstacle;
}
}  // namespace

sv::SceneObject& BuildArena(const Environment& env) {
    MakeArenaTextures();  // their painters, on the first build only
    auto& root = sv::CreateObject("Environment");
    // Floor: a slab whose top is y = 0.
    ArenaBox floor;
    floor.name = "Floor";
    floor.center = {0, -0.5f, 0};
    // One unit wider than the square on each side: a half size of 20 gives 42, from -21 to 21.
    floor.size = {env.halfSize * 2 + 2, 1, env.halfSize * 2 + 2};
    floor.material = env.floorMaterial;
    floor.tag = env.groundTag;
    floor.color = env.floorColor;
    floor.texture = env.floorTexture;
    floor.kind = "platform";
    AddBox(root, floor, true);
    // Only ramps and platforms can be walked on; every other kind except decor becomes an
    // obstacle.
    for (const ArenaBox& b : env.boxes) AddBox(root, b, b.kind == "ramp" || b.kind == "platform");
    const ArenaLook& look = env.look;
    auto& sun = sv::CreateObject("Sun", &root.transform());
    sun.transform().SetRotation(sv::math::Euler(look.sunPitch, look.sunYaw, 0));
    auto& light = sun.AddComponent<sv::Light>();
    light.color = look.sunColor;
    light.intensity = look.sunIntensity;
    light.shadows = sv::ShadowMode::Soft;
    auto& air = sun.AddComponent<sv::Atmosphere>();
    air.skyTop = look.skyTop;
    air.skyHorizon = look.skyHorizon;
    air.skyGround = look.skyGround;
    air.sunDiscSize = look.sunDiscSize;
    air.ambientSky = look.ambientSky;
    air.ambientGround = look.ambientGround;
    air.fogColor = look.fogColor;
    air.fogDensity = look.fogDensity;
    // One shadow map over the whole walled square.
    air.shadowCenter = sv::Vector3(0);
    // The corners lie 1.414 half sizes from the centre, so 1.45 just takes them in: with a half
    // size of 20, 28.3 against 29.
    air.shadowRadius = env.halfSize * 1.45f;
    for (size_t i = 0; i < env.lamps.size(); ++i) {
        const ArenaLamp& l = env.lamps[i];
        auto& lamp = sv::CreateObject("LampLight_" + std::to_string(i), &root.transform());
        lamp.transform().SetPosition(l.position);
        auto& pl = lamp.AddComponent<sv::Light>();
        pl.type = sv::LightType::Point;
        pl.color = l.color;
        pl.range = l.range;
        pl.intensity = l.intensity;
    }
    root.AddComponent<sv::NavSurface>();
    return root;
}

}  // namespace content
