// Cost of the weapons: a match frame with fire held at soldiers, one shotgun blast, and
// building every weapon of the table.
#include <benchmark/benchmark.h>

#include "content/battle/WeaponPrefabs.hpp"
#include "match/Crosshair.hpp"
#include "match/FloatingPoints.hpp"
#include "match/GameManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/kits/squad/HitBox.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Graphic.hpp"
#include "player/InputController.hpp"
#include "player/LookAtScript.hpp"
#include "player/PlayerInventory.hpp"
#include "weapons/WeaponAttackSystem.hpp"

namespace {

// Builds a small match and measures its weapons at work. Battle's constructor sets input and
// preferences first, then the game manager, the player with its cameras, the weapons, and last the
// targets. Hold selects a gun and lets frames pass before a benchmark fires it, either through the
// held button or by calling the attack system directly. The engine is the first member, so it is
// destroyed after the weapon set that refers to its objects. Building the weapons is timed
// separately, with a bare engine and no Battle.
struct Battle {
    sv::Engine engine;
    content::WeaponSet weapons;
    GameManager* gm = nullptr;

    Battle() {
        auto& cfg = sv::Input().CreateConfiguration("Game");
        for (const char* b : {"Fire", "Reload", "DropWeapon", "Action_1"}) cfg.CreateRemoteButton(b);
        sv::Input().SetConfiguration(sv::PlayerID::One, "Game");
        sv::Preferences().SetInt("EndlessMode", 1);  // reloads never run the reserve dry
        sv::Preferences().SetFloat("SoundVolume", 1);
        sv::CreateObject("Input").AddComponent<StandaloneController>();
        auto& gmObj = sv::CreateObject("GameManager");
        // Inactive until its totals are set, so that the manager is activated with them in place.
        // The huge time and the 1000 enemies keep the match from being decided while it is
        // measured.
        gmObj.SetActive(false);
        gm = &gmObj.AddComponent<GameManager>();
        gm->LevelTotalTime = 1e6f;
        gm->LevelTotalEnemies = 1000;
        gmObj.SetActive(true);
        auto& hud = sv::CreateObject("HUD");
        auto& cross = sv::CreateObject("Crosshair", &hud.transform());
        auto& ch = cross.AddComponent<Crosshair>();
        ch.up = &sv::CreateObject("Up", &cross.transform()).AddComponent<sv::Image>();
        gm->crossHair = &cross;
        auto& fp = sv::CreateObject("FloatingPoints").AddComponent<FloatingPoints>();
        fp.parent = &hud;
        auto& player = sv::CreateObject("Player");
        player.SetTag("Player");
        auto& cam = sv::CreateObject("MainCamera", &player.transform());
        cam.transform().SetLocalPosition({0, 1.4f, 0});
        cam.AddComponent<sv::Camera>();
        cam.AddComponent<LookAtScript>();
        // The chain is Player, MainCamera, WeaponCamera. The inventory points at the last of these
        // and the weapons are built under it, so they move with the view.
        auto& wc = sv::CreateObject("WeaponCamera", &cam.transform());
        auto& inv = player.AddComponent<PlayerInventory>();
        inv.fpsCamera = &wc.transform();
        gm->Player = &player.transform();
        weapons = content::BuildWeapons(content::LoadWeaponTable(content::DataTablesFolder() / "weapons.json"),
                                        wc.transform());
        // The manager must have the weapons before Hold asks it to select one.
        content::GiveWeaponsToMatch(weapons, *gm);
        // A row of soldiers that do not die, and a wall behind them.
        for (int i = 0; i < 10; ++i) {
            auto& s = sv::CreateObject("Soldier");
            // Kept inactive until health, agent and hit zones are all attached, then switched on
            // as a whole.
            s.SetActive(false);
            s.SetTag("AI");
            // A slanted row, 0.6 apart across and 1 apart in depth: the first stands at (-3, 0,
            // 20), the sixth at (0, 0, 25), the last at (2.4, 0, 29). The wall at z = 40 is behind
            // them all.
            s.transform().SetPosition({(i - 5) * 0.6f, 0, 20.0f + i});
            auto& h = s.AddComponent<sv::squad::SoldierHealth>();
            h.health = h.maxHealth = 1e9f;
            s.AddComponent<sv::squad::SquadAgent>();
            for (const char* zone : {"Head", "Chest", "Upper", "Lower"}) {
                auto& part = sv::CreateObject(zone, &s.transform());
                part.SetTag(zone);
                // The height is chosen by the first letter: H gives 1.7, C gives 1.4, and Upper
                // and Lower both get 0.8. The chest is level with the camera, which also sits at
                // 1.4.
                part.transform().SetLocalPosition({0, zone[0] == 'H' ? 1.7f : (zone[0] == 'C' ? 1.4f : 0.8f), 0});
                part.AddComponent<sv::BoxCollider>(sv::Vector3(0.45f, 0.3f, 0.3f));
                part.AddComponent<sv::squad::HitBox>();
            }
            s.SetActive(true);
        }
        auto& wall = sv::CreateObject("Wall");
        wall.transform().SetPosition({0, 1, 40});
        wall.AddComponent<sv::BoxCollider>(sv::Vector3(40, 10, 1)).SetSharedMaterial(sv::PhysicsMaterial::Find("Stone"));
    }
    // The number is both the gun to select and the index into weapons.objects, and that object
    // must carry a WeaponAttackSystem because the result is dereferenced. The reference is good
    // only while this Battle lives.
    WeaponAttackSystem& Hold(int number) {
        gm->SelectGun(number);
        for (int i = 0; i < 30; ++i) engine.Step();
        return *weapons.objects[static_cast<size_t>(number)]->Get<WeaponAttackSystem>();
    }
};

void BM_FrameHoldingFire(benchmark::State& state) {
    Battle b;
    b.Hold(static_cast<int>(state.range(0)));
    // Pressed once and not released, so fire stays held through the warm-up and the timed frames.
    // The result averages frames with a shot and frames between shots.
    sv::Input().scripted().Press("Fire");
    for (int i = 0; i < 120; ++i) b.engine.Step();  // the pools are warm
    for (auto _ : state) b.engine.Step();
}
// The rifle (a ray and a tracer every 0.09 s) and the machine gun (every 0.07 s).
BENCHMARK(BM_FrameHoldingFire)->Arg(7)->Arg(11)->Unit(benchmark::kMicrosecond);

void BM_ShotgunBlast(benchmark::State& state) {
    Battle b;
    WeaponAttackSystem& shotgun = b.Hold(4);
    for (auto _ : state) {
        // Refilled before each blast so that the magazine cannot run empty however many iterations
        // are run.
        shotgun.weaponReloadSystem->bulletCount = 8;
        shotgun.SnniperFire();
        // The frames until its next shot, as in play: marks fade and go back to their pool.
        state.PauseTiming();
        for (int i = 0; i < 54; ++i) b.engine.Step();
        state.ResumeTiming();
    }
    // Items are pellets, so the rate reads as pellets per second.
    state.SetItemsProcessed(state.iterations() * WeaponAttackSystem::kShotgunPellets);
}
BENCHMARK(BM_ShotgunBlast)->Unit(benchmark::kMicrosecond);

void BM_BuildEveryWeapon(benchmark::State& state) {
    sv::Engine engine;
    // Read once outside the loop: the time covers building the weapons, not parsing the table.
    const auto table = content::LoadWeaponTable(content::DataTablesFolder() / "weapons.json");
    for (auto _ : state) {
        auto& cam = sv::CreateObject("WeaponCamera");
        benchmark::DoNotOptimize(content::BuildWeapons(table, cam.transform()));
        state.PauseTiming();
        // Clears the camera and everything under it, so each pass builds into an empty world. The
        // returned weapon set is a temporary and is already gone by now.
        engine.world.DestroyAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildEveryWeapon)->Unit(benchmark::kMicrosecond);

}  // namespace
