/*
 * Describes a practice opponent as a prefab whose build function assembles a complete agent on the
 * root object it is given. The rig comes first, because the hit boxes, animator bones, eyes and
 * gun muzzle are all taken from it. Hits on the body pass through the kit's health record to the
 * agent's own AIHealth, which has the final say. Sight, movement, animation and attack are
 * separate components on the same root, set up here with their ranges and speeds. The pose
 * component is added last, and a death is reported to the practice arena if there is one.
 */
#include "content/practice/BasicAgent.hpp"

#include <cmath>
#include <string>

#include "content/art/CharacterPose.hpp"
#include "content/art/EnemyRig.hpp"
#include "content/battle/Arena.hpp"
#include "enemies/AIAnimatorHandler.hpp"
#include "enemies/AIBehaviour.hpp"
#include "enemies/AIHealth.hpp"
#include "enemies/FieldOfView.hpp"
#include "match/PracticeArena.hpp"
#include "platform/anim/AnimGraphJson.hpp"
#include "platform/anim/CompiledAnimGraph.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/HitBox.hpp"
#include "platform/kits/squad/SoldierHealth.hpp"
#include "platform/nav/NavAgent.hpp"

namespace content {
namespace {

// Legs driven by the agent's pace; feet placed on the ground in the IK pass.
std::shared_ptr<const sv::CompiledAnimGraph> BasicAgentController() {
    // Parsed once, on the first call, and then shared by all agents as a constant graph. Idle
    // gives way to Move as soon as Speed or Direction passes 0.1 either way, but Move returns to
    // Idle only when both lie within 0.05 of zero. A pace of 0.07 therefore keeps whichever state
    // is current, which stops the legs flickering between the two.
    static const auto c = sv::CompiledAnimGraph::Create(sv::ParseAnimGraphText(R"({
      "name": "BasicAgent",
      "parameters": [
        {"name": "Speed", "type": "float"}, {"name": "Direction", "type": "float"},
        {"name": "IK Left Foot", "type": "float", "default": 1},
        {"name": "IK Right Foot", "type": "float", "default": 1} ],
      "layers": [
        { "name": "Base Layer", "ikPass": true, "defaultState": "Idle",
          "states": [
            { "name": "Idle", "clip": {"name": "rifle_idle", "length": 2.0},
              "transitions": [
                {"to": "Move", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}], "duration": 0.15},
                {"to": "Move", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": -0.1}], "duration": 0.15},
                {"to": "Move", "conditions": [{"parameter": "Direction", "mode": "greater", "threshold": 0.1}], "duration": 0.15},
                {"to": "Move", "conditions": [{"parameter": "Direction", "mode": "less", "threshold": -0.1}], "duration": 0.15} ] },
            { "name": "Move",
              "blend": { "type": "2d", "parameters": ["Direction", "Speed"], "children": [
                {"clip": {"name": "rifle_idle", "length": 1.0}, "position": [0, 0]},
                {"clip": {"name": "walk_forward", "length": 1.0}, "position": [0, 3]},
                {"clip": {"name": "walk_back", "length": 1.0}, "position": [0, -3]},
                {"clip": {"name": "strafe_right", "length": 1.0}, "position": [3, 0]},
                {"clip": {"name": "strafe_left", "length": 1.0}, "position": [-3, 0]} ] },
              "transitions": [
                {"to": "Idle", "duration": 0.2, "conditions": [
                  {"parameter": "Speed", "mode": "less", "threshold": 0.05},
                  {"parameter": "Speed", "mode": "greater", "threshold": -0.05},
                  {"parameter": "Direction", "mode": "less", "threshold": 0.05},
                  {"parameter": "Direction", "mode": "greater", "threshold": -0.05}]} ] } ] } ] })"));
    return c;
}

RayBulletPtr Ammo(int damage, int rays, float variance) {
    // A new bullet for each call, so the shot and the melee blow, and different agents, can be
    // changed without affecting one another.
    auto b = std::make_shared<RayBullet>();
    b->model = "Practice";
    b->damage = damage;
    b->numberbullet = rays;
    b->variance = variance;
    return b;
}

}  // namespace

