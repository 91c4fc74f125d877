#include "content/art/EnemyRig.hpp"

#include "content/art/WeaponModels.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/AimAssistMarker.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/ConeTwistJoint.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace content {
namespace {

sv::SceneObject& Child(sv::Transform& parent, const std::string& name, sv::Vector3 local, int layer) {
    auto& o = sv::CreateObject(name, &parent);
    o.SetLayer(layer);
    o.transform().SetLocalPosition(local);
    return o;
}

// A body part: tagged, with its collider and a kinematic body the animation carries. What is
// drawn of it is the character model's.
sv::SceneObject& Part(sv::Transform& parent, const char* name, sv::Vector3 local, sv::Vector3 size,
                      sv::Vector3 centre, float mass, int layer) {
    auto& o = Child(parent, name, local, layer);
    o.SetTag(name);
    o.AddComponent<sv::BoxCollider>(size, centre);
    auto& rb = o.AddComponent<sv::Rigidbody>();
    rb.SetMass(mass);
    rb.SetKinematic(true);
    return o;
}

sv::ParticleSystem& Effect(sv::Transform& at, const char* name, float speed, int burst, float life) {
    auto& o = Child(at, name, sv::Vector3(0), at.object().layer());
    auto& p = o.AddComponent<sv::ParticleSystem>();
    p.playOnAwake = false;
    p.duration = 0.05f;
    p.rateOverTime = 0;
    p.burstCount = burst;
    p.startSpeed = speed;
    p.startLifetime = life;
    p.startSize = 0.05f;
    p.shapeAngle = 15;
    p.simulationSpace = sv::ParticleSpace::World;
    return p;
}

}  // namespace

int AimBoxLayer() {
    auto& w = sv::engine().world;
    int layer = w.NameToLayer("AimBox");
    for (int l = 11; layer < 0 && l < 32; ++l)
        if (w.LayerName(l).empty()) {
            w.SetLayerName(l, "AimBox");
            layer = l;
        }
    if (layer < 0) return EnemyLayer();
    // Rays find the box; nothing collides with it or counts it as a trigger (a box round every
    // body would otherwise pair with every body part near it, every physics step).
    for (int l = 0; l < 32; ++l) sv::Physics::IgnoreLayerCollision(layer, l, true);
    return layer;
}

int EnemyLayer() {
    const int layer = sv::engine().world.NameToLayer("Enemy");
    return layer >= 0 ? layer : 0;
}

