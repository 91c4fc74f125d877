#include "content/battle/EnemyPrefabs.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/CharacterPose.hpp"
#include "content/art/EnemyAnimators.hpp"
#include "content/art/EnemyRig.hpp"
#include "content/art/WeaponEffects.hpp"
#include "content/battle/MatchPanels.hpp"
#include "content/battle/TeamLook.hpp"
#include "enemies/AIControl.hpp"
#include "enemies/AgentRefHolder.hpp"
#include "enemies/FootstepSound.hpp"
#include "enemies/GetCollisionTag.hpp"
#include "enemies/IK.hpp"
#include "enemies/NPCStates.hpp"
#include "enemies/NPCVision.hpp"
#include "match/GameManager.hpp"
#include "match/MultiplayerMode.hpp"
#include "match/TeamBot.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/DamageEvents.hpp"
#include "platform/kits/ObjectPool.hpp"
#include "platform/kits/squad/HitBox.hpp"
#include "platform/kits/squad/SoldierHealth.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/kits/squad/SquadAim.hpp"
#include "platform/kits/squad/SquadGun.hpp"
#include "platform/kits/squad/SquadSoldier.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "player/IHealth.hpp"
#include "weapons/DecalDestroyer.hpp"
#include "weapons/HitFxManager.hpp"