sv::Prefab BasicAgentPrefab() {
    sv::Prefab p;
    p.name = "BasicAgent";
    // The function captures nothing and takes everything from the root, so it can run for any
    // number of agents.
    p.build = [](sv::SceneObject& root) {
        const int layer = EnemyLayer();
        root.SetTag("AI");
        root.SetLayer(layer);
        EnemyLook look;
        look.kind = CharacterKind::BasicAgent;
        look.cloth = {0.78f, 0.42f, 0.12f, 1};  // practice orange, never mistaken for a soldier
        look.skin = {0.82f, 0.72f, 0.58f, 1};
        look.guns = {"Rifle"};
        EnemyRig rig = BuildEnemyRig(root, look, layer);
        // Feet for the ground placement, with the rays' pivots at the knees.
        sv::Transform& hips = *rig.hips;
        // Makes a foot 0.9 below the hips and its pivot at half that depth, both as children of
        // the hips so that they move with the body. The returned pointers refer to objects the
        // scene owns.
        auto foot = [&](const char* name, float x) {
            auto& f = sv::CreateObject(name, &hips);
            f.transform().SetLocalPosition({x, -0.9f, 0});
            auto& pivot = sv::CreateObject(std::string(name) + "Pivot", &hips);
            pivot.transform().SetLocalPosition({x, -0.45f, 0});
            return std::pair<sv::Transform*, sv::Transform*>{&f.transform(), &pivot.transform()};
        };
        const auto [leftFoot, leftPivot] = foot("LeftFoot", -0.11f);
        const auto [rightFoot, rightPivot] = foot("RightFoot", 0.11f);

        auto& health = root.AddComponent<AIHealth>();
        health.health = health.maxHealth = 100;
        // The player's weapons hurt through the kit's hit boxes; their hits go on to the agent's
        // own health, which the boxes' record then follows.
        auto& boxes = root.AddComponent<sv::squad::SoldierHealth>();
        // Starts at the same 100 as the agent's own health, so the two records agree before the
        // first hit.
        boxes.health = boxes.maxHealth = 100;
        sv::Ref<AIHealth> healthRef(&health);
        sv::Ref<sv::squad::SoldierHealth> boxesRef(&boxes);
        boxes.onHurt = [healthRef, boxesRef](float amount, bool) {
            AIHealth* h = healthRef.get();
            if (!h) return;
            // Damage is rounded to the nearest whole number, so 12.4 takes 12 and anything below
            // 0.5 takes nothing.
            h->TakeDamage(DamageInfo(static_cast<int32_t>(std::lround(amount))));
            // The agent's health overwrites the kit's figure, held at zero from below: a health of
            // -5 is recorded as 0. The reference is looked up after the damage is dealt, so boxes
            // that went away meanwhile are skipped.
            if (auto* b = boxesRef.get()) b->health = static_cast<float>(std::max(h->health, 0));
        };
        // A part the rig does not have comes back null and simply gets no hit box. The others all
        // report to the same owner, so a hit on any of them counts against one health.
        for (sv::Transform* part :
             {rig.hips->Find("Lower"), rig.spine->Find("Upper"), rig.chest.get(), rig.head.get()})
            if (part) part->object().AddComponent<sv::squad::HitBox>().owner = &boxes;

        auto& nav = root.AddComponent<sv::NavAgent>();
        // The walking clips sit at 3 in the blend above, so at this top speed the legs play almost
        // the full walk.
        nav.speed = 2.8f;
        nav.radius = 0.35f;
        nav.height = 1.8f;
        nav.acceleration = 10;
        nav.angularSpeed = 360;
        nav.stoppingDistance = 0.3f;

        auto& voice = root.AddComponent<sv::AudioSource>();
        voice.playOnAwake = false;
        voice.spatialBlend = 1;

        auto& anim = root.AddComponent<sv::Animator>(BasicAgentController());
        anim.SetBoneTransform(sv::Bone::Hips, rig.hips.get());
        anim.SetBoneTransform(sv::Bone::Spine, rig.spine.get());
        anim.SetBoneTransform(sv::Bone::Chest, rig.chest.get());
        anim.SetBoneTransform(sv::Bone::Neck, rig.neck.get());
        anim.SetBoneTransform(sv::Bone::Head, rig.head.get());
        // The feet are the plain objects made above, not parts of the rig, so the foot placement
        // has its own points to work with.
        anim.SetBoneTransform(sv::Bone::LeftFoot, leftFoot);
        anim.SetBoneTransform(sv::Bone::RightFoot, rightFoot);

        auto& view = root.AddComponent<FieldOfView>();
        view.viewRadius = 35;
        view.viewAngle = 140;
        // Masks hold one bit per layer: this one selects the player's layer, the next selects
        // layer 0.
        view.targetMask = 1u << kLayerPlayer;
        view.obstacleMask = 1u;  // the arena's walls and cover
        view.eyes = rig.eyes;

        auto& handler = root.AddComponent<AIAnimatorHandler>();
        handler.inverseKinematics.leftFootPivot = leftPivot;
        handler.inverseKinematics.rightFootPivot = rightPivot;
        handler.inverseKinematics.offsetY = 0.05f;

        auto& mind = root.AddComponent<AIBehaviour>();
        // The distances are nested: sight reaches 35, following 32 and shooting 14. The shot's own
        // range of 60 lies well beyond, so it does not cut short a shot fired from 14. Keep this
        // order when tuning.
        mind.shootDistance = 14;
        mind.maxFollowDistance = 32;
        mind.timeBeforeDestory = 4;
        mind.patrol.patrolType = PatrolType::Random;
        // Larger than the navigation's stopping distance of 0.3, so a patrol point counts as
        // reached before the agent comes to rest. A value below 0.3 could leave it standing short
        // of the point.
        mind.patrol.reachDistance = 1.2f;
        AIAttack& attack = mind.attack;
        if (!rig.guns.empty()) {
            attack.attackPoint = rig.guns[0].muzzle;
            attack.muzzleFlash = rig.guns[0].flash;
            attack.cartridgeEjection = rig.guns[0].shells;
        } else {
            // Without a gun the attacks start from the chest, and the flash and cartridge effects
            // stay unset.
            attack.attackPoint = rig.chest;
        }
        attack.shoot.rayBullet = Ammo(7, 1, 0);
        attack.shoot.delay = 0.5f;
        attack.shoot.attackImpulse = 4;
        attack.shoot.attackRange = 60;
        attack.melee.rayBullet = Ammo(10, 1, 0);
        attack.melee.delay = 1.0f;
        attack.melee.attackImpulse = 8;
        attack.melee.attackRange = 1.6f;
        // The practice arena counts its fallen agents; outside it nobody is told.
        mind.onDied = [](AIBehaviour&) {
            // The arena is looked up at the moment of death, not when the agent is built, so
            // either may be created first.
            if (PracticeArena* arena = PracticeArena::instance.get()) arena->AgentDown();
        };
        // Last, so that it poses the body after the mind has acted this frame.
        AddCharacterPose(root, rig, anim);
    };
    return p;
}

}  // namespace content
