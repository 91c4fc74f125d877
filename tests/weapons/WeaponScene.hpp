/*
 * Builds a small match by hand and lets a test put weapons, soldiers and walls into it. SetUp lays
 * down input, manager, HUD and player in that order, since the later steps fill in fields of what
 * the earlier ones made. The manager, the weapons and the soldiers are assembled while inactive
 * and switched on last, so that they start with their fields set. A test then drives the input
 * through Script() and steps frames. Restart makes a new engine without rebuilding any of this.
 */
#pragma once
// A small match scene for weapon tests: the match manager, the input controller, a player
// with a camera and a weapon camera, the crosshair, the floating numbers, and helpers for
// weapons, squad soldiers, walls and explosive barrels.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "match/Crosshair.hpp"
#include "match/FloatingPoints.hpp"
#include "match/GameManager.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/kits/squad/HitBox.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Text.hpp"
#include "player/InputController.hpp"
#include "player/LookAtScript.hpp"
#include "player/PlayerInventory.hpp"
#include "support/StubHealth.hpp"
#include "support/TestWorld.hpp"
#include "weapons/Weapon.hpp"
#include "weapons/WeaponAnimationSystem.hpp"
#include "weapons/WeaponAttackSystem.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace wtest {

// The parts of a soldier that tests look at, as AddSoldier returns them. h() does not check for
// null, so use it only while the soldier's health component exists.
struct Soldier {
    sv::Ref<sv::SceneObject> root;
    sv::Ref<sv::squad::SoldierHealth> health;
    sv::Ref<sv::squad::SquadAgent> agent;
    sv::squad::SoldierHealth& h() const { return *health.get(); }
};

// Heights of the soldier's zones above its feet.
inline constexpr float kHeadY = 1.7f, kChestY = 1.35f, kUpperY = 1.0f, kLowerY = 0.5f;

