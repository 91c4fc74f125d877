/*
 * Turns weapon records into the objects a match plays with: the weapons under the camera, their
 * animators, and the templates for pickups, death drops, projectiles and impact marks.
 * BuildWeapons walks the table once and fills a WeaponSet whose lists share one index, the
 * weapon's place in the table. GiveWeaponsToMatch and FillInventoryFromLoadout read that set
 * afterwards, so it has to be built first. Much of a weapon's behaviour is chosen by markers found
 * in its object name, and its ammunition by its attack type. Templates hold a function that runs
 * at each spawn, so they capture copies of what they need.
 */
#include "content/battle/WeaponPrefabs.hpp"

#include "content/art/WeaponClips.hpp"
#include "content/art/WeaponEffects.hpp"
#include "content/art/WeaponModels.hpp"
#include "content/art/WeaponSkins.hpp"
#include "match/GameManager.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Prefs.hpp"
#include "platform/input/KeyCode.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Text.hpp"
#include "player/PickupWeapon.hpp"
#include "player/PlayerInventory.hpp"
#include "weapons/Arrow.hpp"
#include "weapons/DecalDestroyer.hpp"
#include "weapons/FastProjectile.hpp"
#include "weapons/Grenade.hpp"
#include "weapons/PhysicsBullet.hpp"
#include "weapons/WeaponAnimationSystem.hpp"
#include "weapons/WeaponAttackSystem.hpp"
#include "weapons/WeaponPose.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace content {
namespace {

using sv::Prefab;
using sv::SceneObject;
using sv::Vector3;

// Makes a new material on each call; a caller that wants several meshes to share one has to keep
// the pointer, as AddMagazineParts does with its brass.
std::shared_ptr<sv::Material> Paint(const char* name, const sv::Color& c) {
    auto m = std::make_shared<sv::Material>(name);
    m->color = c;
    return m;
}

// The mesh goes on a child of its own, so that the scale shapes only the look and leaves the
// colliders and other children of the parent alone.
void Mesh(SceneObject& on, const char* mesh, const Vector3& scale, const std::shared_ptr<sv::Material>& mat) {
    auto& o = sv::CreateObject("Mesh", &on.transform());
    o.transform().SetLocalScale(scale);
    o.AddComponent<sv::MeshInstance>(mesh, mat);
}

sv::AudioClipPtr Clip(const std::string& name, float seconds) {
    return sv::AudioClip::Create(name, seconds);
}

// The size of the model in hand, by kind of weapon.
Vector3 ModelSize(const WeaponRecord& r) {
    // The pistol test comes first, so a pistol gets the pistol size whatever its attack type. The
    // result serves as the collider of a lying weapon, and half its z places the launch point in
    // BuildWeapon.
    if (r.number < WeaponTable::kPistols) return {0.05f, 0.12f, 0.22f};
    if (r.attack == AttackType::Throw) return {0.07f, 0.09f, 0.07f};
    if (r.attack == AttackType::Physics) return {0.14f, 0.14f, 1.0f};
    return {0.06f, 0.14f, 0.75f};
}

// The weapon's model where it lies, centred on its collider.
void LyingModel(SceneObject& o, const WeaponRecord& r) {
    auto& model = sv::CreateObject("Model", &o.transform());
    // The box collider is centred on the object, so the model is moved back by its own centre
    // along z: a centre at 0.2 puts it at -0.2.
    model.transform().SetLocalPosition({0, 0, -art::ModelCentreZ(r)});
    art::BuildWeaponParts(model.transform(), r, o.layer());
    art::BuildWeaponScope(model.transform(), r, o.layer());
}

Prefab Pickup(const WeaponRecord& r, const WeaponPtr& record) {
    const Vector3 size = ModelSize(r);
    // The record holds this template as its drop: a weak handle back keeps them from holding
    // each other alive. The weapon object in hand keeps the record for the scene's life.
    std::weak_ptr<Weapon> weak = record;
    return Prefab{r.object + "_Pickup", {}, sv::math::kIdentity, {1, 1, 1}, [size, weak, r](SceneObject& o) {
                      o.SetTag("Weapon");
                      o.AddComponent<sv::BoxCollider>(size);
                      o.AddComponent<sv::Rigidbody>().SetMass(3.0f);
                      // The lock happens at each spawn and gives null once nobody holds the
                      // record, so a pickup is only useful while the record is alive.
                      o.AddComponent<WeaponIdentifier>().weapon = weak.lock();
                      LyingModel(o, r);
                  }};
}

// Has the body and look of a pickup, but neither the "Weapon" tag nor a WeaponIdentifier, so it
// does not say which weapon it is.
Prefab DeathDrop(const WeaponRecord& r) {
    const Vector3 size = ModelSize(r);
    return Prefab{r.object + "_Dropped", {}, sv::math::kIdentity, {1, 1, 1}, [size, r](SceneObject& o) {
                      o.AddComponent<sv::BoxCollider>(size);
                      o.AddComponent<sv::Rigidbody>().SetMass(3.0f);
                      LyingModel(o, r);
                  }};
}

// Sets no more than a name, a length and a loop flag. What these clips give the animator here is
// timing, for the exits and events of its states.
sv::AnimationClip AnimClip(const std::string& name, float length, bool loop) {
    sv::AnimationClip c;
    c.name = name;
    c.length = length;
    c.loop = loop;
    return c;
}

// With atEnd the move waits for exit time 1, the end of the clip. Otherwise it is taken as soon as
// its conditions hold.
sv::AnimatorTransition To(const char* state, std::vector<sv::AnimatorCondition> when, bool atEnd = false) {
    sv::AnimatorTransition t;
    t.destination = state;
    t.conditions = std::move(when);
    t.hasExitTime = atEnd;
    t.exitTime = 1;
    return t;
}

sv::AnimatorCondition FireIs(sv::AnimatorConditionMode mode, float threshold) {
    return {"Fire", mode, threshold};
}

// The reload's variants by "Blend": per missing shell (shotgun) or round (sequential
// reloads), else loaded (0) and empty (1). Each lasts exactly its reload time, so that the
// animation's last frame is the end of the reload.
sv::Motion ReloadMotion(const WeaponRecord& r, const std::vector<float>& shellTimes) {
    std::vector<float> lengths;
    const bool twin = r.object.find(weapons::marker::Double) != std::string::npos;
    const bool belt = r.object.find(weapons::marker::HMG) != std::string::npos;
    // The order of the tests matters: the shotgun marker wins over the reload type, and a
    // sequential reload wins over the twin and belt markers. A sequential weapon with a start time
    // of 0.5, 0.4 per round and a magazine of 6 gets lengths from 0.9 for one missing round up to
    // 2.9 for six.
    if (r.object.find(weapons::marker::Shotgun) != std::string::npos)
        lengths = shellTimes;
    else if (r.reloadType == ReloadType::Sequential)
        for (int missing = 1; missing <= r.magazine; ++missing)
            lengths.push_back(r.startTime + static_cast<float>(missing) * r.iterationTime);
    else if (twin || belt)
        lengths = {r.reloadTime};
    else
        lengths = {r.reloadTime, r.emptyReloadTime};
    // A single length needs no choice, so it becomes a plain clip and "Blend" has no effect on it.
    if (lengths.size() == 1) return AnimClip(r.object + "_Reload", lengths[0], false);
    sv::BlendTree tree;
    tree.parameterX = "Blend";
    for (size_t i = 0; i < lengths.size(); ++i) {
        sv::BlendTreeChild child;
        child.clip = AnimClip(r.object + "_Reload" + std::to_string(i), lengths[i], false);
        // Variant i sits at "Blend" i. For a sequential reload the first variant stands for one
        // missing round, so three missing rounds need a "Blend" of 2.
        child.threshold = static_cast<float>(i);
        tree.children.push_back(child);
    }
    return tree;
}

// Raising and lowering the sights: the zoomed pose is reported when the weapon is up at the
// eye, and taken back as soon as it starts down.
sv::AnimatorLayer SightLayer(const WeaponRecord& r) {
    using Mode = sv::AnimatorConditionMode;
    sv::AnimatorLayer layer;
    layer.name = "Sights";
    layer.defaultState = "Hip";
    sv::AnimatorState hip;
    hip.name = "Hip";
    hip.motion = AnimClip(r.object + "_Hip", 1.0f, true);
    hip.transitions = {To("Zoom In", {{"Sight", Mode::If, 0}})};
    sv::AnimatorState in;
    in.name = "Zoom In";
    in.motion = AnimClip(r.object + "_ZoomIn", 0.18f, false);
    // The event waits for the end of the raise. If "Sight" drops during those 0.18 seconds, "yes"
    // is not sent but "no" still follows from Zoom Out, so the receiver must accept a "no" on its
    // own.
    in.events = {{1.0f, "snniperZoom", std::string("yes")}};
    in.transitions = {To("Zoom Out", {{"Sight", Mode::IfNot, 0}}), To("Zoomed", {}, true)};
    sv::AnimatorState zoomed;
    zoomed.name = "Zoomed";
    zoomed.motion = AnimClip(r.object + "_Zoomed", 1.0f, true);
    zoomed.transitions = {To("Zoom Out", {{"Sight", Mode::IfNot, 0}})};
    sv::AnimatorState out;
    out.name = "Zoom Out";
    out.motion = AnimClip(r.object + "_ZoomOut", 0.15f, false);
    out.events = {{0.01f, "snniperZoom", std::string("no")}};
    // Lowering runs to its end: "Sight" set again during these 0.15 seconds takes effect only once
    // Hip is reached.
    out.transitions = {To("Hip", {}, true)};
    layer.states = {hip, in, zoomed, out};
    return layer;
}

// The weapon's animator: drawn ("Take In"), at rest, firing, a single shot, the dry click and
// the reload, driven by the parameters the animation system writes. The single shot of the
// weapons fired by their animation calls the shot; the reload's end reports itself.
std::shared_ptr<const sv::CompiledAnimGraph> WeaponController(const WeaponRecord& r,
                                                                      const std::vector<float>& shellTimes) {
    namespace mk = weapons::marker;
    using Mode = sv::AnimatorConditionMode;
    auto has = [&](std::string_view m) { return r.object.find(m) != std::string::npos; };
    // These are two separate markers: Sniper makes the weapon scoped, while snniper puts it among
    // those fired by their animation. The scoped case is tested first when the shot's events are
    // chosen, so a name that matched both would get the scoped ones.
    const bool scoped = has(mk::Sniper);
    const bool byAnimation = has(mk::Shotgun) || has(mk::snniper) || has(mk::CrossBow) || has(mk::Revolver);
    sv::AnimGraph c;
    c.name = r.object + "_Animator";
    // "Fire" and "Reload" rest at -1 because 0 already has a meaning: "Fire" 0 is the dry click
    // and "Reload" 0 starts the reload. A "Fire" above 0 is a real shot.
    c.parameters = {sv::AnimatorParameter::Int("Movement", 0), sv::AnimatorParameter::Int("Fire", -1),
                    sv::AnimatorParameter::Int("Reload", -1),  sv::AnimatorParameter::Float("Blend", 0),
                    sv::AnimatorParameter::Bool("Sight"),      sv::AnimatorParameter::Trigger("TakeOut")};
    sv::AnimatorLayer base;
    base.name = "Base";
    base.defaultState = WeaponAnimationSystem::kDrawState;

    sv::AnimatorState draw;
    draw.name = WeaponAnimationSystem::kDrawState;
    draw.tag = "TakeUp";
    draw.motion = AnimClip(r.object + "_TakeIn", r.number < WeaponTable::kPistols ? 0.3f : 0.4f, false);
    draw.transitions = {To("Idle", {}, true)};

    sv::AnimatorState idle;
    idle.name = "Idle";
    idle.motion = AnimClip(r.object + "_Idle", 1.0f, true);
    // Weapons that are scoped or fired by their animation go to the single shot; the others go to
    // the looping Fire state and stay there until "Fire" falls below 1.
    idle.transitions = {To(scoped || byAnimation ? "Single" : "Fire", {FireIs(Mode::Greater, 0)}),
                        To("Empty Fire", {FireIs(Mode::Equals, 0)})};

    sv::AnimatorState fire;
    fire.name = "Fire";
    // One turn of the loop lasts the weapon's delay, which keeps the motion in step with the rate
    // of fire.
    fire.motion = AnimClip(r.object + "_Fire", r.delay, true);
    fire.transitions = {To("Idle", {FireIs(Mode::Less, 1)})};

    // One shot; for the weapons fired by their animation it lasts their delay, so that held
    // fire repeats at the weapon's rate.
    sv::AnimatorState single;
    single.name = "Single";
    // The clip never gets shorter than 0.1 seconds, so a very small delay can't make it vanish:
    // 0.05 becomes 0.1, while 0.8 stays 0.8.
    single.motion = AnimClip(r.object + "_Single", std::max(r.delay, 0.1f), false);
    if (scoped) {
        single.events = {{0.001f, "SimpleSniperFire", {}}, {0.1f, "StopSniperFireAnimation", {}}};
    } else if (byAnimation) {
        // Event times are shares of the clip. With a delay of 0.8 the shot is called after 0.0008
        // seconds, practically at once, and the second event comes after 0.72.
        single.events = {{0.001f, "SnniperFire", {}}, {0.9f, "ShouldCrossPlayFalse", {}}};
    }
    if (has(mk::Revolver)) single.events.push_back({0.5f, "BulletsNotReached", {}});
    single.transitions = {To("Idle", {}, true)};

    sv::AnimatorState empty;
    empty.name = "Empty Fire";
    empty.motion = AnimClip(r.object + "_EmptyFire", 0.25f, false);
    // The scoped sniper's fire parameter is left to its animations: the dry click ends it.
    if (scoped) empty.events = {{1.0f, "StopSniperFireAnimation", {}}};
    empty.transitions = {To("Idle", {}, true)};

    sv::AnimatorState reload;
    reload.name = "Reload";
    reload.motion = ReloadMotion(r, shellTimes);
    if (has(mk::snniper)) reload.events.push_back({0.97f, "ReloadThroughAimation", {}});
    // The text passed here must match a key in the AudioHandler's clips, which BuildWeapon fills
    // with the same "_MagOut" and "_MagIn" endings. Being shares of the clip, the times follow
    // whichever reload variant plays: in one of 2 seconds the sounds come at 0.04 and 1.5.
    reload.events.push_back({0.02f, "PlaySound", r.object + "_MagOut"});
    reload.events.push_back({0.75f, "PlaySound", r.object + "_MagIn"});
    if (has(mk::Revolver)) reload.events.push_back({0.9f, "BulletsReached", {}});
    // Both reports sit at the very end of the clip, so a reload that is cut short by another state
    // does not send them.
    reload.events.push_back({1.0f, "FinishReloadAnimFunction", {}});
    reload.events.push_back({1.0f, "FinishReloadAnimFunctionAniamtionScript", {}});
    reload.transitions = {To("Idle", {}, true)};

    base.states = {draw, idle, fire, single, empty, reload};
    // These two can interrupt whatever the base layer is doing, a running reload included.
    // "Reload" has to leave 0 once the state has started, or the reload would begin again after
    // returning to Idle.
    base.anyStateTransitions = {To("Reload", {{"Reload", Mode::Equals, 0}}),
                                To(WeaponAnimationSystem::kDrawState, {{"TakeOut", Mode::If, 0}})};
    // The sights run on a layer of their own, so raising or lowering them goes on independently of
    // firing and reloading.
    c.layers = {base, SightLayer(r)};
    return sv::CompiledAnimGraph::Create(std::move(c));
}

void ApplyRecoil(const WeaponRecord& r, SpreadSystem& spread) {
    spread.amplitudeX = r.recoil.amplitudeX;
    spread.amplitudeZmin = r.recoil.amplitudeZmin;
    spread.amplitudeZmax = r.recoil.amplitudeZmax;
    spread.force = r.recoil.force;
    spread.speed = r.recoil.speed;
    spread.lockCamera = r.recoil.lockCamera;
    spread.bulletSpreadParams = r.spread;
}

void ApplyMotion(const WeaponRecord& r, WeaponAnimationSystem& anim) {
    anim.staticY = r.motion.staticY;
    anim.maxYPosJump = r.motion.maxYPosJump;
    anim.smoothJump = r.motion.smoothJump;
    anim.smoothLand = r.motion.smoothLand;
    anim.useSway = r.motion.useSway;
    anim.SwayProblemSolve = r.motion.swayProblemSolve;
}

// The revolver's six cartridges in the cylinder and the machine gun's belt of eight: the
// parts that show how many rounds are left.
void AddMagazineParts(const WeaponRecord& r, SceneObject& model, SceneObject& weapon) {
    const auto brass = Paint("Brass", {0.75f, 0.6f, 0.25f, 1});
    if (r.object.find(weapons::marker::Revolver) != std::string::npos) {
        auto& spin = weapon.AddComponent<RevolverBulletsAnimation>();
        for (int i = 0; i < 6; ++i) {
            auto& c = sv::CreateObject("Cartridge" + std::to_string(i), &model.transform());
            // The cartridges stand 60 degrees apart on a circle of radius 0.015. Number 1 is at 60
            // degrees, so its x is 0.0075 and its y about 0.03 + 0.013 = 0.043.
            const float a = static_cast<float>(i) * sv::math::kPi / 3.0f;
            // Lying in the drum, their bases showing at its back.
            c.transform().SetLocalPosition({0.015f * std::cos(a), 0.03f + 0.015f * std::sin(a), -0.004f});
            // The cylinder mesh stands along y; a quarter turn about x lays it along z, the way
            // the barrel points.
            c.transform().SetLocalRotation(sv::math::Euler(90, 0, 0));
            Mesh(c, "Cylinder", {0.009f, 0.022f, 0.009f}, brass);
            spin.RevolverBullets.emplace_back(&c.transform());
        }
    } else if (r.object.find(weapons::marker::HMG) != std::string::npos) {
        auto& belt = weapon.AddComponent<HMG>();
        for (int i = 0; i < 8; ++i) {
            auto& c = sv::CreateObject("Belt" + std::to_string(i), &model.transform());
            // From the box up into the feed, along the gun's left side.
            c.transform().SetLocalPosition({-0.036f, 0.0f, 0.005f + 0.013f * static_cast<float>(i)});
            // Each link is 0.01 deep and the links are 0.013 apart, which leaves a gap of 0.003
            // between them. The row runs from z 0.005 to 0.096.
            Mesh(c, "Cube", {0.012f, 0.03f, 0.01f}, brass);
            belt.bullets.emplace_back(&c);
        }
    }
}

// The weapon starts with a full magazine. The two clip counts take the record's reserve figures.
void ApplyReload(const WeaponRecord& r, WeaponReloadSystem& reload) {
    reload.reloadType = r.reloadType;
    reload.maxBulletCount = r.magazine;
    reload.bulletCount = r.magazine;
    reload.maxClipCount = r.maxReserve;
    reload.clipCount = r.reserve;
    reload.reloadTime = r.reloadTime;
    reload.emptyReloadTime = r.emptyReloadTime;
    reload.startTime = r.startTime;
    reload.iterationTime = r.iterationTime;
}

// Bolts and grenades leave no flash; big charges a big one.
art::FlashSize FlashOf(art::WeaponShape shape) {
    using S = art::WeaponShape;
    switch (shape) {
        case S::Crossbow:
        case S::Grenade:
            return art::FlashSize::None;
        case S::Shotgun:
        case S::Sniper:
        case S::Launcher:
            return art::FlashSize::Large;
        case S::Rifle:
        case S::Heavy:
        case S::Revolver:
            return art::FlashSize::Medium;
        // A shape that is not listed above still gets a flash, the small one; a new shape that
        // should have none must be added to the first group.
        default:
            return art::FlashSize::Small;
    }
}

// Assembles one weapon under the camera: the looks, the points it shoots from, the components with
// the record's figures, and last the ammunition. The weapon object keeps the shared record through
// its WeaponIdentifier.
SceneObject& BuildWeapon(const WeaponRecord& r, const WeaponPtr& record, sv::Transform& camera,
                         const std::vector<WeaponHitParams>& impacts, const std::vector<float>& shellTimes) {
    auto& w = sv::CreateObject(r.object, &camera);
    w.SetTag("Weapon");
    w.SetActive(false);  // only the weapon in hand is shown
    const bool twin = weapons::HasMarker(w, weapons::marker::Double);
    // The first letter is left out so that the marker fits both "Sniper" and "snniper" in a name.
    const bool sniper = weapons::HasMarker(w, "niper");

    // Child 0 holds the sights (a sniper's scope under them), child 1 the model in hand.
    auto& rig = sv::CreateObject("Rig", &w.transform());
    rig.transform().SetLocalPosition({0.18f, -0.16f, 0.35f});
    auto& sights = sv::CreateObject("Sights", &rig.transform());
    // The model, the barrel end and the scope are all placed from this point. The scope hangs
    // under the rig instead of the weapon, so the rig's offset is subtracted for it, which leaves
    // (0, -0.02, 0.13).
    const Vector3 modelAt{0.18f, -0.18f, 0.48f};
    // The scope rides with the sights (the scope view hides it); it sits on the model's rail.
    if (sniper) art::BuildWeaponScope(sights.transform(), r, 0, modelAt - rig.transform().localPosition());
    auto& model = sv::CreateObject("Model", &w.transform());
    model.transform().SetLocalPosition(modelAt);
    // The parts wear the weapon's shared materials: the finish chosen in the store shows here.
    art::BuildWeaponParts(model.transform(), r, 0);
    art::BuildHands(model.transform(), r, 0);

    // Rockets and grenades leave from the muzzle, clear of the player's own capsule; rays
    // run along the line of sight (the crosshair) and only their tracers start at the muzzle,
    // so that a ray still finds an enemy pressed against the player.
    // The rays' aim point hangs under the view itself, so the weapon's sway and animation move
    // the model but never the line of fire.
    sv::Transform* view = camera.parent();
    const bool ray = r.attack == AttackType::RayCast;
    // The aim points of all ray weapons hang together under one view, so each carries its weapon's
    // name to tell them apart. If the camera has no parent, the point stays under the weapon
    // instead.
    auto& aim = sv::CreateObject(ray && view ? r.object + "_AttackPoint" : std::string("AttackPoint"),
                                 ray && view ? view : &w.transform());
    // Half the model's length is added to 0.4: a launcher of length 1.0 launches at z 0.9, and a
    // thrown weapon of 0.07 at 0.435.
    const Vector3 muzzle{0.18f, -0.14f, 0.4f + ModelSize(r).z * 0.5f};
    if (!ray) aim.transform().SetLocalPosition(muzzle);
    // Projectiles keep their launch point; a ray's tracer leaves the model's own muzzle.
    const bool bolt = weapons::HasMarker(w, weapons::marker::CrossBow);
    const Vector3 barrelEnd = modelAt + art::MuzzleOf(r);
    auto& proj = sv::CreateObject("ProjectilePoint", &w.transform());
    // A crossbow attacks by ray but sends out a real bolt, so it keeps the launch point like the
    // other projectiles; the remaining ray weapons use the barrel end.
    proj.transform().SetLocalPosition(ray && !bolt ? barrelEnd : muzzle);
    const art::WeaponShape shape = art::ShapeOf(r);
    const bool ejects = shape != art::WeaponShape::Crossbow && shape != art::WeaponShape::Grenade &&
                        shape != art::WeaponShape::Launcher && shape != art::WeaponShape::Revolver;
    // Under the model, so that the flash and the shells follow its kick and sway.
    auto& flash = art::AddMuzzleFlash(model.transform(), art::MuzzleOf(r), FlashOf(shape));
    // The ejection is created for every weapon, with a count of 0 where no shell should fly, so
    // the attack system gets one in each case.
    auto& shells = art::AddShellEjection(model.transform(), art::EjectionPortOf(r), ejects ? 1 : 0,
                                         shape == art::WeaponShape::Shotgun);
    if (twin) {
        // No pointer to these four points is handed to any component below, so their names are the
        // only link to them and must not change.
        for (const char* n : {"ProjectileP1", "ProjectileP2", "CaritageP1", "CaritageP2"})
            sv::CreateObject(n, &w.transform());
        // The offset from the right barrel to the left one. It is used for the shells as well, so
        // each barrel ejects beside its own shot.
        const Vector3 left = art::LeftMuzzleOf(r) - art::MuzzleOf(r);
        w.transform().Find("ProjectileP1")->SetLocalPosition(barrelEnd + left);
        w.transform().Find("ProjectileP2")->SetLocalPosition(barrelEnd);
        w.transform().Find("CaritageP1")->SetLocalPosition(modelAt + art::EjectionPortOf(r) + left);
        w.transform().Find("CaritageP2")->SetLocalPosition(modelAt + art::EjectionPortOf(r));
    }

    auto& source = w.AddComponent<sv::AudioSource>();
    source.playOnAwake = false;
    w.AddComponent<DefaultVolumeWapon>().defaultVolume = r.volume;
    w.AddComponent<WeaponIdentifier>().weapon = record;
    ApplyReload(r, w.AddComponent<WeaponReloadSystem>());
    auto& attack = w.AddComponent<WeaponAttackSystem>();
    w.AddComponent<sv::Animator>(WeaponController(r, shellTimes)).applyRootMotion = false;
    ApplyMotion(r, w.AddComponent<WeaponAnimationSystem>());
    w.AddComponent<WeaponPose>().clips = art::WeaponClips(r.motion.clips);
    auto& sounds = w.AddComponent<AudioHandler>();
    // The keys repeat the texts of the reload's PlaySound events in WeaponController; change both
    // together.
    for (const char* part : {"_MagOut", "_MagIn"}) sounds.clips[r.object + part] = Clip(r.object + part, 0.25f);
    AddMagazineParts(r, model, w);

    attack.attackType = r.attack;
    attack.attackPoint = &aim.transform();
    attack.projectilePoint = &proj.transform();
    attack.delay = r.delay;
    attack.attackImpulse = r.impulse;
    attack.attackRange = r.range;
    attack.attackSound = Clip(r.object + "_Shot", 0.35f);
    attack.emptySound = Clip("DryFire", 0.1f);
    attack.muzzleFlash = &flash;
    attack.cartridgeEjection = &shells;
    ApplyRecoil(r, attack.spreadSystem);
    // The ray's ammunition is filled in for each weapon, whatever its attack type; the switch
    // below adds only what differs.
    auto ammo = std::make_shared<RayBullet>();
    ammo->model = r.displayName;
    ammo->damage = r.damage;
    ammo->variance = r.variance;
    ammo->numberbullet = r.rays;
    ammo->bulletHitEffects = impacts;
    attack.rayBullet = ammo;
    switch (r.attack) {
        case AttackType::RayCast:
            // The tracer is only a streak of light, while the bolt is given the weapon's damage to
            // carry with it.
            attack.bulletProjectile =
                weapons::HasMarker(w, weapons::marker::CrossBow) ? BoltPrefab(r.damage) : TracerPrefab();
            break;
        case AttackType::Physics:
            attack.bullet = RocketPrefab(r.projectile);
            // Replaces the impulse taken from the record above. An impulse divided by the mass
            // gives the speed, so speed times mass sends the rocket off at exactly the recorded
            // speed, whatever its mass is.
            attack.attackImpulse = r.projectile.speed * kRocketMass;
            break;
        case AttackType::Throw:
            attack.bullet = ThrownGrenadePrefab(r.projectile);
            // The same reckoning with the grenade's own mass: a speed of 15 gives an impulse of 15
            // times the mass, and so 15 again at launch.
            attack.attackImpulse = r.projectile.speed * kGrenadeMass;
            break;
    }
    return w;
}

}  // namespace

