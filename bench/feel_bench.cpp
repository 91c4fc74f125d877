// How shooting and moving feel, measured: a frame of the player walking and firing with every
// motion piece at work (bob, sway, the weapon's clips, recoil, aim assist), against the idle
// campaign frame of match_bench; and the pilot's hits per shot with each weapon of the table,
// spread and recoil on, aim assist on and off.
#include <benchmark/benchmark.h>

#include "app/Autoplay.hpp"
#include "app/Pilot.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/FloatingPoints.hpp"
#include "match/GameManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/KeyCode.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "player/PlayerMotion.hpp"
#include "weapons/WeaponAnimationSystem.hpp"
#include "weapons/WeaponPose.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {

namespace key = menus::prefkey;

std::shared_ptr<const content::GameData> Data() {
    static auto data = content::LoadGameData();
    return data;
}

// Campaign level 1, the rifle in hand, walking forward and strafing with fire held, the view
// sweeping; the reserve never runs dry, enemies keep coming.
void BM_WalkingAndFiringFrame(benchmark::State& state) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    sv::Engine engine;
    content::RegisterScenes(engine, Data());
    app::AutoplayOptions options;
    const int index = app::PrepareMatch(engine, options);
    engine.prefs.SetInt(key::EndlessMode, 1);
    engine.scenes.Load(index);
    for (int i = 0; i < 60 * 3; ++i) engine.Step();
    auto& in = engine.System<sv::InputSystem>().scripted();
    in.Press("Fire");
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        in.SetAxisFor("Vertical", (frame / 120) % 2 ? 1.0f : -1.0f, 1);
        in.SetAxisFor("Horizontal", (frame / 90) % 2 ? 0.6f : -0.6f, 1);
        in.SetAxisFor("Mouse X", (frame / 40) % 2 ? 0.4f : -0.4f, 1);
        engine.Step();
    }
    GameManager* gm = GameManager::instance.get();
    auto* motion = gm ? gm->Player->object().Get<PlayerMotion>() : nullptr;
    state.counters["footsteps"] = motion ? motion->footstepsPlayed() : 0;
    state.counters["kills"] = gm ? gm->levelKilledEnemies : 0;
}
BENCHMARK(BM_WalkingAndFiringFrame)->Unit(benchmark::kMicrosecond);

// The motion pieces alone, on the same walking and firing player: the bob, dip, lean, grab and
// footsteps (PlayerMotion), the weapon's clips (WeaponPose), its sway and jump bob, and the
// kit composing the camera, called as the frame would.
void BM_MotionPiecesAlone(benchmark::State& state) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    sv::Engine engine;
    content::RegisterScenes(engine, Data());
    app::AutoplayOptions options;
    const int index = app::PrepareMatch(engine, options);
    engine.scenes.Load(index);
    auto& in = engine.System<sv::InputSystem>().scripted();
    in.Press("Fire");
    in.SetAxis("Vertical", 1);
    for (int i = 0; i < 60 * 3; ++i) engine.Step();
    GameManager* gm = GameManager::instance.get();
    auto* fps = gm ? gm->Player->object().Get<sv::FirstPersonController>() : nullptr;
    auto* motion = gm ? gm->Player->object().Get<PlayerMotion>() : nullptr;
    sv::SceneObject* weapon = nullptr;
    for (auto& g : gm ? gm->Guns : std::vector<sv::Ref<sv::SceneObject>>{})
        if (g && g->activeSelf()) weapon = g.get();
    if (!fps || !motion || !weapon) {
        state.SkipWithError("no player or weapon in hand");
        return;
    }
    auto* pose = weapon->Get<WeaponPose>();
    auto* anim = weapon->Get<WeaponAnimationSystem>();
    for (auto _ : state) {
        motion->OnFrame();
        anim->RotationSway(weapon->transform());
        anim->JumpSway(weapon->transform());
        pose->OnLateFrame();
        fps->OnLateFrame();
    }
}
BENCHMARK(BM_MotionPiecesAlone)->Unit(benchmark::kMicrosecond);