EnemyRig BuildEnemyRig(sv::SceneObject& root, const EnemyLook& look, int layer) {
    EnemyRig rig;
    sv::Transform& r = root.transform();

    // Bones. The hips carry the legs; the spine the belly; the chest turns toward the target.
    constexpr float kHips = 0.95f, kSpine = 0.15f, kChest = 0.3f;
    auto& hips = Child(r, "Hips", {0, kHips, 0}, layer);
    Part(hips.transform(), "Lower", {0, -0.4f, 0}, {0.42f, 0.8f, 0.3f}, sv::Vector3(0), 20, layer);
    auto& spine = Child(hips.transform(), "Spine", {0, kSpine, 0}, layer);
    Part(spine.transform(), "Upper", {0, 0, 0}, {0.44f, 0.3f, 0.28f}, sv::Vector3(0), 15, layer);
    auto& chest =
        Part(spine.transform(), "Chest", {0, kChest, 0}, {0.48f, 0.32f, 0.3f}, sv::Vector3(0), 20, layer);
    // Chest child 0: the neck (its collider stays off, even in the rag doll) with the head.
    auto& neck = Child(chest.transform(), "Neck", {0, 0.2f, 0}, layer);
    neck.AddComponent<sv::SphereCollider>(0.06f);
    Part(neck.transform(), "Head", {0, 0.17f, 0}, {0.26f, 0.28f, 0.26f}, sv::Vector3(0), 5, layer);
    // Chest child 1: the gun holder, whose box is the guns' bulk.
    auto& holder = Child(chest.transform(), "GunHolder", {0, -0.02f, 0.2f}, layer);
    holder.AddComponent<sv::BoxCollider>(sv::Vector3(0.08f, 0.12f, 0.7f), sv::Vector3(0, 0, 0.3f));
    for (const std::string& name : look.guns) {
        EnemyGun g;
        auto& model = Child(holder.transform(), name, sv::Vector3(0), layer);
        // The gun's parts ride a pivot of their own that a shot kicks back.
        g.look = &BuildGunLook(model, layer);
        art::BuildEnemyGun(*g.look, name, layer);
        // Muzzles on the chest's own axis: the chest looks straight at the target, so shots
        // leave along the line of sight whatever roll the aim offset adds.
        auto& muzzle = Child(model.transform(), "Muzzle", {0, 0.02f, 0.62f}, layer);
        auto& close = Child(model.transform(), "CloseMuzzle", {0, 0.02f, 0.3f}, layer);
        auto& grip = Child(model.transform(), "Grip", {0, -0.05f, 0.35f}, layer);
        g.model = &model;
        g.muzzle = &muzzle.transform();
        g.closeMuzzle = &close.transform();
        g.grip = &grip.transform();
        g.flash = &Effect(muzzle.transform(), "MuzzleFlash", 2, 12, 0.05f);
        g.shells = &Effect(model.transform(), "Shells", 1.5f, 1, 0.6f);
        rig.guns.push_back(g);
    }
    // The rag doll's joints: each part hangs from the one below it by its lower end.
    auto joint = [](sv::SceneObject& part, sv::SceneObject& below, float halfHeight, float swing) {
        auto& j = part.AddComponent<sv::ConeTwistJoint>(below.Get<sv::Rigidbody>());
        j.SetAnchor({0, -halfHeight, 0});
        j.SetAxis({0, 1, 0});
        j.SetSwingAxis({1, 0, 0});
        j.SetTwistLimit(25);
        j.SetSwingLimits(swing, swing);
    };
    auto& lower = hips.transform().Find("Lower")->object();
    auto& upper = spine.transform().Find("Upper")->object();
    auto& head = neck.transform().Find("Head")->object();
    joint(upper, lower, 0.15f, 35);
    joint(chest, upper, 0.16f, 30);
    joint(head, chest, 0.14f, 45);
    rig.hips = &hips.transform();
    rig.spine = &spine.transform();
    rig.chest = &chest.transform();
    rig.neck = &neck.transform();
    rig.head = &neck.transform().GetChild(0)->object().transform();
    rig.gunHolder = &holder.transform();

    // The eyes sit where the line of fire starts: the chest turns to look at the target and the
    // muzzle lies on its axis, so what the soldier sees from here is what its shots can reach.
    // They turn with the body (its facing is the sight cone), not with the chest.
    rig.eyes = &Child(r, "Eyes", {0, kHips + kSpine + kChest, 0}, layer).transform();
    // Feelers ahead and to both sides at belly height.
    auto feeler = [&](const char* name, sv::Vector3 at, float yaw) {
        auto& o = Child(r, name, at, layer);
        o.transform().SetLocalEulerAngles({0, yaw, 0});
        return sv::Ref<sv::Transform>(&o.transform());
    };
    rig.leftCheck = feeler("LeftCheck", {-0.3f, 1.0f, 0.4f}, -30);
    rig.rightCheck = feeler("RightCheck", {0.3f, 1.0f, 0.4f}, 30);
    rig.frontCheck = feeler("FrontCheck", {0, 1.0f, 0.45f}, 0);

    // The aim assist's box round the whole body (a trigger: it stops no bullet of the kit's).
    auto& aim = Child(r, "AimAssist", sv::Vector3(0), layer);
    aim.AddComponent<sv::squad::AimAssistMarker>();
    auto& box = Child(aim.transform(), "AIBox", sv::Vector3(0), AimBoxLayer());
    box.SetTag("AIBox");
    box.AddComponent<sv::BoxCollider>(sv::Vector3(1.1f, 2.0f, 1.1f), sv::Vector3(0, 1.0f, 0))
        .SetTrigger(true);
    rig.aimAssist = &aim;
    rig.limbs = DressCharacter(rig, look, root.name(), layer);
    return rig;
}

}  // namespace content