// Makes one entry for each surface name, with its own hole colour, burst and two sounds.
// BuildWeapons calls this once and gives every weapon a share in the result through its
// ammunition.
std::vector<WeaponHitParams> BulletImpacts() {
    const struct {
        const char* surface;
        sv::Color colour;
    } surfaces[] = {{"Wood", {0.35f, 0.22f, 0.1f, 1}},
                    {"Sand", {0.7f, 0.6f, 0.4f, 1}},
                    {"Stone", {0.3f, 0.3f, 0.3f, 1}},
                    {"Metal", {0.55f, 0.55f, 0.6f, 1}}};
    std::vector<WeaponHitParams> out;
    for (const auto& s : surfaces) {
        WeaponHitParams p;
        p.SurfaceName = s.surface;
        // A hole is the surface's colour in shadow.
        const sv::Color colour(s.colour.r * 0.3f, s.colour.g * 0.3f, s.colour.b * 0.3f, 1);
        // The template's function runs after the local table is gone, so it captures its own
        // copies of the name and the colour.
        const std::string surface = s.surface;
        p.HitDecal = {Prefab{std::string("BulletHole_") + s.surface,
                             {},
                             sv::math::kIdentity,
                             {1, 1, 1},
                             [colour, surface](SceneObject& o) {
                                 auto& d = o.AddComponent<DecalDestroyer>();
                                 d.lifeTime = 8;
                                 d.isPoolPart = true;
                                 Mesh(o, "Quad", {0.05f, 0.05f, 1}, Paint("BulletHole", colour));
                                 art::AddImpactBurst(o, surface);
                             }}};
        p.HitSound = {Clip(std::string("Impact_") + s.surface + "_1", 0.2f),
                      Clip(std::string("Impact_") + s.surface + "_2", 0.2f)};
        out.push_back(std::move(p));
    }
    return out;
}