namespace content {
namespace {

std::shared_ptr<sv::Material> Paint(const std::string& name, sv::Color c) {
    auto m = std::make_shared<sv::Material>(name);
    m->color = c;
    return m;
}

std::vector<sv::AudioClipPtr> Clips(const std::string& stem, int n, float length) {
    std::vector<sv::AudioClipPtr> out;
    for (int i = 1; i <= n; ++i) out.push_back(sv::AudioClip::Create(stem + "_" + std::to_string(i), length));
    return out;
}

// A pickup lying where the soldier fell.
sv::Prefab Pickup(const std::string& name, sv::Vector3 size, sv::Color color) {
    return {name, {}, sv::math::kIdentity, {1, 1, 1}, [name, size, color](sv::SceneObject& o) {
                o.AddComponent<sv::BoxCollider>(size, sv::Vector3(0, size.y * 0.5f, 0)).SetTrigger(true);
                auto& look = sv::CreateObject(name + "Look", &o.transform());
                look.transform().SetLocalPosition({0, size.y * 0.5f, 0});
                look.transform().SetLocalScale(size);
                look.AddComponent<sv::MeshInstance>("Cube", Paint(name, color));
            }};
}

// Dust, splinters or sparks where an enemy bullet lands (the player's bullets' bursts);
// pooled, back after a second.
sv::Prefab Impact(const std::string& surface) {
    return {surface + "Impact", {}, sv::math::kIdentity, {1, 1, 1}, [surface](sv::SceneObject& o) {
                auto& life = o.AddComponent<DecalDestroyer>();
                life.lifeTime = 1.0f;
                life.isPoolPart = true;
                content::art::AddImpactBurst(o, surface);
            }};
}

// The streak a shot leaves on its way to where it hit: a body with nothing to bump into. The
// shot itself is a ray; the streak only shows it. Launched with the soldier's impulse of
// 100 N s, its mass sets its speed: 0.5 kg gives 200 m/s, a little over 3 m a frame at 60 fps,
// so a shot from 10 m crosses three frames and one from 30 m ten (a real bullet's mass would
// put it 166 m on in a frame, which no one sees). Pooled: the soldier hands it back where the
// shot ended.
sv::Prefab Tracer() {
    return {"EnemyTracer", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& o) {
                auto& rb = o.AddComponent<sv::Rigidbody>();
                rb.SetMass(0.5f);
                rb.SetUseGravity(false);
                auto& life = o.AddComponent<DecalDestroyer>();
                life.lifeTime = 0.5f;
                life.isPoolPart = true;
                auto& look = sv::CreateObject("TracerLook", &o.transform());
                // Centred behind the body's origin: the streak trails the head of the shot.
                look.transform().SetLocalPosition({0, 0, -0.6f});
                look.transform().SetLocalScale({0.03f, 0.03f, 1.2f});
                look.AddComponent<sv::MeshInstance>("Cube", content::art::TracerMaterial());
            }};
}

// The soldier's guns, their muzzles and grips, the impacts of its shots and its loot.
void ArmHitFx(HitFxManager& fx, const EnemyRig& rig, const sv::AudioClipPtr& shot, const EnemyLoot& loot) {
    fx.WoodEffect = Impact("Wood");
    fx.SandEffect = Impact("Sand");
    fx.StoneEffect = Impact("Stone");
    fx.MetalEffect = Impact("Metal");
    for (const EnemyGun& g : rig.guns) {
        fx.guns.push_back(g.model);
        fx.fireSounds.push_back(shot);
        fx.muzzleFlashes.push_back(g.flash);
        fx.cartridgeEffets.push_back(g.shells);
        fx.shootPoints.push_back(g.muzzle);
        fx.IKPoints.push_back(g.grip);
    }
    // The pickups of the guns this soldier can carry (a zombie carries none).
    const size_t n = std::min(loot.guns.size(), rig.guns.size());
    fx.LootGuns.assign(loot.guns.begin(), loot.guns.begin() + static_cast<std::ptrdiff_t>(n));
    fx.LootItems = loot.items;
}

// Weapons reach a soldier through the kit's hit boxes on its body parts.
void AddHitBoxes(const EnemyRig& rig, sv::squad::SoldierHealth& health) {
    for (sv::Transform* part :
         {rig.hips->Find("Lower"), rig.spine->Find("Upper"), rig.chest.get(), rig.head.get()})
        if (part) part->object().AddComponent<sv::squad::HitBox>().owner = &health;
}

void Footsteps(sv::SceneObject& on, sv::AudioSource& voice) {
    on.AddComponent<GetCollisionTag>();
    auto& steps = on.AddComponent<FootstepSound>();
    steps.usedByNPC = true;
    steps.audioSourceNPC = &voice;
    steps.dirtSteps = Clips("step_dirt", 2, 0.3f);
    steps.woodSteps = Clips("step_wood", 2, 0.3f);
    steps.concreteSteps = Clips("step_concrete", 2, 0.3f);
    steps.metalSteps = Clips("step_metal", 2, 0.3f);
}

struct KindSettings {
    const char* name;
    EnemyLook look;
    int health;
    EnemyTactics tactics;
    DefaultBehavior calm;
};

KindSettings Settings(NPCType type) {
    if (type == NPCType::Zombie) {
        EnemyLook look;
        look.kind = CharacterKind::Zombie;
        look.cloth = {0.66f, 0.6f, 0.48f, 1};  // a shirt bleached and filthy
        look.skin = {0.58f, 0.72f, 0.5f, 1};   // sickly green-grey
        look.guns = {};
        return {"Zombie", look, 120, EnemyTactics::Seeker, DefaultBehavior::FollowToTarget};
    }
    EnemyLook look;
    look.cloth = {0.78f, 0.68f, 0.46f, 1};  // desert tan
    look.skin = {0.8f, 0.62f, 0.5f, 1};
    look.guns = {"Rifle", "Carbine"};
    return {"Soldier", look, 100, EnemyTactics::Tactical, DefaultBehavior::FollowToTarget};
}

void BuildSoldier(sv::SceneObject& root, NPCType type, const EnemyLoot& loot) {
    const KindSettings k = Settings(type);
    const int layer = EnemyLayer();
    root.SetTag("AI");
    root.SetLayer(layer);
    EnemyRig rig = BuildEnemyRig(root, k.look, layer);

    // The body: a rigid body the root motion drives (the agent holds it to the ground), the
    // standing capsule the motor keeps, the legs on the nav mesh.
    auto& rb = root.AddComponent<sv::Rigidbody>();
    rb.SetMass(70);
    rb.SetUseGravity(false);
    rb.SetCollisionDetection(sv::Rigidbody::CollisionDetection::Discrete);
    root.AddComponent<sv::CapsuleCollider>(0.35f, 1.8f, 1, sv::Vector3(0, 0.9f, 0));
    auto& nav = root.AddComponent<sv::NavAgent>();
    nav.radius = 0.35f;
    nav.height = 1.8f;
    nav.stoppingDistance = 1;
    nav.acceleration = 8;

    auto& anim =
        root.AddComponent<sv::Animator>(type == NPCType::Zombie ? ZombieController() : SoldierController());
    anim.SetBoneTransform(sv::Bone::Hips, rig.hips.get());
    anim.SetBoneTransform(sv::Bone::Spine, rig.spine.get());
    anim.SetBoneTransform(sv::Bone::Chest, rig.chest.get());
    anim.SetBoneTransform(sv::Bone::Neck, rig.neck.get());
    anim.SetBoneTransform(sv::Bone::Head, rig.head.get());

    auto& voice = root.AddComponent<sv::AudioSource>();
    voice.playOnAwake = false;
    voice.spatialBlend = 1;

    // Hits on the body parts reach the soldier through the kit's hit boxes.
    auto& health = root.AddComponent<sv::squad::SoldierHealth>();
    health.health = health.maxHealth = static_cast<float>(k.health);
    auto& agent = root.AddComponent<sv::squad::SquadAgent>();
    agent.team = 0;
    agent.ownerHandlesDeath = true;
    AddHitBoxes(rig, health);

    auto& npc = root.AddComponent<NPC>();
    npc.m_NPCType = type;
    npc.health = k.health;
    npc.fireSFX = sv::AudioClip::Create("enemy_rifle_shot", 0.35f);
    npc.painSFX = Clips("enemy_pain", 3, 0.6f);
    npc.bulletProjectile = Tracer();
    npc.LeftCheck = rig.leftCheck;
    npc.RightCheck = rig.rightCheck;
    npc.FrontCheck = rig.frontCheck;
    // A probe a little longer than the template's 0.1 m: the nav mesh may lie a few
    // centimetres above the floor it was baked from.
    npc.m_GroundCheckDistance = 0.3f;
    if (!rig.guns.empty()) {
        // The first gun's; at start the soldier takes the muzzle, flash, shells and sound of the
        // gun the effects component put in its hands.
        npc.orgShootPoint = npc.shootPoint = rig.guns[0].muzzle;
        npc.CloseShotPoint = rig.guns[0].closeMuzzle;
        npc.fireFX = rig.guns[0].flash;
        npc.cartridgeEjection = rig.guns[0].shells;
    } else {
        npc.orgShootPoint = npc.shootPoint = npc.CloseShotPoint = rig.chest;
        npc.attackDistance = 1.6f;
        npc.damage = 12;
    }

    auto& states = root.AddComponent<NPCStates>();
    states.enemyTactics = k.tactics;
    states.defaultBehavior = k.calm;
    root.AddComponent<AIControl>();
    rig.eyes->object().AddComponent<NPCVision>();

    auto& ik = root.AddComponent<IK>();
    ik.ikActive = !rig.guns.empty();

    auto& fx = root.AddComponent<HitFxManager>();
    ArmHitFx(fx, rig, npc.fireSFX, loot);

    Footsteps(root, voice);
    // Last, so that it poses the body after this frame's aim has turned the chest.
    AddCharacterPose(root, rig, anim).zombie = type == NPCType::Zombie;
}

// The player (or anything with hit points that is not a squad soldier) hit by a kit soldier.
void HurtWithHealth(sv::SceneObject& victim, float damage, sv::SceneObject& shooter) {
    IHealth* h = FindHealth(victim);
    if (!h) return;
    // A freshly respawned player is protected in team deathmatch.
    if (const GameManager* gm = GameManager::instance.get())
        if (const auto* mm = gm->Get<MultiplayerMode>();
            mm && mm->isPlayerProtectionEnabled && victim.HasTag("Player"))
            return;
    DamageInfo d(static_cast<int32_t>(std::lround(damage)));
    d.Sender = &shooter;
    auto& indicator = sv::DamageEvents::Current();
    indicator.ShowIndicator(shooter, sv::Color::White());
    h->TakeDamage(d);
    indicator.ShowIndicator(shooter);
}

void BuildSquadSoldier(sv::SceneObject& root, int team, const EnemyLoot& loot) {
    const int layer = EnemyLayer();
    root.SetTag("AI");
    root.SetLayer(layer);
    auto& health = root.AddComponent<sv::squad::SoldierHealth>();
    health.health = health.maxHealth = 100;
    auto& agent = root.AddComponent<sv::squad::SquadAgent>();
    agent.team = team;
    agent.reportDeath = [](int t, bool byPlayer) {
        if (GameManager* gm = GameManager::instance.get()) gm->OnEnemyDestroy(t, byPlayer);
    };
    auto& nav = root.AddComponent<sv::NavAgent>();
    nav.radius = 0.35f;
    nav.height = 1.8f;
    nav.acceleration = 10;
    nav.angularSpeed = 360;
    // No standing capsule: the bones' hit boxes are the body, so every shot meets a body part.
    auto& voice = root.AddComponent<sv::AudioSource>();
    voice.playOnAwake = false;
    voice.spatialBlend = 1;

    // The model: rig, animation, hands, guns and loot.
    auto& model = sv::CreateObject("Model", &root.transform());
    model.SetLayer(layer);
    EnemyLook look;
    look.guns = {"Rifle", "Carbine"};
    look.team = team;
    if (team != 0) {
        look.kind = CharacterKind::KitBot;
    } else {
        look.cloth = {0.78f, 0.68f, 0.46f, 1};
        look.skin = {0.8f, 0.62f, 0.5f, 1};
    }
    EnemyRig rig = BuildEnemyRig(model, look, layer);
    AddHitBoxes(rig, health);
    auto& anim = model.AddComponent<sv::Animator>(SquadSoldierController());
    anim.applyRootMotion = false;  // the agent walks the soldier
    anim.SetBoneTransform(sv::Bone::Chest, rig.chest.get());
    anim.SetBoneTransform(sv::Bone::Head, rig.head.get());
    model.AddComponent<AgentRefHolder>().myParent = &root.transform();
    model.AddComponent<IK>();
    auto& fx = model.AddComponent<HitFxManager>();
    ArmHitFx(fx, rig, sv::AudioClip::Create("enemy_rifle_shot", 0.35f), loot);
    Footsteps(model, voice);

    auto& gun = root.AddComponent<sv::squad::SquadGun>();
    gun.audioSource = &voice;
    if (!rig.guns.empty()) gun.bulletSpawnPoint = rig.guns[0].muzzle;
    gun.damageOther = HurtWithHealth;
    sv::Ref<HitFxManager> fxRef(&fx);
    gun.onHit = [fxRef](const sv::RayHit& hit) {
        const HitFxManager* f = fxRef.get();
        const sv::Collider* c = hit.collider();
        if (!f || !c || !c->sharedMaterial()) return;
        // The impacts are pooled parts: taken from the pool, they go back to it.
        if (const sv::Prefab* e = f->EffectFor(c->sharedMaterial()->name()))
            sv::ObjectPool::Current().Spawn(*e, hit.point, sv::math::LookRotation(hit.normal),
                                            &c->transform());
    };
    auto& aim = root.AddComponent<sv::squad::SquadAim>();
    aim.eyes = rig.eyes;
    auto& soldier = root.AddComponent<sv::squad::SquadSoldier>();
    // The aim-assist setting and, in team deathmatch, the match's plan.
    root.AddComponent<TeamBot>();
    soldier.targetAlive = [](const sv::SceneObject& o) {
        IHealth* h = FindHealth(const_cast<sv::SceneObject&>(o));
        return !h || h->IsAlive();
    };
    sv::Ref<sv::Transform> rootRef(&root.transform());
    agent.dropLoot = [fxRef, rootRef] {
        HitFxManager* f = fxRef.get();
        if (!f) return;
        if (const sv::Transform* r = rootRef.get()) f->yPos = r->position().y;
        f->GenerateObject(1.9f, true);
    };
    // Last, so that it poses the body after this frame's aim has turned the chest.
    auto& pose = AddCharacterPose(model, rig, anim);
    sv::Ref<sv::squad::SquadGun> gunRef(&gun);
    pose.reloading = [gunRef] {
        const sv::squad::SquadGun* g = gunRef.get();
        return g && g->reloading();
    };
}

}  // namespace

