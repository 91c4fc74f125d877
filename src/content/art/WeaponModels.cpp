/*
 * Builds weapon models, first-person hands and soldiers' guns out of boxes, tubes, capsules and
 * spheres, and reports where their key points lie. ShapeOf sorts a weapon into a kind;
 * BuildWeaponParts passes that kind to one shape function, which places its parts through a
 * Builder carrying the parent, layer and finish. DimsOf keeps a separate table of muzzle, port,
 * left hand and rear for the same kinds, read by the hands and the query functions at the end.
 * Nothing measures the built parts, so moving a barrel or stock means changing DimsOf too.
 * Unfinished parts draw on one palette of shared materials.
 */
#include "content/art/WeaponModels.hpp"

#include <memory>
#include <string>

#include "content/WeaponTable.hpp"
#include "content/art/WeaponSkins.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

namespace content::art {
namespace {

using sv::Transform;
using sv::Vector3;
using MatPtr = std::shared_ptr<sv::Material>;

MatPtr Make(const char* name, sv::Color c, float metal, float gloss) {
    auto m = std::make_shared<sv::Material>(name, "Standard");
    m->color = c;
    m->SetFloat("_Metallic", metal);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// The parts that never take a finish: made once for the run and shared by every model.
struct Palette {
    // Because models hold these same pointers, changing a colour or float on one of them at run
    // time alters every model that uses it, not just the one in hand.
    MatPtr metal = Make("GunMetal", {0.3f, 0.3f, 0.32f, 1}, 0.9f, 0.5f);
    MatPtr polymer = Make("GunPolymer", {0.15f, 0.15f, 0.16f, 1}, 0, 0.2f);
    MatPtr wood = Make("GunWood", {0.5f, 0.28f, 0.12f, 1}, 0, 0.35f);
    MatPtr tan = Make("GunTan", {0.62f, 0.52f, 0.36f, 1}, 0, 0.25f);
    MatPtr brass = Make("GunBrass", {0.8f, 0.62f, 0.25f, 1}, 1, 0.6f);
    MatPtr lens = Make("ScopeLens", {0.25f, 0.45f, 0.75f, 1}, 0.2f, 0.95f);
    MatPtr olive = Make("GrenadeOlive", {0.3f, 0.36f, 0.2f, 1}, 0, 0.3f);
    MatPtr warhead = Make("RocketHead", {0.4f, 0.45f, 0.28f, 1}, 0.2f, 0.3f);
    MatPtr string = Make("BowString", {0.85f, 0.82f, 0.72f, 1}, 0, 0.1f);
    // Light coyote gloves and olive sleeves: they stand apart from dark guns and from the
    // usual grey and green of the arenas.
    MatPtr glove = Make("Glove", {0.6f, 0.47f, 0.3f, 1}, 0, 0.2f);
    MatPtr sleeve = Make("Sleeve", {0.3f, 0.35f, 0.22f, 1}, 0, 0.1f);
    MatPtr cuff = Make("SleeveCuff", {0.2f, 0.23f, 0.15f, 1}, 0, 0.1f);
};
// The palette is created on the first call, not at program start, and lives until exit, so
// references to its members stay valid while a model is being built. The const covers the
// pointers; the materials behind them can still be changed.
const Palette& Pal() {
    static const Palette p;
    return p;
}

// Carries what a shape's parts have in common. It refers to the root transform without owning it,
// so a Builder must not outlive that transform. The overloads without a parent argument hang the
// part on root.
struct Builder {
    Transform& root;
    int layer;
    // The material for parts that take the finish. BuildHands leaves it null, so nothing built
    // there may use it.
    MatPtr body;

    // Makes an empty child with a position but no mesh and no scale of its own. Groups such as a
    // twin gun or the scope start from this: a part hung under a Box or Tube would inherit that
    // part's stretch.
    sv::SceneObject& Node(Transform& parent, const std::string& name, Vector3 at) const {
        auto& o = sv::CreateObject(name, &parent);
        o.SetLayer(layer);
        o.transform().SetLocalPosition(at);
        return o;
    }
    // A box of `size` centred at `at`, turned by `euler` degrees.
    sv::SceneObject& Box(Transform& parent, const char* name, Vector3 at, Vector3 size, const MatPtr& m,
                         Vector3 euler = Vector3(0)) const {
        auto& o = Node(parent, name, at);
        o.transform().SetLocalRotation(sv::math::Euler(euler));
        // The size goes straight in as the scale, which takes the cube mesh to be one unit along
        // each edge.
        o.transform().SetLocalScale(size);
        o.AddComponent<sv::MeshInstance>("Cube", m);
        return o;
    }
    sv::SceneObject& Box(const char* name, Vector3 at, Vector3 size, const MatPtr& m,
                         Vector3 euler = Vector3(0)) const {
        return Box(root, name, at, size, m, euler);
    }
    // A round bar of `diameter` and `length` centred at `at`, along z (or as `euler` turns it).
    sv::SceneObject& Tube(Transform& parent, const char* name, Vector3 at, float diameter, float length,
                          const MatPtr& m, Vector3 euler = Vector3(0)) const {
        auto& o = Node(parent, name, at);
        // The cylinder mesh stands along y, so the right-hand factor, applied first, lays it along
        // z, and `euler` then turns the laid bar. An `euler` of (-90, 0, 0) therefore cancels the
        // first turn and stands the tube upright, and (0, 90, 0) lays it across the gun along x.
        o.transform().SetLocalRotation(sv::math::Euler(euler) * sv::math::Euler(90, 0, 0));
        // The mesh is taken to be two units tall, hence the half: a length of 0.44 gives a y scale
        // of 0.22.
        o.transform().SetLocalScale({diameter, length * 0.5f, diameter});
        o.AddComponent<sv::MeshInstance>("Cylinder", m);
        return o;
    }
    sv::SceneObject& Tube(const char* name, Vector3 at, float diameter, float length, const MatPtr& m,
                          Vector3 euler = Vector3(0)) const {
        return Tube(root, name, at, diameter, length, m, euler);
    }
    // A rounded limb from a to b.
    sv::SceneObject& Limb(Transform& parent, const char* name, Vector3 a, Vector3 b, float diameter,
                          const MatPtr& m) const {
        // The node sits at the midpoint because the capsule is centred on its own origin.
        auto& o = Node(parent, name, (a + b) * 0.5f);
        const Vector3 d = b - a;
        const float len = glm::length(d);
        // Turns the capsule's y axis onto the direction from a to b. The floor on the length
        // avoids dividing by zero when both ends coincide.
        o.transform().SetLocalRotation(sv::math::FromToRotation({0, 1, 0}, d / std::max(len, 1e-4f)));
        // The height is never less than the diameter, since a shorter capsule would be squashed
        // flatter than a ball. As with tubes, the mesh is two units tall, so the scale is half the
        // height.
        o.transform().SetLocalScale({diameter, std::max(len, diameter) * 0.5f, diameter});
        o.AddComponent<sv::MeshInstance>("Capsule", m);
        return o;
    }
    sv::SceneObject& Ball(Transform& parent, const char* name, Vector3 at, Vector3 size,
                          const MatPtr& m) const {
        auto& o = Node(parent, name, at);
        o.transform().SetLocalScale(size);
        o.AddComponent<sv::MeshInstance>("Sphere", m);
        return o;
    }
};

// Looks for a case-sensitive piece of the object name anywhere in it, so "G36" also matches
// "Carbine_G36C". The markers must be spelled exactly as in the weapon's object name.
bool Has(const WeaponRecord& r, std::string_view marker) {
    return r.object.find(marker) != std::string::npos;
}

// The numbers every part of a shape hangs on.
struct Dims {
    // Twin is the one kind that sets leftMuzzle, and Twin and Grenade set no leftHand. Readers
    // have to check the kind first, as LeftMuzzleOf and BuildHands do.
    Vector3 muzzle, leftMuzzle, port, leftHand;
    float back = 0;  // z of the rearmost part
    bool twoHanded = true;
};

// Gives the anchors in model space, by hand-entered numbers that follow the shape functions. For
// the Smg, the barrel is centred at z 0.29 and 0.08 long, so it ends at 0.33, which is the muzzle
// z here. A new kind needs a case here as well as in BuildWeaponParts.
Dims DimsOf(const WeaponRecord& r) {
    Dims d;
    switch (ShapeOf(r)) {
        case WeaponShape::Pistol: {
            // Must match the scale in Pistol. With 1.25 the muzzle moves from z 0.17 to 0.2125,
            // while the left hand and rear stay put because the grip does not move.
            const float s = Has(r, "Eagle") ? 1.25f : 1.0f;
            d.muzzle = {0, 0.035f * s, 0.17f * s};
            d.port = {0.02f, 0.045f * s, 0.06f};
            d.leftHand = {-0.035f, -0.06f, 0.0f};
            d.back = -0.05f;
            break;
        }
        case WeaponShape::Revolver:
            d.muzzle = {0, 0.045f, 0.24f};
            d.port = {0.02f, 0.03f, 0.0f};
            d.leftHand = {-0.035f, -0.06f, 0.0f};
            d.back = -0.05f;
            break;
        case WeaponShape::Smg:
            d.muzzle = {0, 0.045f, 0.33f};
            d.port = {0.025f, 0.05f, 0.06f};
            d.leftHand = {0, -0.005f, 0.2f};
            d.back = -0.27f;
            break;
        case WeaponShape::Twin:
            d.muzzle = {0, 0.04f, 0.26f};
            d.leftMuzzle = {-0.36f, 0.04f, 0.26f};
            d.port = {0.025f, 0.05f, 0.05f};
            d.twoHanded = false;
            d.back = -0.06f;
            break;
        case WeaponShape::Shotgun:
            d.muzzle = {0, 0.045f, 0.62f};
            d.port = {0.03f, 0.04f, 0.06f};
            d.leftHand = {0, -0.01f, 0.34f};
            d.back = -0.3f;
            break;
        case WeaponShape::Rifle:
            // Rifle and Sniper read this muzzle z back to size their barrels, so changing it here
            // lengthens or shortens the model as well.
            d.muzzle = {0, 0.045f, Has(r, "G36") ? 0.5f : 0.6f};
            d.port = {0.03f, 0.05f, 0.08f};
            d.leftHand = {0, -0.005f, 0.3f};
            d.back = -0.3f;
            break;
        case WeaponShape::Heavy:
            d.muzzle = {0, 0.05f, 0.68f};
            d.port = {0.04f, 0.05f, 0.1f};
            d.leftHand = {0, -0.03f, 0.3f};
            d.back = -0.32f;
            break;
        case WeaponShape::Sniper:
            // The same marker is tested in Sniper and BuildWeaponScope; all three must agree or
            // the muzzle, body and scope would belong to different layouts.
            d.muzzle = {0, 0.045f, Has(r, "snniper") ? 0.62f : 0.74f};
            d.port = {0.03f, 0.05f, 0.06f};
            d.leftHand = {0, -0.02f, 0.3f};
            d.back = -0.34f;
            break;
        case WeaponShape::Crossbow:
            d.muzzle = {0, 0.05f, 0.52f};
            d.port = {0, 0.05f, 0.1f};
            d.leftHand = {0, -0.03f, 0.28f};
            d.back = -0.3f;
            break;
        case WeaponShape::Launcher:
            d.muzzle = {0, 0.1f, 0.6f};
            // The port is at the centre of the rear ring, BackBlast, rather than on the side of a
            // receiver.
            d.port = {0, 0.1f, -0.24f};
            d.leftHand = {0, -0.04f, 0.24f};
            d.back = -0.27f;
            break;
        case WeaponShape::Grenade:
            d.muzzle = {0, 0.02f, 0.04f};
            d.port = {0, 0.02f, 0};
            d.twoHanded = false;
            d.back = -0.04f;
            break;
    }
    return d;
}

// Sights on top of a receiver: a post at the front, a notch or aperture at the back.
void IronSights(const Builder& b, float frontZ, float rearZ, float y) {
    const Palette& p = Pal();
    b.Box("FrontSight", {0, y + 0.012f, frontZ}, {0.006f, 0.024f, 0.008f}, p.metal);
    b.Box("RearSight", {0, y + 0.01f, rearZ}, {0.02f, 0.02f, 0.01f}, p.metal);
}

void Pistol(const Builder& b, const WeaponRecord& r) {
    const Palette& p = Pal();
    const float s = Has(r, "Eagle") ? 1.25f : 1.0f;
    b.Box("Slide", {0, 0.035f * s, 0.06f * s}, Vector3(0.03f, 0.032f, 0.21f) * s, b.body);
    b.Box("Frame", {0, 0.01f * s, 0.05f * s}, Vector3(0.028f, 0.022f, 0.16f) * s, p.polymer);
    b.Tube("Barrel", {0, 0.035f * s, 0.165f * s}, 0.012f * s, 0.015f, p.metal);
    // The grip grows with `s` but its centre does not move, because the model's origin is where
    // the hand closes and BuildHands does not know the scale.
    b.Box("Grip", {0, -0.045f, -0.01f}, Vector3(0.03f, 0.1f, 0.045f) * s, p.polymer, {-14, 0, 0});
    b.Box("Magazine", {0, -0.1f * s, -0.022f * s}, Vector3(0.032f, 0.012f, 0.05f) * s, p.metal, {-14, 0, 0});
    b.Box("TriggerGuard", {0, -0.012f * s, 0.035f * s}, Vector3(0.008f, 0.008f, 0.05f) * s, p.polymer);
    b.Box("Trigger", {0, -0.002f, 0.03f * s}, Vector3(0.006f, 0.016f, 0.006f) * s, p.metal);
    b.Box("FrontSight", {0, 0.056f * s, 0.155f * s}, Vector3(0.005f, 0.01f, 0.006f) * s, p.metal);
    b.Box("RearSight", {0, 0.055f * s, -0.03f * s}, Vector3(0.022f, 0.01f, 0.008f) * s, p.metal);
}

void Revolver(const Builder& b, const WeaponRecord&) {
    const Palette& p = Pal();
    b.Box("Frame", {0, 0.03f, 0.03f}, {0.026f, 0.05f, 0.1f}, b.body);
    b.Tube("Drum", {0, 0.03f, 0.0f}, 0.05f, 0.04f, p.metal);
    // Centred at 0.14 and 0.2 long, the barrel ends at z 0.24, the muzzle in DimsOf.
    b.Tube("Barrel", {0, 0.045f, 0.14f}, 0.018f, 0.2f, b.body);
    b.Box("BarrelRib", {0, 0.057f, 0.14f}, {0.01f, 0.008f, 0.2f}, b.body);
    b.Box("Grip", {0, -0.04f, -0.03f}, {0.03f, 0.095f, 0.045f}, p.wood, {-22, 0, 0});
    b.Box("Hammer", {0, 0.06f, -0.03f}, {0.008f, 0.02f, 0.014f}, p.metal, {30, 0, 0});
    b.Box("TriggerGuard", {0, -0.01f, 0.025f}, {0.007f, 0.008f, 0.045f}, p.metal);
    b.Box("FrontSight", {0, 0.066f, 0.23f}, {0.005f, 0.012f, 0.012f}, p.metal);
}

// A compact automatic: the MP5's shape, also one of the twin guns.
void Smg(const Builder& b, Transform& at, bool withStock) {
    const Palette& p = Pal();
    b.Box(at, "Receiver", {0, 0.04f, 0.07f}, {0.04f, 0.06f, 0.27f}, b.body);
    b.Box(at, "Handguard", {0, 0.03f, 0.2f}, {0.046f, 0.05f, 0.1f}, p.polymer);
    b.Tube(at, "Barrel", {0, 0.045f, 0.29f}, 0.016f, 0.08f, p.metal);
    b.Box(at, "Magazine", {0, -0.04f, 0.13f}, {0.024f, 0.13f, 0.035f}, p.metal, {18, 0, 0});
    b.Box(at, "Grip", {0, -0.03f, -0.01f}, {0.03f, 0.09f, 0.04f}, p.polymer, {-15, 0, 0});
    b.Box(at, "TriggerGuard", {0, -0.005f, 0.03f}, {0.008f, 0.008f, 0.05f}, p.polymer);
    b.Box(at, "FrontSight", {0, 0.085f, 0.24f}, {0.008f, 0.025f, 0.012f}, p.metal);
    b.Box(at, "RearSight", {0, 0.08f, -0.04f}, {0.026f, 0.022f, 0.014f}, p.metal);
    if (withStock) {
        b.Box(at, "Stock", {0, 0.05f, -0.16f}, {0.036f, 0.014f, 0.2f}, p.metal);
        b.Box(at, "StockStrutLow", {0, 0.0f, -0.17f}, {0.03f, 0.012f, 0.18f}, p.metal, {-14, 0, 0});
        b.Box(at, "Buttpad", {0, 0.02f, -0.265f}, {0.04f, 0.09f, 0.02f}, p.polymer);
    }
}

// Hangs two stockless Smg models on plain nodes, both wearing the same body material.
void Twin(const Builder& b) {
    auto& right = b.Node(b.root, "RightGun", {0, 0, 0});
    Smg(Builder{right.transform(), b.layer, b.body}, right.transform(), false);
    // The left gun held level in the other hand.
    auto& left = b.Node(b.root, "LeftGun", {-0.36f, 0, 0});
    Smg(Builder{left.transform(), b.layer, b.body}, left.transform(), false);
}

void Shotgun(const Builder& b) {
    const Palette& p = Pal();
    b.Box("Receiver", {0, 0.035f, 0.06f}, {0.048f, 0.07f, 0.26f}, b.body);
    b.Tube("Barrel", {0, 0.05f, 0.42f}, 0.024f, 0.44f, p.metal);
    // The tube under the barrel runs from z 0.19 to 0.57 and the pump is centred on 0.34, the z at
    // which DimsOf puts the left hand.
    b.Tube("Magazine", {0, 0.018f, 0.38f}, 0.026f, 0.38f, p.metal);
    b.Box("Pump", {0, 0.025f, 0.34f}, {0.056f, 0.05f, 0.16f}, p.polymer);
    b.Box("HeatShield", {0, 0.066f, 0.42f}, {0.028f, 0.01f, 0.36f}, p.polymer);
    b.Box("Grip", {0, -0.035f, -0.03f}, {0.034f, 0.1f, 0.045f}, p.polymer, {-18, 0, 0});
    b.Box("TriggerGuard", {0, -0.01f, 0.02f}, {0.008f, 0.008f, 0.05f}, p.polymer);
    b.Box("Stock", {0, 0.03f, -0.2f}, {0.04f, 0.08f, 0.22f}, b.body, {-4, 0, 0});
    b.Box("FrontSight", {0, 0.074f, 0.6f}, {0.008f, 0.012f, 0.01f}, p.metal);
    b.Box("RearSight", {0, 0.08f, 0.02f}, {0.024f, 0.02f, 0.02f}, p.metal);
}

// One body with three variants picked from the object name; a name with none of the markers gets
// polymer furniture, a top rail and iron sights. BuildEnemyGun uses this function too, so changes
// here also reach the soldiers' guns.
void Rifle(const Builder& b, const WeaponRecord& r) {
    const Palette& p = Pal();
    const bool ak = Has(r, "AK"), scar = Has(r, "Scar"), g36 = Has(r, "G36");
    // Wood and tan furniture stay as they are; a polymer stock takes the finish.
    const MatPtr& furniture = ak ? p.wood : scar ? p.tan : p.polymer;
    // Both references point at materials that outlive this call, in the palette or the caller's
    // Builder, so no pointer is copied here.
    const MatPtr& stock = ak || scar ? furniture : b.body;
    const float muzzle = DimsOf(r).muzzle.z;
    const float guard = g36 ? 0.16f : 0.22f;
    b.Box("Receiver", {0, 0.04f, 0.06f}, {0.048f, scar ? 0.085f : 0.07f, 0.32f}, b.body);
    // The receiver ends at z 0.06 + 0.16 = 0.22, and the handguard starts right there.
    b.Box("Handguard", {0, 0.045f, 0.22f + guard * 0.5f}, {0.052f, 0.056f, guard}, furniture);
    const float barrelStart = 0.22f + guard;
    // Fills the gap between the handguard and the muzzle brake. For a G36 the handguard ends at
    // 0.38 and the muzzle is at 0.5, so the barrel is 0.09 long, centred at 0.425. A muzzle less
    // than 0.03 beyond the handguard would give a negative length.
    b.Tube("Barrel", {0, 0.045f, (barrelStart + muzzle - 0.03f) * 0.5f}, 0.016f, muzzle - 0.03f - barrelStart,
           p.metal);
    // Spans from 0.035 behind the muzzle to 0.005 past it, so it overlaps the barrel's last 0.005
    // and leaves no gap.
    b.Tube("MuzzleBrake", {0, 0.045f, muzzle - 0.015f}, 0.026f, 0.04f, p.metal);
    if (ak)
        b.Box("Magazine", {0, -0.06f, 0.15f}, {0.028f, 0.15f, 0.06f}, p.metal, {24, 0, 0});
    else
        b.Box("Magazine", {0, -0.06f, 0.14f}, {0.026f, 0.15f, 0.065f}, g36 ? p.polymer : p.metal, {10, 0, 0});
    b.Box("Grip", {0, -0.035f, -0.01f}, {0.032f, 0.1f, 0.045f}, furniture, {-16, 0, 0});
    b.Box("TriggerGuard", {0, -0.008f, 0.035f}, {0.008f, 0.008f, 0.05f}, p.polymer);
    b.Box("Stock", {0, ak ? 0.005f : 0.02f, -0.2f}, {0.044f, 0.08f, 0.22f}, stock, {ak ? -8.0f : 0.0f, 0, 0});
    b.Box("Buttpad", {0, ak ? -0.01f : 0.015f, -0.31f}, {0.046f, 0.1f, 0.015f}, p.polymer);
    if (ak) {
        // The height 0.075 is the top of the receiver: 0.04 plus half of 0.07.
        IronSights(b, muzzle - 0.05f, 0.14f, 0.075f);
        b.Tube("GasTube", {0, 0.08f, 0.33f}, 0.016f, 0.2f, p.metal);
    } else if (g36) {
        // The carry handle with its optic.
        b.Box("CarryHandle", {0, 0.115f, 0.07f}, {0.03f, 0.016f, 0.22f}, p.polymer);
        // This post and the rear one reach from 0.07 to 0.11, sinking into the receiver's top at
        // 0.075 and the handle's underside at 0.107, so the handle does not float.
        b.Box("HandlePost", {0, 0.09f, 0.17f}, {0.028f, 0.04f, 0.02f}, p.polymer);
        b.Box("RearSight", {0, 0.09f, -0.03f}, {0.028f, 0.04f, 0.02f}, p.polymer);
        b.Box("FrontSight", {0, 0.08f, muzzle - 0.06f}, {0.006f, 0.02f, 0.008f}, p.metal);
    } else {
        // Its underside at 0.074 lies below the receiver's top for both heights, 0.075 and the
        // Scar's 0.0825. Its top at 0.086 is the height given to the sights.
        b.Box("Rail", {0, 0.08f, 0.14f}, {0.024f, 0.012f, 0.4f}, p.metal);
        IronSights(b, 0.4f, -0.06f, 0.086f);
    }
}

void Heavy(const Builder& b) {
    const Palette& p = Pal();
    b.Box("Receiver", {0, 0.04f, 0.05f}, {0.06f, 0.09f, 0.36f}, b.body);
    b.Box("FeedCover", {0, 0.094f, 0.07f}, {0.056f, 0.02f, 0.2f}, p.metal);
    b.Box("Handguard", {0, 0.03f, 0.3f}, {0.058f, 0.06f, 0.14f}, p.polymer);
    b.Tube("Barrel", {0, 0.05f, 0.52f}, 0.022f, 0.32f, p.metal);
    b.Box("HeatShield", {0, 0.068f, 0.47f}, {0.03f, 0.012f, 0.2f}, p.metal);
    // Hung to the left, from x -0.09 to -0.01, and kept olive whatever the finish.
    b.Box("Magazine", {-0.05f, -0.06f, 0.07f}, {0.08f, 0.1f, 0.11f}, p.olive);
    b.Box("Grip", {0, -0.035f, -0.02f}, {0.034f, 0.1f, 0.045f}, p.polymer, {-16, 0, 0});
    b.Box("CarryHandle", {0.035f, 0.12f, 0.3f}, {0.014f, 0.014f, 0.12f}, p.polymer);
    b.Box("Stock", {0, 0.02f, -0.22f}, {0.05f, 0.09f, 0.22f}, b.body);
    b.Box("Bipod", {0, -0.01f, 0.55f}, {0.04f, 0.014f, 0.16f}, p.metal);
    IronSights(b, 0.56f, -0.05f, 0.09f);
}

// Builds one of two layouts, without the scope, which BuildWeaponScope adds. The finish lands on
// different parts: receiver and handguard when the action is behind the grip, handguard and stock
// otherwise, with a plain metal receiver.
void Sniper(const Builder& b, const WeaponRecord& r) {
    const Palette& p = Pal();
    const bool bullpup = Has(r, "snniper");
    const float muzzle = DimsOf(r).muzzle.z;
    if (bullpup) {
        // The action sits behind the grip.
        b.Box("Receiver", {0, 0.035f, -0.06f}, {0.05f, 0.08f, 0.34f}, b.body);
        b.Box("Handguard", {0, 0.04f, 0.22f}, {0.05f, 0.06f, 0.22f}, b.body);
        b.Box("Magazine", {0, -0.03f, -0.13f}, {0.026f, 0.08f, 0.06f}, p.metal);
        b.Box("Stock", {0, 0.01f, -0.28f}, {0.046f, 0.1f, 0.1f}, p.polymer);
    } else {
        b.Box("Receiver", {0, 0.04f, 0.05f}, {0.046f, 0.065f, 0.3f}, p.metal);
        b.Box("Handguard", {0, 0.03f, 0.27f}, {0.06f, 0.07f, 0.22f}, b.body);
        b.Box("Magazine", {0, -0.03f, 0.1f}, {0.026f, 0.08f, 0.07f}, p.metal);
        b.Box("Stock", {0, 0.015f, -0.2f}, {0.05f, 0.11f, 0.24f}, b.body);
        b.Box("CheekRest", {0, 0.08f, -0.18f}, {0.04f, 0.025f, 0.14f}, p.polymer);
    }
    // The front end of the matching handguard: 0.22 + 0.11 = 0.33, or 0.27 + 0.11 = 0.38. Moving a
    // handguard means moving this value, or the barrel starts in mid-air.
    const float barrelStart = bullpup ? 0.33f : 0.38f;
    b.Tube("Barrel", {0, 0.045f, (barrelStart + muzzle) * 0.5f}, 0.02f, muzzle - barrelStart, p.metal);
    b.Tube("MuzzleBrake", {0, 0.045f, muzzle - 0.02f}, 0.03f, 0.05f, p.metal);
    b.Box("Grip", {0, -0.035f, -0.01f}, {0.032f, 0.1f, 0.045f}, p.polymer, {-16, 0, 0});
    b.Box("TriggerGuard", {0, -0.008f, 0.035f}, {0.008f, 0.008f, 0.05f}, p.polymer);
    // Turned to lie across the gun, it reaches from x 0.015 to 0.065 on the right side, where the
    // knob at 0.068 caps it. Both take the same z so they stay together in either layout.
    b.Tube("Bolt", {0.04f, 0.045f, bullpup ? -0.12f : 0.0f}, 0.012f, 0.05f, p.metal, {0, 90, 0});
    b.Ball(b.root, "BoltKnob", {0.068f, 0.04f, bullpup ? -0.12f : 0.0f}, Vector3(0.022f), p.metal);
    b.Box("Bipod", {0, -0.005f, 0.36f}, {0.044f, 0.014f, 0.14f}, p.metal);
}

void Crossbow(const Builder& b) {
    const Palette& p = Pal();
    b.Box("Stock", {0, 0.015f, -0.12f}, {0.042f, 0.08f, 0.34f}, b.body);
    b.Box("Rail", {0, 0.03f, 0.24f}, {0.036f, 0.04f, 0.48f}, b.body);
    b.Box("Grip", {0, -0.035f, -0.01f}, {0.032f, 0.1f, 0.045f}, p.polymer, {-16, 0, 0});
    // The limbs swept back from the riser, the string drawn to the latch.
    const float front = 0.45f;
    b.Box("Riser", {0, 0.035f, front}, {0.08f, 0.05f, 0.04f}, p.metal);
    b.Box("LimbLeft", {-0.15f, 0.04f, front - 0.04f}, {0.24f, 0.018f, 0.035f}, p.polymer, {0, -16, 0});
    b.Box("LimbRight", {0.15f, 0.04f, front - 0.04f}, {0.24f, 0.018f, 0.035f}, p.polymer, {0, 16, 0});
    // The limbs' outer ends: each is centred 0.15 out, 0.24 long and turned 16 degrees, so its end
    // is at x 0.15 + 0.12 cos 16° = 0.265 and about 0.073 behind `front`. Changing a limb's size
    // or angle means working these out again, or the string comes loose.
    const Vector3 tipL{-0.265f, 0.045f, front - 0.075f}, tipR{0.265f, 0.045f, front - 0.075f};
    const Vector3 latch{0, 0.055f, 0.08f};
    b.Limb(b.root, "StringLeft", tipL, latch, 0.004f, p.string);
    b.Limb(b.root, "StringRight", tipR, latch, 0.004f, p.string);
    // Runs from z 0.08 to 0.52, so its tail touches the latch and its front end meets the muzzle
    // in DimsOf.
    b.Box("Bolt", {0, 0.058f, 0.3f}, {0.01f, 0.01f, 0.44f}, p.wood);
    b.Box("BoltHead", {0, 0.058f, 0.53f}, {0.016f, 0.016f, 0.03f}, p.metal);
    b.Box("Stirrup", {0, 0.0f, front + 0.05f}, {0.06f, 0.012f, 0.05f}, p.metal);
    // A small red-dot sight on the rail.
    b.Tube("Sights", {0, 0.09f, 0.06f}, 0.03f, 0.08f, p.polymer);
    b.Box("SightMount", {0, 0.065f, 0.06f}, {0.016f, 0.02f, 0.04f}, p.metal);
}

void Launcher(const Builder& b) {
    const Palette& p = Pal();
    // Over the shoulder: the tube's back end stays just clear of the eye.
    b.Tube("Tube", {0, 0.1f, 0.17f}, 0.09f, 0.82f, b.body);
    b.Tube("MuzzleRing", {0, 0.1f, 0.57f}, 0.105f, 0.04f, p.metal);
    b.Tube("BackBlast", {0, 0.1f, -0.24f}, 0.11f, 0.06f, p.metal);
    b.Tube("Warhead", {0, 0.1f, 0.6f}, 0.06f, 0.05f, p.warhead);
    b.Box("Grip", {0, -0.02f, 0.0f}, {0.032f, 0.1f, 0.045f}, p.polymer, {-12, 0, 0});
    b.Box("GripMount", {0, 0.035f, 0.0f}, {0.03f, 0.03f, 0.06f}, p.metal);
    b.Box("ForeGrip", {0, -0.0f, 0.24f}, {0.03f, 0.09f, 0.035f}, p.polymer);
    b.Box("Sights", {-0.07f, 0.13f, 0.12f}, {0.04f, 0.05f, 0.12f}, p.polymer);
    b.Box("SightArm", {-0.045f, 0.12f, 0.12f}, {0.02f, 0.012f, 0.04f}, p.metal);
    b.Box("ShoulderRest", {0, 0.04f, -0.2f}, {0.05f, 0.04f, 0.12f}, p.polymer);
}

void GrenadeModel(const Builder& b) {
    const Palette& p = Pal();
    b.Ball(b.root, "Body", {0, 0, 0.02f}, {0.06f, 0.07f, 0.06f}, p.olive);
    // The fuse and its lever take the finish; the body keeps its olive.
    b.Tube("Cap", {0, 0.04f, 0.02f}, 0.024f, 0.02f, b.body, {-90, 0, 0});
    b.Box("Lever", {0.012f, 0.02f, 0.02f}, {0.01f, 0.07f, 0.016f}, b.body, {0, 0, -10});
    b.Tube("Pin", {-0.02f, 0.045f, 0.02f}, 0.025f, 0.003f, p.brass, {0, 90, 0});
}

}  // namespace

// Decides by the clip set first, so a known name wins over the attack type and weapon number. The
// comparison is exact, and an unknown or empty name falls through to the rules below. The
// building, anchor and hand functions all call this, which keeps them on the same kind.
WeaponShape ShapeOf(const WeaponRecord& r) {
    const std::string& c = r.motion.clips;
    if (c == "pistol") return WeaponShape::Pistol;
    if (c == "revolver") return WeaponShape::Revolver;
    if (c == "smg") return WeaponShape::Smg;
    if (c == "shotgun") return WeaponShape::Shotgun;
    if (c == "twin") return WeaponShape::Twin;
    if (c == "crossbow") return WeaponShape::Crossbow;
    if (c == "heavy") return WeaponShape::Heavy;
    if (c == "launcher") return WeaponShape::Launcher;
    if (c == "sniper") return WeaponShape::Sniper;
    if (c == "grenade") return WeaponShape::Grenade;
    if (c == "rifle") return WeaponShape::Rifle;
    // A clip set without a model of its own: the look of what the weapon does.
    if (r.attack == AttackType::Throw) return WeaponShape::Grenade;
    if (r.attack == AttackType::Physics) return WeaponShape::Launcher;
    // Last resort: numbers below kPistols get a pistol, the rest a rifle.
    return r.number < WeaponTable::kPistols ? WeaponShape::Pistol : WeaponShape::Rifle;
}

// Indexes by the enum's value, so the names must stay in the order of WeaponShape, one for each
// value; a kind added without a name would read past the array. The view points at a literal and
// stays valid for the whole run.
std::string_view ShapeName(WeaponShape s) {
    constexpr std::string_view names[] = {"pistol",   "revolver", "smg",      "shotgun", "twin",   "rifle",
                                          "crossbow", "heavy",    "launcher", "sniper",  "grenade"};
    return names[static_cast<int>(s)];
}

void BuildWeaponParts(Transform& model, const WeaponRecord& r, int layer) {
    // The material is looked up by weapon number, so the finish belongs to the weapon, not to its
    // shape.
    const Builder b{model, layer, WeaponBodyMaterial(r.number)};
    switch (ShapeOf(r)) {
        case WeaponShape::Pistol:
            Pistol(b, r);
            break;
        case WeaponShape::Revolver:
            Revolver(b, r);
            break;
        case WeaponShape::Smg:
            Smg(b, model, true);
            break;
        case WeaponShape::Twin:
            Twin(b);
            break;
        case WeaponShape::Shotgun:
            Shotgun(b);
            break;
        case WeaponShape::Rifle:
            Rifle(b, r);
            break;
        case WeaponShape::Heavy:
            Heavy(b);
            break;
        case WeaponShape::Sniper:
            Sniper(b, r);
            break;
        case WeaponShape::Crossbow:
            Crossbow(b);
            break;
        case WeaponShape::Launcher:
            Launcher(b);
            break;
        case WeaponShape::Grenade:
            GrenadeModel(b);
            break;
    }
}

// Builds the scope apart from the other parts so that it can hang under a different parent.
// `railOffset` is a plain shift, so `parent` needs the model's orientation and scale for the scope
// to line up with the rail.
void BuildWeaponScope(Transform& parent, const WeaponRecord& r, int layer, const Vector3& railOffset) {
    if (ShapeOf(r) != WeaponShape::Sniper) return;
    const Palette& p = Pal();
    const bool bullpup = Has(r, "snniper");
    const Builder b{parent, layer, WeaponScopeMaterial(r.number)};
    auto& scope = b.Node(parent, "Scope", railOffset + Vector3(0, 0.115f, bullpup ? 0.02f : 0.06f));
    Transform& s = scope.transform();
    b.Tube(s, "ScopeTube", {0, 0, 0}, 0.036f, 0.26f, b.body);
    b.Tube(s, "ObjectiveBell", {0, 0.004f, 0.15f}, 0.052f, 0.06f, b.body);
    b.Tube(s, "Eyepiece", {0, 0, -0.14f}, 0.044f, 0.05f, b.body);
    // The bell ends at z 0.18 and the lens is centred at 0.181, so its face stands just proud of
    // the bell instead of being buried in it.
    b.Tube(s, "Lens", {0, 0.004f, 0.181f}, 0.044f, 0.003f, p.lens);
    b.Tube(s, "Turret", {0, 0.026f, 0.0f}, 0.022f, 0.022f, b.body, {-90, 0, 0});
    b.Tube(s, "WindageTurret", {0.026f, 0, 0.0f}, 0.02f, 0.02f, b.body, {0, 90, 0});
    // The mounts reach down to 0.115 - 0.035 - 0.02 = 0.06 in model height, below the receiver's
    // top at 0.0725 or 0.075, so they sink into it without a gap.
    b.Box(s, "MountFront", {0, -0.035f, 0.07f}, {0.022f, 0.04f, 0.022f}, p.metal);
    b.Box(s, "MountRear", {0, -0.035f, -0.07f}, {0.022f, 0.04f, 0.022f}, p.metal);
}

void BuildHands(Transform& model, const WeaponRecord& r, int layer) {
    const Palette& p = Pal();
    // Hands wear the palette's glove, cuff and sleeve and take no finish, hence the null body.
    const Builder b{model, layer, nullptr};
    const Dims d = DimsOf(r);
    auto& hands = b.Node(model, "Hands", {0, 0, 0});
    Transform& h = hands.transform();
    // One hand closed round a grip at `at`; the forearm runs back and out towards `elbow`.
    auto hand = [&](const char* side, Vector3 at, Vector3 elbow, float lean) {
        auto& root = b.Node(h, side, at);
        Transform& t = root.transform();
        b.Box(t, "Palm", {0.0f, -0.035f, -0.012f}, {0.046f, 0.075f, 0.05f}, p.glove, {-14, 0, lean});
        b.Limb(t, "Fingers", {-0.026f, -0.01f, 0.022f}, {0.026f, -0.07f, 0.018f}, 0.024f, p.glove);
        b.Limb(t, "Thumb", {0.024f, -0.01f, -0.01f}, {0.02f, 0.012f, 0.03f}, 0.018f, p.glove);
        const Vector3 wrist{0, -0.07f, -0.05f};
        // The limbs are placed relative to the hand's node, so the elbow, given in model space, is
        // first brought into that frame. The node has no turn or scale, so a subtraction is
        // enough. `lean` tilts the palm alone.
        const Vector3 toElbow = elbow - at;
        b.Limb(t, "Cuff", wrist, wrist + (toElbow - wrist) * 0.18f, 0.06f, p.cuff);
        // The sleeve starts at 16% of the way from wrist to elbow and the cuff ends at 18%, so the
        // two overlap and the joint stays closed.
        b.Limb(t, "Sleeve", wrist + (toElbow - wrist) * 0.16f, toElbow, 0.085f, p.sleeve);
    };
    switch (ShapeOf(r)) {
        case WeaponShape::Twin:
            hand("RightHand", {0, 0, 0}, {0.12f, -0.26f, -0.34f}, 0);
            // The elbow goes out by 0.12 to the left of the left gun, mirroring the right arm.
            hand("LeftHand", {-0.36f, 0, 0}, {-0.48f, -0.26f, -0.34f}, 0);
            return;
        case WeaponShape::Grenade:
            hand("RightHand", {0, 0.01f, 0.0f}, {0.12f, -0.26f, -0.34f}, 0);
            return;
        default:
            break;
    }
    hand("RightHand", {0, 0, 0}, {0.12f, -0.26f, -0.34f}, 0);
    if (d.twoHanded) {
        // Under the forend, palm up; for a pistol, cupped round the shooting hand.
        const bool pistol = ShapeOf(r) == WeaponShape::Pistol || ShapeOf(r) == WeaponShape::Revolver;
        const Vector3 elbow =
            pistol ? Vector3(-0.22f, -0.26f, -0.3f) : d.leftHand + Vector3(-0.2f, -0.26f, -0.4f);
        hand("LeftHand", d.leftHand, elbow, pistol ? 20.0f : -30.0f);
    }
}

void BuildEnemyGun(Transform& model, std::string_view name, int layer) {
    // Made once and shared by the guns of all soldiers, whichever name they ask for.
    static const MatPtr finish = Make("EnemyGun", {0.17f, 0.17f, 0.19f, 1}, 0.8f, 0.4f);
    WeaponRecord r;
    // Only the name and clip set are filled in, enough to get a rifle from ShapeOf. "Carbine"
    // takes the G36 variant; other names take the plain one, as "M4A1" holds none of Rifle's
    // markers.
    r.object = name == "Carbine" ? "Carbine_G36C" : "M4A1";
    r.motion.clips = "rifle";
    // Three quarters of the player's size reads the same at a soldier's distance and stays
    // inside the gun holder's box.
    constexpr float kScale = 0.75f, kMuzzle = 0.62f;
    const Builder outer{model, layer, finish};
    // The node's position is in the parent's unscaled space, so the muzzle distance must be scaled
    // by hand: 0.62 - 0.6 * 0.75 = 0.17 for the rifle and 0.62 - 0.5 * 0.75 = 0.245 for the
    // carbine. Both muzzles then land on 0.62.
    auto& look = outer.Node(model, "GunLook", {0, 0.01f, kMuzzle - DimsOf(r).muzzle.z * kScale});
    // Scaling the group shrinks the parts and the gaps between them together, so Rifle can keep
    // its full-size numbers.
    look.transform().SetLocalScale(Vector3(kScale));
    Rifle(Builder{look.transform(), layer, finish}, r);
}

Vector3 MuzzleOf(const WeaponRecord& r) {
    return DimsOf(r).muzzle;
}
// Falls back to the ordinary muzzle for weapons with a single barrel, so callers need not check
// the kind.
Vector3 LeftMuzzleOf(const WeaponRecord& r) {
    const Dims d = DimsOf(r);
    return ShapeOf(r) == WeaponShape::Twin ? d.leftMuzzle : d.muzzle;
}
Vector3 EjectionPortOf(const WeaponRecord& r) {
    return DimsOf(r).port;
}
// A rifle with its rear at -0.3 and muzzle at 0.6 has its middle at 0.15, ahead of the grip at the
// origin.
float ModelCentreZ(const WeaponRecord& r) {
    const Dims d = DimsOf(r);
    return (d.back + d.muzzle.z) * 0.5f;
}
// Measured from the table's rear to its muzzle, 0.9 for that rifle; small overhangs such as the
// muzzle brake's last 0.005 are not counted.
float ModelLength(const WeaponRecord& r) {
    const Dims d = DimsOf(r);
    return d.muzzle.z - d.back;
}

}  // namespace content::art