Prefab TracerPrefab() {
    return Prefab{"Tracer", {}, sv::math::kIdentity, {1, 1, 1}, [](SceneObject& o) {
                      auto& body = o.AddComponent<sv::Rigidbody>();
                      body.SetMass(0.25f);  // the tracer's push of 100 sends it at 400 m/s
                      body.SetUseGravity(false);
                      auto& d = o.AddComponent<DecalDestroyer>();
                      // At 400 m/s these 0.4 seconds carry the streak up to 160 metres.
                      d.lifeTime = 0.4f;
                      d.isPoolPart = true;
                      // A bright streak trailing the head of the shot.
                      auto& look = sv::CreateObject("TracerLook", &o.transform());
                      // The streak is 1.2 long and centred 0.6 behind the body, so its front end
                      // lies right at the body's own position.
                      look.transform().SetLocalPosition({0, 0, -0.6f});
                      look.transform().SetLocalScale({0.018f, 0.018f, 1.2f});
                      look.AddComponent<sv::MeshInstance>("Cube", art::TracerMaterial());
                  }};
}

Prefab RocketPrefab(const ProjectileRecord& p) {
    return Prefab{"Rocket", {}, sv::math::kIdentity, {1, 1, 1}, [p](SceneObject& o) {
                      o.AddComponent<sv::SphereCollider>(0.08f);
                      auto& body = o.AddComponent<sv::Rigidbody>();
                      body.SetMass(kRocketMass);
                      body.SetUseGravity(false);
                      // This radius repeats the one of the sphere collider; keep the two equal, so
                      // that the sweep and the collider agree on the rocket's size. The bolt and
                      // the grenade follow the same rule.
                      o.AddComponent<FastProjectile>().radius = 0.08f;
                      o.AddComponent<sv::AudioSource>().playOnAwake = false;
                      auto& pb = o.AddComponent<PhysicsBullet>();
                      pb.damage = p.damage;
                      pb.radius = p.radius;
                      pb.power = p.power;
                      pb.lifetime = p.lifetime;
                      pb.destroyOnHit = true;
                      WeaponHitParams scorch;
                      // The rocket brings a single mark under the name "Any" instead of the list
                      // by surface that bullets use.
                      scorch.SurfaceName = "Any";
                      scorch.HitDecal = {Prefab{
                          "Scorch", {}, sv::math::kIdentity, {1, 1, 1}, [](SceneObject& s) {
                              // Unlike the bullet holes, the scorch is not marked as part of a
                              // pool. The blast is its child, so the two appear together and share
                              // one life.
                              s.AddComponent<DecalDestroyer>().lifeTime = 12;
                              Mesh(s, "Quad", {1.2f, 1.2f, 1}, Paint("Scorch", {0.08f, 0.07f, 0.06f, 1}));
                              // The blast itself, where the rocket struck.
                              auto& blast = sv::CreateObject("RocketBlast", &s.transform());
                              art::AddExplosion(blast, 1.3f);
                          }}};
                      scorch.HitSound = {Clip("RocketBlast", 1.5f)};
                      pb.bulletHitEffects = {scorch};
                      Mesh(o, "Cylinder", {0.08f, 0.25f, 0.08f}, Paint("Rocket", {0.3f, 0.35f, 0.25f, 1}));
                  }};
}