class WeaponScene : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        sv::Preferences().SetFloat("SoundVolume", 1.0f);
        auto& c = sv::Input().CreateConfiguration("Game");
        for (const char* b : {"Fire", "Reload", "DropWeapon", "Action_1", "Sight", "Jump", "Crouch"})
            c.CreateRemoteButton(b);
        for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) c.CreateRemoteAxis(a);
        sv::Input().SetConfiguration(sv::PlayerID::One, "Game");
        sv::CreateObject("Input").AddComponent<StandaloneController>();
        // The order matters: BuildHud writes into gm, and BuildPlayer writes into both gm and
        // crosshair.
        BuildManager();
        BuildHud();
        BuildPlayer();
    }

    void BuildManager() {
        auto& obj = sv::CreateObject("GameManager");
        // Held inactive until the sound source, the level totals and the clips are set, so the
        // manager does not go active half filled.
        obj.SetActive(false);
        gm = &obj.AddComponent<GameManager>();
        gm->AS = &obj.AddComponent<sv::AudioSource>();
        gm->AS->playOnAwake = false;
        gm->LevelTotalTime = 600;
        gm->LevelTotalEnemies = 100;
        // Kept in a member as well, so a test can refer to the very clip the manager holds.
        headShotClip = sv::AudioClip::Create("HeadShot", 0.5f);
        gm->HeadShots = {headShotClip};
        gm->OutOfAmmo = sv::AudioClip::Create("OutOfAmmo", 0.05f);
        gm->ReloadingSound = sv::AudioClip::Create("Reloading", 0.05f);
        gm->ReloadSound = {sv::AudioClip::Create("LowAmmo", 0.05f)};
        obj.SetActive(true);
    }

    void BuildHud() {
        auto& hud = sv::CreateObject("HUD");
        // The manager is already active by now. Its HUD, crosshair and player are hooked up here
        // and in BuildPlayer, before SetUp returns and the first frame is stepped.
        gm->hudManager = &hud;
        auto& cross = sv::CreateObject("Crosshair", &hud.transform());
        crosshair = &cross.AddComponent<Crosshair>();
        // Pointers to the crosshair's own four fields, so the loop below fills each with a new
        // image. The pieces are children of the crosshair object and are hidden along with it.
        sv::Ref<sv::Image>* pieces[] = {&crosshair->up, &crosshair->down, &crosshair->left,
                                        &crosshair->right};
        for (auto* p : pieces) *p = &sv::CreateObject("Piece", &cross.transform()).AddComponent<sv::Image>();
        gm->crossHair = &cross;
        auto& fp = sv::CreateObject("FloatingPoints");
        floating = &fp.AddComponent<FloatingPoints>();
        floating->parent = &hud;
        // The builder adds no components, so this effect is a bare object that a test can still
        // find in the scene.
        floating->EnemyBloodFx =
            sv::Prefab{"Blood", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject&) {}};
        floating->FloatingPointPrefab =
            sv::Prefab{"Points", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& o) {
                           o.AddComponent<sv::Text>().color = sv::Color::White();
                       }};
        gm->headShotPrefab = sv::Prefab{"HeadShotPopup", {5, 5, 0}, sv::math::kIdentity, {1, 1, 1}, {}};
    }

    // Builds a chain of parents: the player, the main camera, the weapon camera and, later, each
    // weapon. Moving or turning the player therefore carries the weapons along.
    void BuildPlayer() {
        auto& p = sv::CreateObject("Player");
        p.SetTag("Player");
        playerHealth = &p.AddComponent<svtest::StubHealth>();
        auto& camObj = sv::CreateObject("MainCamera", &p.transform());
        // The same height as kChestY, so with the player at the origin a level shot from the
        // camera meets a soldier's chest zone.
        camObj.transform().SetLocalPosition({0, 1.35f, 0});
        camObj.AddComponent<sv::Camera>();
        look = &camObj.AddComponent<LookAtScript>();
        auto& wc = sv::CreateObject("WeaponCamera", &camObj.transform());
        weaponCamera = &wc.transform();
        inventory = &p.AddComponent<PlayerInventory>();
        inventory->fpsCamera = &wc.transform();
        // The crosshair was made in BuildHud, before there was an inventory to give it.
        crosshair->inventory = inventory;
        player = &p;
        gm->Player = &p.transform();
    }

    using Configure = std::function<void(WeaponAttackSystem&, WeaponReloadSystem&)>;
    // A weapon in hand (or hidden), aiming along +z from the camera.
    WeaponAttackSystem& AddWeapon(const std::string& name, int damage, const Configure& configure = {},
                                  bool shown = true) {
        auto& w = sv::CreateObject(name, weaponCamera);
        w.SetTag("Weapon");
        // Inactive while it is put together, so that neither the defaults below nor the changes
        // made by configure arrive after the weapon has gone active.
        w.SetActive(false);
        auto& src = w.AddComponent<sv::AudioSource>();
        src.playOnAwake = false;
        w.AddComponent<DefaultVolumeWapon>().defaultVolume = 0.5f;
        auto& id = w.AddComponent<WeaponIdentifier>();
        // Each weapon gets a Weapon of its own, so changing one in a test leaves the others as
        // they were.
        id.weapon = std::make_shared<Weapon>();
        id.weapon->displayName = name;
        auto& reload = w.AddComponent<WeaponReloadSystem>();
        reload.maxBulletCount = 30;
        reload.bulletCount = 30;
        reload.maxClipCount = 90;
        reload.clipCount = 90;
        auto& attack = w.AddComponent<WeaponAttackSystem>();
        w.AddComponent<WeaponAnimationSystem>();
        auto& aim = sv::CreateObject("AttackPoint", &w.transform());
        auto& proj = sv::CreateObject("ProjectilePoint", &w.transform());
        // Half a unit ahead of the weapon's origin, while the attack point stays at the origin
        // itself.
        proj.transform().SetLocalPosition({0, 0, 0.5f});
        attack.attackPoint = &aim.transform();
        attack.projectilePoint = &proj.transform();
        attack.rayBullet = std::make_shared<RayBullet>();
        attack.rayBullet->damage = damage;
        attack.delay = 0.1f;
        attack.attackRange = 200;
        attack.attackSound = sv::AudioClip::Create("Shot", 0.05f);
        attack.emptySound = sv::AudioClip::Create("DryClick", 0.05f);
        // Runs after all the defaults, so it can replace any of them, and before activation. For
        // example, it can set bulletCount to 0 to start with an empty weapon.
        if (configure) configure(attack, reload);
        // With shown false the weapon stays inactive until the test selects or activates it.
        if (shown) w.SetActive(true);
        return attack;
    }

    // A squad soldier standing at (x, 0, z) with the four zones, facing the player.
    Soldier AddSoldier(const sv::Vector3& at, float hp = 1000, bool aimBox = false) {
        auto& root = sv::CreateObject("Soldier");
        root.SetActive(false);
        root.SetTag("Enemy");
        root.transform().SetPosition(at);
        auto& health = root.AddComponent<sv::squad::SoldierHealth>();
        health.health = health.maxHealth = hp;
        auto& agent = root.AddComponent<sv::squad::SquadAgent>();
        // Looks the manager up at the moment of death rather than keeping a pointer, so a soldier
        // that dies when there is no manager reports nothing.
        agent.reportDeath = [](int team, bool byPlayer) {
            if (auto* g = GameManager::instance.get()) g->OnEnemyDestroy(team, byPlayer);
        };
        // The boxes are centred on their heights and meet without overlapping: Lower covers 0.15
        // to 0.85, Upper 0.85 to 1.15, Chest 1.15 to 1.55 and Head 1.55 to 1.85. Change a height
        // or a size and its neighbours have to follow, or a level shot may meet a gap or two zones
        // at once.
        const struct {
            const char* tag;
            float y;
            sv::Vector3 size;
        } zones[] = {{"Head", kHeadY, {0.3f, 0.3f, 0.3f}},
                     {"Chest", kChestY, {0.5f, 0.4f, 0.3f}},
                     {"Upper", kUpperY, {0.5f, 0.3f, 0.3f}},
                     {"Lower", kLowerY, {0.4f, 0.7f, 0.3f}}};
        for (const auto& z : zones) {
            auto& part = sv::CreateObject(z.tag, &root.transform());
            part.SetTag(z.tag);
            part.transform().SetLocalPosition({0, z.y, 0});
            part.AddComponent<sv::BoxCollider>(z.size);
            part.AddComponent<sv::squad::HitBox>();
        }
        if (aimBox) {
            auto& box = sv::CreateObject("AimAssist", &root.transform());
            box.SetTag("AIBox");
            // Stands in front of the zones on the player's side: it spans -0.7 to -0.5 in z, while
            // the zones begin at -0.15. It reaches from -0.1 to 2.1 in height, so a level shot
            // along +z at any zone crosses this box first.
            box.transform().SetLocalPosition({0, 1.0f, -0.6f});
            box.AddComponent<sv::BoxCollider>(sv::Vector3(1.5f, 2.2f, 0.2f));
            box.AddComponent<sv::squad::HitBox>();
        }
        root.SetActive(true);
        return {&root, &health, &agent};
    }

    // A solid slab facing the player at distance z, with a surface material.
    sv::SceneObject& AddWall(float z, const char* material = "Stone", const char* tag = "Untagged") {
        auto& wall = sv::CreateObject("Wall");
        wall.SetTag(tag);
        // z is the middle of the slab, which is 0.5 thick, so a wall at 10 has its near face at
        // 9.75. It reaches 10 to each side and from -9 to 11 in height.
        wall.transform().SetPosition({0, 1, z});
        auto& c = wall.AddComponent<sv::BoxCollider>(sv::Vector3(20, 20, 0.5f));
        c.SetSharedMaterial(sv::PhysicsMaterial::Find(material));
        return wall;
    }

    // Puts the muzzle at this height (the player stands at the origin looking along +z).
    void AimAtHeight(WeaponAttackSystem& w, float y) {
        // Set in world space, whatever the camera's height. The point is still a child of the
        // weapon, so aim again after the player or the camera has moved.
        w.attackPoint->SetPosition({0, y, 0});
        w.attackPoint->SetRotation(sv::math::kIdentity);
    }

    size_t Played(std::string_view clip) const { return sv::Audio().CountPlayed(clip); }
    int Rounds(const WeaponAttackSystem& w) const { return w.weaponReloadSystem->bulletCount; }
    sv::ScriptedInput& Script() { return sv::Input().scripted(); }

    // Null until SetUp has run. The objects belong to the engine's world, so these plain pointers
    // must not be used after the engine is reset or the object is destroyed.
    GameManager* gm = nullptr;
    Crosshair* crosshair = nullptr;
    FloatingPoints* floating = nullptr;
    LookAtScript* look = nullptr;
    PlayerInventory* inventory = nullptr;
    svtest::StubHealth* playerHealth = nullptr;
    sv::SceneObject* player = nullptr;
    sv::Transform* weaponCamera = nullptr;
    sv::AudioClipPtr headShotClip;
};

}  // namespace wtest
