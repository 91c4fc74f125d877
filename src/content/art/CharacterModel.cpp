#include "content/art/CharacterModel.hpp"

#include <memory>

#include "content/art/CharacterTextures.hpp"
#include "content/art/EnemyRig.hpp"
#include "content/battle/TeamLook.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

namespace content {
namespace {

using Mat = std::shared_ptr<sv::Material>;

Mat Paint(const std::string& name, sv::Color c, const char* texture = nullptr) {
    auto m = std::make_shared<sv::Material>(name);
    m->color = c;
    if (texture) m->SetMainTexture(texture);
    return m;
}

sv::Transform& Joint(sv::Transform& parent, const char* name, sv::Vector3 at, int layer) {
    auto& o = sv::CreateObject(name, &parent);
    o.SetLayer(layer);
    o.transform().SetLocalPosition(at);
    return o.transform();
}

// One drawn piece: a primitive scaled to size at a place on its joint.
void Piece(sv::Transform& on, const char* name, const char* mesh, sv::Vector3 at, sv::Vector3 size,
           const Mat& mat, sv::Vector3 euler = sv::Vector3(0)) {
    auto& o = sv::CreateObject(name, &on);
    o.SetLayer(on.object().layer());
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalScale(size);
    if (euler != sv::Vector3(0)) o.transform().SetLocalEulerAngles(euler);
    o.AddComponent<sv::MeshInstance>(mesh, mat);
}

// A limb segment hanging down its joint, of that length and thickness: a capsule, whose round
// ends fill the bend of a knee or an elbow, or a cylinder (a sixth of the triangles) where a
// boot or a fist covers the far end and the joint above is the capsule's.
void Segment(sv::Transform& on, const char* name, float length, float thick, const Mat& mat,
             bool rounded = true) {
    Piece(on, name, rounded ? "Capsule" : "Cylinder", {0, -length * 0.5f, 0}, {thick, length * 0.5f, thick},
          mat);
}

sv::Color Scaled(sv::Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

struct Dress {
    Mat uniform, trousers, vest, helmet, skin, boots, mark, blood;
};

}  // namespace

CharacterPalette PaletteFor(const EnemyLook& look) {
    CharacterPalette p;
    p.uniform = look.cloth;
    p.skin = look.skin;
    p.boots = {0.16f, 0.12f, 0.09f, 1};
    p.mark = {0.95f, 0.95f, 0.92f, 1};
    switch (look.kind) {
        case CharacterKind::Soldier:
            // Desert tan in a light camouflage with a charcoal vest and an olive helmet: the
            // light uniform stands off dark cover and the dark vest off a light floor.
            p.trousers = Scaled(look.cloth, 0.82f);
            p.vest = {0.2f, 0.22f, 0.2f, 1};
            p.helmet = {0.36f, 0.4f, 0.24f, 1};
            break;
        case CharacterKind::Zombie:
            p.trousers = {0.26f, 0.3f, 0.45f, 1};  // faded denim
            p.vest = look.cloth;
            p.helmet = look.skin;
            p.boots = {0.22f, 0.18f, 0.14f, 1};
            break;
        case CharacterKind::KitBot:
            p.uniform = TeamUniformColour(look.team);
            p.trousers = Scaled(p.uniform, 0.78f);
            p.vest = TeamVestColour(look.team);
            p.helmet = TeamVestColour(look.team);
            p.mark = TeamMarkColour(look.team);
            break;
        case CharacterKind::BasicAgent:
            // Practice orange with a light grey vest: a target, never a soldier.
            p.trousers = {0.3f, 0.3f, 0.33f, 1};
            p.vest = {0.78f, 0.78f, 0.8f, 1};
            p.helmet = {0.92f, 0.92f, 0.9f, 1};
            break;
    }
    return p;
}

sv::Transform& BuildGunLook(sv::SceneObject& model, int layer) {
    return Joint(model.transform(), "GunLook", sv::Vector3(0), layer);
}

CharacterLimbs DressCharacter(EnemyRig& rig, const EnemyLook& look, const std::string& prefix, int layer) {
    EnsureCharacterTextures();
    const CharacterPalette p = PaletteFor(look);
    const bool zombie = look.kind == CharacterKind::Zombie;
    Dress d;
    d.uniform =
        Paint(prefix + "Cloth", p.uniform,
              zombie ? kRagTexture : (look.kind == CharacterKind::Soldier ? kCamoTexture : kClothTexture));
    d.trousers = Paint(prefix + "TrouserCloth", p.trousers, zombie ? kRagTexture : kClothTexture);
    d.vest = Paint(prefix + "Vest", p.vest, kVestTexture);
    d.helmet = Paint(prefix + "Helmet", p.helmet);
    d.skin = Paint(prefix + "Skin", p.skin);
    d.boots = Paint(prefix + "Boots", p.boots);
    d.mark = Paint(prefix + "Mark", p.mark);
    d.blood = Paint(prefix + "Blood", {0.42f, 0.05f, 0.04f, 1});

    CharacterLimbs l;
    sv::Transform& lower = *rig.hips->Find("Lower");
    sv::Transform& upper = *rig.spine->Find("Upper");
    sv::Transform& chest = *rig.chest;
    sv::Transform& head = *rig.head;

    // Pelvis and legs hang from the lower body (its centre 0.4 m under the hips).
    Piece(lower, "Pelvis", "Cube", {0, 0.33f, 0}, {0.36f, 0.2f, 0.24f}, d.trousers);
    Piece(lower, "Belt", "Cube", {0, 0.42f, 0}, {0.37f, 0.05f, 0.25f}, d.boots);
    auto leg = [&](const char* hip, const char* knee, float x, sv::Ref<sv::Transform>& hipRef,
                   sv::Ref<sv::Transform>& kneeRef) {
        sv::Transform& h = Joint(lower, hip, {x, 0.33f, 0}, layer);
        Segment(h, "Thigh", 0.42f, 0.17f, d.trousers);
        sv::Transform& k = Joint(h, knee, {0, -0.42f, 0}, layer);
        Segment(k, "Shin", 0.36f, 0.14f, d.trousers, false);
        Piece(k, "Boot", "Cube", {0, -0.37f, 0.04f}, {0.13f, 0.12f, 0.26f}, d.boots);
        hipRef = &h;
        kneeRef = &k;
    };
    leg("LeftHip", "LeftKnee", -0.11f, l.leftHip, l.leftKnee);
    leg("RightHip", "RightKnee", 0.11f, l.rightHip, l.rightKnee);

    // Belly on the spine's part, the chest's looks and the shoulders on the torso pivot.
    Piece(upper, "Belly", "Cube", {0, 0, 0}, {0.36f, 0.32f, 0.22f}, d.uniform);
    sv::Transform& torso = Joint(chest, "Torso", sv::Vector3(0), layer);
    l.torso = &torso;
    Piece(torso, "Ribs", "Cube", {0, 0.02f, 0}, {0.44f, 0.32f, 0.25f}, d.uniform);
    if (zombie) {
        // A torn shirt with stains; no kit at all.
        Piece(torso, "Stain", "Cube", {0.08f, -0.04f, 0.126f}, {0.16f, 0.12f, 0.01f}, d.blood, {0, 0, 20});
        Piece(upper, "Tatter", "Cube", {-0.1f, -0.1f, 0.112f}, {0.12f, 0.14f, 0.01f}, d.blood, {0, 0, -15});
        Piece(upper, "Rip", "Cube", {0.09f, -0.19f, 0}, {0.14f, 0.08f, 0.23f}, d.skin, {0, 0, 25});
    } else {
        Piece(torso, "VestBody", "Cube", {0, -0.04f, 0}, {0.47f, 0.3f, 0.3f}, d.vest);
        Piece(upper, "Pouches", "Cube", {0, 0.05f, 0.115f}, {0.3f, 0.1f, 0.05f}, d.vest);
        Piece(torso, "Collar", "Cube", {0, 0.15f, 0}, {0.26f, 0.05f, 0.2f}, d.uniform);
    }
    auto arm = [&](const char* shoulder, const char* elbow, const char* hand, float x, bool bareForearm,
                   sv::Ref<sv::Transform>& sRef, sv::Ref<sv::Transform>& eRef, sv::Ref<sv::Transform>& hRef) {
        sv::Transform& s = Joint(torso, shoulder, {x, 0.12f, 0}, layer);
        Segment(s, "UpperArm", l.upperArm, 0.12f, d.uniform);
        sv::Transform& e = Joint(s, elbow, {0, -l.upperArm, 0}, layer);
        Segment(e, "Forearm", l.forearm, 0.1f, bareForearm ? d.skin : d.uniform, false);
        sv::Transform& h = Joint(e, hand, {0, -l.forearm, 0}, layer);
        // Boxes where a sphere would add nothing seen at range: a sphere draws 64 times the
        // triangles of a box, and a software renderer pays for each.
        Piece(h, "Fist", "Cube", sv::Vector3(0), {0.08f, 0.1f, 0.08f}, zombie ? d.skin : d.boots);
        sRef = &s;
        eRef = &e;
        hRef = &h;
    };
    arm("LeftShoulder", "LeftElbow", "LeftHand", -0.25f, zombie, l.leftShoulder, l.leftElbow, l.leftHand);
    arm("RightShoulder", "RightElbow", "RightHand", 0.25f, zombie, l.rightShoulder, l.rightElbow,
        l.rightHand);

    // Neck and head; the head's looks on a pivot of their own that the pose may nod.
    Piece(*rig.neck, "NeckLook", "Cylinder", {0, 0.03f, 0}, {0.11f, 0.06f, 0.11f}, d.skin);
    sv::Transform& face = Joint(head, "HeadLook", sv::Vector3(0), layer);
    l.headLook = &face;
    Piece(face, "Skull", "Sphere", sv::Vector3(0), {0.22f, 0.26f, 0.24f}, d.skin);
    Piece(face, "Jaw", "Cube", {0, -0.08f, 0.03f}, {0.15f, 0.08f, 0.16f}, d.skin);
    if (zombie) {
        Piece(face, "Gash", "Cube", {-0.05f, 0.05f, 0.1f}, {0.08f, 0.03f, 0.04f}, d.blood, {0, 0, 30});
    } else {
        static const Mat visor = Paint("EnemyVisor", {0.08f, 0.09f, 0.1f, 1});
        Piece(face, "Eyes", "Cube", {0, 0.02f, 0.105f}, {0.16f, 0.035f, 0.03f}, visor);
    }

    // Headgear and team marks.
    if (look.kind == CharacterKind::KitBot && look.team == kGreenTeam) {
        // Green: a round helmet and light bands round both upper arms.
        Piece(face, "RoundHelmet", "Sphere", {0, 0.07f, 0}, {0.28f, 0.2f, 0.3f}, d.helmet);
        Piece(*l.leftShoulder, "LeftBand", "Cylinder", {0, -0.1f, 0}, {0.135f, 0.04f, 0.135f}, d.mark);
        Piece(*l.rightShoulder, "RightBand", "Cylinder", {0, -0.1f, 0}, {0.135f, 0.04f, 0.135f}, d.mark);
    } else if (look.kind == CharacterKind::KitBot && look.team == kRedTeam) {
        // Red: a square helmet with a crest and a cross of straps over the vest.
        Piece(face, "SquareHelmet", "Cube", {0, 0.09f, 0}, {0.27f, 0.13f, 0.29f}, d.helmet);
        Piece(face, "Crest", "Cube", {0, 0.18f, 0}, {0.05f, 0.1f, 0.3f}, d.mark);
        Piece(torso, "CrossStrap", "Cube", {0, -0.03f, 0.152f}, {0.07f, 0.36f, 0.01f}, d.mark, {0, 0, 35});
        Piece(torso, "CrossStrapBack", "Cube", {0, -0.03f, 0.152f}, {0.07f, 0.36f, 0.01f}, d.mark,
              {0, 0, -35});
    } else if (look.kind == CharacterKind::Soldier || look.kind == CharacterKind::KitBot) {
        Piece(face, "Helmet", "Sphere", {0, 0.07f, -0.01f}, {0.28f, 0.2f, 0.3f}, d.helmet);
        Piece(face, "HelmetRim", "Cylinder", {0, 0.04f, -0.01f}, {0.3f, 0.01f, 0.32f}, d.helmet);
    } else if (look.kind == CharacterKind::BasicAgent) {
        Piece(face, "Cap", "Sphere", {0, 0.07f, 0}, {0.25f, 0.17f, 0.27f}, d.helmet);
        Piece(face, "Stripe", "Cube", {0, 0.12f, 0}, {0.05f, 0.08f, 0.28f}, d.uniform);
    }
    return l;
}

}  // namespace content