Prefab ThrownGrenadePrefab(const ProjectileRecord& p) {
    return Prefab{"ThrownGrenade", {}, sv::math::kIdentity, {1, 1, 1}, [p](SceneObject& o) {
                      o.AddComponent<sv::SphereCollider>(0.05f);
                      auto& body = o.AddComponent<sv::Rigidbody>();
                      body.SetMass(kGrenadeMass);
                      // Gravity is not switched off here as it is for the rocket and the bolt, so
                      // the grenade flies in an arc; the angular drag slows its tumbling.
                      body.SetAngularDrag(2);
                      o.AddComponent<FastProjectile>().radius = 0.05f;
                      auto& g = o.AddComponent<Grenade>();
                      g.damage = p.damage;
                      g.radius = p.radius;
                      g.power = p.power;
                      // The fuse goes with the grenade and the blast is a separate template, so
                      // the explosion's sound and smoke do not depend on the grenade object.
                      g.time = p.fuse;
                      g.effect =
                          Prefab{"GrenadeExplosion", {}, sv::math::kIdentity, {1, 1, 1}, [](SceneObject& fx) {
                                     // Pooled: it goes back once its smoke has cleared.
                                     auto& life = fx.AddComponent<DecalDestroyer>();
                                     life.lifeTime = 2.4f;
                                     life.isPoolPart = true;
                                     art::AddExplosion(fx, 1.0f);
                                     // The weapon and the rocket switch off playOnAwake on their
                                     // sources; here it is left at its default.
                                     auto& s = fx.AddComponent<sv::AudioSource>();
                                     s.SetClip(Clip("GrenadeBlast", 1.5f));
                                 }};
                      Mesh(o, "Sphere", {0.1f, 0.1f, 0.1f}, Paint("Grenade", {0.2f, 0.3f, 0.15f, 1}));
                  }};
}