EnemyLoot DefaultEnemyLoot() {
    EnemyLoot loot;
    loot.guns = {Pickup("RiflePickup", {0.12f, 0.12f, 0.8f}, {0.2f, 0.2f, 0.22f, 1}),
                 Pickup("CarbinePickup", {0.12f, 0.12f, 0.65f}, {0.25f, 0.22f, 0.2f, 1})};
    loot.items = {battle::CoinPickupPrefab(), battle::HealthPickupPrefab(), battle::AmmoPickupPrefab()};
    return loot;
}

sv::Prefab SoldierNPCPrefab(NPCType type, const EnemyLoot& loot) {
    sv::Prefab p;
    p.name = Settings(type).name;
    p.build = [type, loot](sv::SceneObject& root) { BuildSoldier(root, type, loot); };
    return p;
}

std::vector<sv::Prefab> EnemyPrefabs(const EnemyLoot& loot) {
    return {SoldierNPCPrefab(NPCType::Human, loot), SoldierNPCPrefab(NPCType::Zombie, loot)};
}

sv::Prefab SquadSoldierPrefab(int team, const EnemyLoot& loot) {
    sv::Prefab p;
    p.name = team == 1 ? "GreenSquadSoldier" : (team == 2 ? "RedSquadSoldier" : "SquadSoldier");
    p.build = [team, loot](sv::SceneObject& root) { BuildSquadSoldier(root, team, loot); };
    return p;
}

}  // namespace content