// One minute of campaign level 1 with one weapon in the pilot's hands: rounds fired (by the
// weapon's shot sound) and damaging hits on soldiers (by the damage numbers shown).
void BM_PilotHitRate(benchmark::State& state) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    const int number = static_cast<int>(state.range(0));
    const bool assist = state.range(1) != 0;
    const content::WeaponRecord& rec = Data()->weapons.Number(number);
    state.SetLabel(rec.object + (assist ? " assist on" : " assist off"));
    int shots = 0, hits = 0, kills = 0;
    for (auto _ : state) {
        sv::Engine engine;
        content::RegisterScenes(engine, Data());
        app::AutoplayOptions options;
        options.seed = static_cast<uint64_t>(number + 11);
        const int index = app::PrepareMatch(engine, options);
        const bool pistol = number < content::WeaponTable::kPistols;
        engine.prefs.SetInt(key::SelectedWeapon0, pistol ? number : 0);
        engine.prefs.SetInt(key::SelectedWeapon1, pistol ? 3 : number);
        engine.prefs.SetInt(key::Tick, assist ? 1 : 0);
        engine.prefs.SetInt(key::Tick2, 0);  // the pilot pulls the trigger itself
        engine.prefs.SetInt(key::EndlessMode, 1);
        engine.scenes.Load(index);
        engine.Step();
        GameManager* gm = GameManager::instance.get();
        if (!gm) {
            state.SkipWithError("no match");
            return;
        }
        gm->LevelTotalEnemies = 1000;
        int shown = 0;
        if (FloatingPoints* fp = FloatingPoints::instance.get()) {
            auto build = fp->FloatingPointPrefab.build;
            fp->FloatingPointPrefab.build = [build, &shown](sv::SceneObject& o) {
                ++shown;
                if (build) build(o);
            };
        }
        if (pistol) engine.System<sv::InputSystem>().scripted().TapKey(sv::KeyCode::Alpha1);
        app::Pilot pilot(options.seed);
        for (int f = 0; f < 60 * 60; ++f) {
            pilot.Act(engine);
            engine.Step();
            if (!GameManager::instance || GameManager::instance->levelFinished) break;
        }
        shots = static_cast<int>(sv::Audio().CountPlayed(rec.object + "_Shot"));
        hits = shown;
        kills = GameManager::instance ? GameManager::instance->levelKilledEnemies : 0;
    }
    state.counters["shots"] = shots;
    state.counters["hits"] = hits;
    state.counters["hits_per_shot"] = shots ? static_cast<double>(hits) / shots : 0;
    state.counters["kills"] = kills;
}
BENCHMARK(BM_PilotHitRate)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 14, 1), {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Recoil as the player feels it, per weapon, in a battle scene with no one else in it: one
// and a half seconds of the fire button worked as the weapon wants it (held for automatics,
// pressed and let go for the others); the largest kick of the camera off the look, and the
// climb of the look itself.
void BM_RecoilFigures(benchmark::State& state) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    const int number = static_cast<int>(state.range(0));
    const content::WeaponRecord& rec = Data()->weapons.Number(number);
    state.SetLabel(rec.object);
    double kick = 0, climb = 0;
    int shots = 0;
    for (auto _ : state) {
        sv::Engine engine;
        content::RegisterScenes(engine, Data());
        app::AutoplayOptions options;
        const int index = app::PrepareMatch(engine, options);
        engine.prefs.SetInt(key::Tick, 0);
        engine.prefs.SetInt(key::Tick2, 0);
        engine.scenes.Load(index);
        engine.Step();
        GameManager* gm = GameManager::instance.get();
        if (!gm) {
            state.SkipWithError("no match");
            return;
        }
        gm->SpawnEnemies = false;
        gm->SelectGun(number);
        for (int i = 0; i < 60; ++i) engine.Step();
        auto* fps = gm->Player->object().Get<sv::FirstPersonController>();
        sv::Transform* cam = fps->cameraHolder.get();
        auto* reload = gm->Guns[static_cast<size_t>(number)]->Get<WeaponReloadSystem>();
        reload->bulletCount = reload->maxBulletCount;
        const int before = reload->bulletCount;
        const float pitch0 = fps->pitch();
        const std::string& n = rec.object;
        const bool held = n.find("Sniper") == std::string::npos && n.find("snniper") == std::string::npos &&
                          n.find("Shotgun") == std::string::npos && n.find("Revolver") == std::string::npos &&
                          n.find("CrossBow") == std::string::npos;
        auto& in = engine.System<sv::InputSystem>().scripted();
        double most = 0;
        for (int f = 0; f < 90; ++f) {
            if (held && f == 0) in.Press("Fire");
            if (!held && f % 30 == 0) in.Press("Fire");
            if (!held && f % 30 == 12) in.Release("Fire");
            engine.Step();
            most = std::max<double>(most, sv::math::Angle(cam->localRotation(), fps->CameraTargetRotation()));
        }
        in.Release("Fire");
        shots = before - reload->bulletCount;
        kick = most;
        climb = pitch0 - fps->pitch();
    }
    state.counters["shots"] = shots;
    state.counters["kick_deg"] = kick;
    state.counters["climb_deg"] = climb;
    state.counters["climb_per_shot"] = shots ? climb / shots : 0;
}
BENCHMARK(BM_RecoilFigures)->DenseRange(0, 14, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