Prefab BoltPrefab(int damage) {
    return Prefab{"Bolt", {}, sv::math::kIdentity, {1, 1, 1}, [damage](SceneObject& o) {
                      o.AddComponent<sv::SphereCollider>(0.03f);
                      auto& body = o.AddComponent<sv::Rigidbody>();
                      body.SetMass(kBoltMass);  // the launch impulse of 4000 sends it at 100 m/s
                      body.SetUseGravity(false);
                      o.AddComponent<FastProjectile>().radius = 0.03f;
                      // The bolt carries the damage itself, which is why this template takes a
                      // number while the tracer needs none.
                      o.AddComponent<arrow>().damage = damage;
                      Mesh(o, "Cube", {0.015f, 0.015f, 0.6f}, Paint("Bolt", {0.45f, 0.35f, 0.2f, 1}));
                  }};
}

// Builds each weapon of the table under the given camera and returns the set that the rest of the
// match reads. It also creates one object of its own in the scene, which holds the shotgun's
// reload times.
WeaponSet BuildWeapons(const WeaponTable& table, sv::Transform& weaponCamera) {
    WeaponSet set;
    const std::vector<WeaponHitParams> impacts = BulletImpacts();
    for (const WeaponRecord& r : table.weapons) {
        auto record = std::make_shared<Weapon>();
        record->displayName = r.displayName;
        record->description = r.displayName;
        record->group = r.group;
        record->space = 1;
        record->image = r.object + "_Icon";
        // Each turn adds exactly one entry to pickups, deathDrops, records and objects, so index n
        // is the same weapon in all four. Skipping an entry in one list would shift every later
        // weapon in it.
        set.pickups.push_back(Pickup(r, record));
        set.deathDrops.push_back(DeathDrop(r));
        record->drop = set.pickups.back();
        SceneObject& obj = BuildWeapon(r, record, weaponCamera, impacts, table.shotgunShellTimes);
        set.records.push_back(record);
        set.objects.emplace_back(&obj);
        // If the table held several thrown weapons, the last one would be kept as the grenade.
        if (r.attack == AttackType::Throw) set.grenade = &obj;
    }
    auto& shells = sv::CreateObject("ShotgunReloadTable").AddComponent<ShotGunReloadingAnimation>();
    shells.ReloadingTime = table.shotgunShellTimes;
    // The numbers 0, 1, 2 and so on are the "Blend" thresholds that ReloadMotion gives the same
    // list of times, so entry i names the variant that lasts time i.
    for (size_t i = 0; i < table.shotgunShellTimes.size(); ++i)
        shells.ReloadingAnimationNum.push_back(static_cast<float>(i));
    return set;
}

// The guns and the death drops go over in table order, so the match can use one index for both.
void GiveWeaponsToMatch(const WeaponSet& set, GameManager& gm) {
    gm.Guns = set.objects;
    gm.Gernade = set.grenade;
    gm.PlayerDeathDropWeapons = set.deathDrops;
}

void FillInventoryFromLoadout(PlayerInventory& inventory, const WeaponSet& set, const sv::Prefs& prefs) {
    // Setting fresh groups empties the inventory before it is filled, so a repeated call starts
    // from nothing. There is one backup slot on key 1 and two main slots on keys 2 and 3.
    inventory.inventoryGroups = {{"Backup", {{nullptr, sv::KeyCode::Alpha1}}},
                                 {"Main", {{nullptr, sv::KeyCode::Alpha2}, {nullptr, sv::KeyCode::Alpha3}}}};
    const std::string_view slots[] = {menus::prefkey::SelectedWeapon0, menus::prefkey::SelectedWeapon1,
                                      menus::prefkey::SelectedWeapon2};
    for (int slot = 0; slot < 3; ++slot) {
        const std::string_view key = slots[slot];
        // A choice that was not saved leaves its slot empty without a warning, unlike a saved
        // number that does not fit.
        if (!prefs.Has(key)) continue;
        const int n = menus::ReadSelectedWeapon(prefs, slot, static_cast<int>(set.records.size()));
        // The range is tested before the list is read. The grenade is recognised by comparing
        // objects, not by its number.
        const bool grenade = n >= 0 && static_cast<size_t>(n) < set.objects.size() &&
                             set.objects[static_cast<size_t>(n)].get() == set.grenade.get();
        // With 14 records, a saved 14 or -1 is refused here, and so is the grenade's own number;
        // the loop then goes on with the next slot.
        if (n < 0 || static_cast<size_t>(n) >= set.records.size() || grenade) {
            sv::Log::Warning("loadout: " + std::string(key) + " is " + std::to_string(n) +
                             ", which is no weapon a slot can hold; the slot stays empty");
            continue;
        }
        const WeaponPtr& weapon = set.records[static_cast<size_t>(n)];
        // If two slots name the same weapon it is added once and the second choice is dropped. The
        // slot number is not passed on, so the inventory itself decides where the weapon goes.
        if (!inventory.Holds(weapon)) inventory.AddWeapon(weapon);
    }
}

std::shared_ptr<PickupWeapon> AttachWeaponPickup(sv::FirstPersonController& controller,
                                                 PlayerInventory& inventory, SceneObject* promptPanel,
                                                 sv::Text* promptText) {
    auto pickup = std::make_shared<PickupWeapon>();
    pickup->radius = 1.6f;
    pickup->destroyOnPickUp = true;
    pickup->panel = promptPanel;
    pickup->textMessage = promptText;
    pickup->prefixMessage = "Pick up ";
    // The settings above are made before Init, which receives the addresses of the controller's
    // transform and the inventory; both must outlive the pickup handler.
    pickup->Init(&controller.transform(), &inventory);
    // The callback holds a shared pointer, so the handler lives at least as long as the controller
    // keeps this callback, even if the caller drops the returned one. The assignment replaces
    // whatever onUpdate held before.
    controller.onUpdate = [pickup] { pickup->Handler(); };
    return pickup;
}

}  // namespace content
