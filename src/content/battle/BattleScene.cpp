/*
 * Assembles a whole match in one pass: arena, spawn groups, player with weapons, HUD, match
 * manager, and then the helpers that connect them. Most of the work is linking, since the
 * manager's fields are filled here with objects, clips and prefabs made earlier in the function.
 * The order therefore matters: the player and HUD come before the manager's links, and the later
 * helpers take a manager that already has its panels and weapons. The chosen environment sets the
 * place, while saved preferences set the chapter, loadout and volume.
 */
#include "content/battle/BattleScene.hpp"

#include "content/art/GameAudio.hpp"
#include "content/art/WeaponEffects.hpp"
#include "content/battle/Arena.hpp"
#include "content/battle/BattleUi.hpp"
#include "content/battle/DamageFeedback.hpp"
#include "content/battle/EnemyPrefabs.hpp"
#include "content/battle/GameInput.hpp"
#include "content/battle/GrabProps.hpp"
#include "content/battle/Hud.hpp"
#include "content/battle/LeavingControls.hpp"
#include "content/battle/MatchPanels.hpp"
#include "content/battle/PlayerRig.hpp"
#include "content/battle/ScopeControls.hpp"
#include "content/battle/TeamDeathmatch.hpp"
#include "content/battle/WeaponPanel.hpp"
#include "content/battle/WeaponPrefabs.hpp"
#include "match/AmbienceLevel.hpp"
#include "match/CanvasManager.hpp"
#include "match/Crosshair.hpp"
#include "match/FloatingPoints.hpp"
#include "match/GameManager.hpp"
#include "match/HUDManager.hpp"
#include "match/LevelStats.hpp"
#include "match/MatchRules.hpp"
#include "match/MultiplayerMode.hpp"
#include "match/Pickups.hpp"
#include "menus/DataPersistance.hpp"
#include "menus/GunSelection.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/kits/fps/KillCamera.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Text.hpp"
#include "player/InputController.hpp"
#include "player/LookAtScript.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerInventory.hpp"

namespace content {
namespace {

using sv::Ref;
using sv::SceneObject;
using sv::Vector2;
using namespace battle;

// Gives each sound its own child object, so sources can play and be adjusted independently. They
// start silent; without a clip the source waits for one to be supplied later.
sv::AudioSource& Source(SceneObject& on, const char* name, sv::AudioClipPtr clip = nullptr, bool loop = false) {
    auto& obj = sv::CreateObject(name, &on.transform());
    auto& s = obj.AddComponent<sv::AudioSource>();
    s.playOnAwake = false;
    s.loop = loop;
    if (clip) s.SetClip(clip);
    return s;
}

}  // namespace

void BuildBattleScene(sv::Engine& engine, const GameData& data, int environment) {
    // Layer names go in before any object is built, so code that looks a layer up by name finds it
    // during the build as well.
    RegisterGameLayers();
    InstallGameInput(engine.System<sv::InputSystem>());
    DataPersistance::Ensure();
    // The input facade reads the named axes and buttons through the scene's one controller.
    sv::CreateObject("InputController").AddComponent<StandaloneController>();
    const Environment& env = data.environments.Get(environment);
    auto& arena = BuildArena(env);
    AddGrabProps(arena, env);

    // Spawn-point groups. The player spawns carry the chapter's levels; in endless they are
    // the difficulty tiers.
    const bool endless = MainMenuManager::otherModNum == 2;
    // The levels are those of the chosen level's chapter, even when it is played in another arena.
    const int chapter =
        match::ChapterOfLevel(sv::Preferences().GetInt(menus::prefkey::LastPlayedLevel), environment);
    // The manager receives this parent, not the single points, so the order of the children is the
    // order of the levels.
    auto& playerSpawns = sv::CreateObject("PlayerSpawnPositions");
    for (size_t i = 0; i < env.playerSpawns.size(); ++i) {
        // These names count from 1, unlike the enemy and supply groups below, which count from 0.
        auto& s = sv::CreateObject("Level" + std::to_string(i + 1), &playerSpawns.transform());
        s.transform().SetPosition(env.playerSpawns[i].position);
        s.transform().SetRotation(sv::math::Euler(0, env.playerSpawns[i].yaw, 0));
        auto& stats = s.AddComponent<LevelStats>();
        // Wraps round, so an arena with more spawn points than a chapter has levels starts again
        // from the first level instead of reading past the table.
        const size_t n = i % LevelTable::kLevelsPerChapter;
        // Endless takes its figures from a table of its own and ignores the chapter. Otherwise the
        // chapter number, which counts from 1, is lowered by one to index the table.
        if (endless) data.levels.endless[n].ApplyTo(stats);
        else data.levels.chapters[static_cast<size_t>(chapter - 1)][n].ApplyTo(stats);
    }
    auto& enemySpawns = sv::CreateObject("EnemySpawnPoints");
    for (size_t i = 0; i < env.enemySpawns.size(); ++i)
        sv::CreateObject("EnemySpawn" + std::to_string(i), &enemySpawns.transform())
            .transform()
            .SetPosition(env.enemySpawns[i]);
    auto& drops = sv::CreateObject("AirDropSpawnPositions");
    for (size_t i = 0; i < env.supplyDrops.size(); ++i)
        sv::CreateObject("AirDrop" + std::to_string(i), &drops.transform()).transform().SetPosition(env.supplyDrops[i]);

    // Starts empty and goes to BuildPlayer. The match, the scope controls, the loadout and the
    // weapon panel all take it afterwards, so the player has to be built before any of them.
    WeaponSet weapons;
    auto& player = BuildPlayer(data, weapons);
    // The HUD must exist before the manager is linked, because the long run of assignments below
    // hands over its members.
    Hud hud = BuildHud();

    // The match manager, with its sound sources: effects on itself, warnings on its first child.
    auto& managerObj = sv::CreateObject("GameManager");
    auto& as = managerObj.AddComponent<sv::AudioSource>();
    as.playOnAwake = false;
    // Made before the other sources, because being the first child depends on the order of
    // creation.
    auto& warnings = Source(managerObj, "Warnings");
    // The manager and the multiplayer mode sit on the same object, so either can be reached from
    // the other through it.
    auto& gm = managerObj.AddComponent<GameManager>();
    auto& mm = managerObj.AddComponent<MultiplayerMode>();
    gm.AS = &as;
    gm.ASWarnings = &warnings;
    gm.PlayerPainAS = &Source(managerObj, "PlayerPain");
    gm.UIsoundAS = &Source(managerObj, "UISound");
    // Looping is set but play on awake stays off, so the music is silent until something starts
    // it; the same goes for the team deathmatch track.
    gm.MusicAS = &Source(managerObj, "Music", GameClip("music_battle"), true);
    gm.TDMAs = &Source(managerObj, "TDMMusic", GameClip("music_tdm"), true);
    // The arena's own background (wind, water, birds ...) under everything, from the start,
    // at half the effects' volume.
    auto& ambience = Source(managerObj, "Ambience", GameClip("ambience_" + std::to_string(env.index)), true);
    // Sets the starting level from the saved sound volume: a saved 0.8 gives 0.4. The
    // AmbienceLevel component added next gets the same share of one half and the effects source to
    // follow.
    ambience.SetVolume(0.5f * menus::ReadSoundVolume(sv::Preferences()));
    // Source switches this off for every sound it makes; the ambience is the one turned back on.
    ambience.playOnAwake = true;
    auto& ambienceLevel = ambience.object().AddComponent<AmbienceLevel>();
    ambienceLevel.follow = &as;
    ambienceLevel.share = 0.5f;

    // The manager is given places that already stand in the scene, so the arena, the spawn groups
    // and the player must all be built by now.
    gm.Player = &player.transform();
    gm.playerSpawnPositions = &playerSpawns.transform();
    gm.enemySpawnPoints = &enemySpawns.transform();
    gm.AirDropSpawnPositions = &drops.transform();
    gm.EnvParent = &arena;
    // A fallen soldier may leave his rifle behind as a weapon the player can take up: the
    // rifle is the AK, the carbine the G36C (the weapons the pickup holder lends with their own
    // rounds).
    EnemyLoot loot = DefaultEnemyLoot();
    loot.guns = {WeaponPickupPrefab(data, 9), WeaponPickupPrefab(data, 8)};
    // The loot's guns are set first, since the enemy prefabs are made from the loot as it stands
    // at this call.
    gm.Enemies = EnemyPrefabs(loot);
    GiveWeaponsToMatch(weapons, gm);
    BuildScopeControls(hud, gm, weapons);
    // From here to the banner areas nothing is created: the manager is pointed at objects BuildHud
    // made. A new panel the manager should control needs its line here as well as its place in the
    // HUD.
    gm.timeCountText = hud.clock;
    gm.enemiesCountText = hud.kills;
    gm.crossHair = hud.crosshair;
    gm.GrenadeBtn = hud.grenadeBtn;
    gm.MedkitBtn = hud.medkitBtn;
    // The field takes a list, here with a single button in it.
    gm.fireBtns = {hud.fireBtn};
    gm.staticJoyStick = hud.staticJoy;
    gm.staticTrackPad = hud.staticPad;
    gm.dynamicJoyStick = hud.dynamicJoy;
    gm.dynamicTrackPad = hud.dynamicPad;
    gm.MobController = hud.mobController;
    gm.aimAssistGamePlay = hud.aimAssist;
    gm.autoShootGamePlay = hud.autoShoot;
    gm.preLevelCompletePanel = hud.preComplete;
    gm.preLevelFailedPanel = hud.preFailed;
    gm.CompletePanel = hud.complete;
    gm.FailedPanel = hud.failed;
    gm.pausePanel = hud.pause;
    gm.TDMpausePanel = hud.tdmPause;
    gm.settingsPanel = hud.settings;
    gm.exitPanel = hud.exitPanel;
    gm.LevelUpPanel = hud.levelUp;
    gm.RewardPanel = hud.reward;
    gm.SelectGunsPanel = hud.selectGuns;
    gm.TutotrialPanel = hud.tutorial;
    gm.star2 = hud.star2;
    gm.star3 = hud.star3;
    gm.standardBannerArea = hud.standardBanner;
    gm.adpativeBannerArea = hud.adaptiveBanner;

    gm.switchWeapon = GameClip("ui_switch_weapon");
    gm.CoinSound = GameClip("ui_coin");
    gm.underHeavyFire = GameClip("voice_under_heavy_fire");
    gm.ReloadingSound = GameClip("voice_reloading");
    gm.OutOfAmmo = GameClip("shot_empty_click");
    gm.DefendTheControlPoint = GameClip("voice_defend_the_point");
    gm.mainClickSound = GameClip("ui_click");
    gm.backClickSound = GameClip("ui_back");
    gm.levelStartSound = GameClips("voice_level_start", 3);
    gm.levelEndFailedSound = GameClips("voice_level_failed", 2);
    gm.levelEndWinSound = GameClips("voice_level_won", 2);
    gm.ReloadSound = GameClips("voice_low_ammo", 2);
    gm.painSfx = GameClips("pain", 3);
    gm.Instructions = GameClips("voice_instruction", 3);
    gm.HeadShots = GameClips("voice_headshot", 3);
    gm.Announcements = GameClips("voice_multi_kill", 3);
    gm.RifleSound = GameClips("reload_rifle_pickup", 2);
    gm.MedKitSound = GameClips("pickup_medkit", 2);
    gm.AmmoSound = GameClips("pickup_ammo", 2);
    gm.progressBarClip = GameClip("ui_progress_tick");
    // One supply crate in some matches, and the glow of a medkit.
    gm.AirDropPrefab = AirDropCratePrefab();
    gm.boostUpParticle = BoostUpPrefab();

    // Floating damage numbers and pickup texts over the HUD, blood where shots land.
    auto& floating = sv::CreateObject("FloatingPoints").AddComponent<FloatingPoints>();
    // Numbers are placed under this HUD object, so they are drawn with the canvas and not in the
    // world.
    floating.parent = hud.floating;
    GivePickupTexts(floating);
    floating.EnemyBloodFx = art::BloodPrefab();
    // A prefab with no offset, no rotation and unit scale, whose build function makes one label.
    // The rect is ensured first because the size is set on it. The text is left empty here, as
    // each number is known only when it is shown.
    floating.FloatingPointPrefab = sv::Prefab{"Points", {}, sv::math::kIdentity, {1, 1, 1}, [](SceneObject& o) {
                                                  auto& r = sv::EnsureRect(o);
                                                  r.SetSize({160, 40});
                                                  auto& t = o.AddComponent<sv::Text>();
                                                  t.fontSize = 26;
                                                  t.color = sv::Color::White();
                                                  t.alignment = sv::TextAlign::MiddleCenter;
                                                  // A number drifting over a button must not swallow
                                                  // the press meant for the button.
                                                  t.catchesPointer = false;
                                                  o.AddComponent<FloatAway>();
                                              }};
    // Without an inventory the crosshair link, the loadout and the weapon pickup are all left out,
    // and the rest of the scene is still built.
    if (auto* inv = player.Get<PlayerInventory>()) {
        LinkCrosshair(hud, *inv);
        // Number keys choose the loadout's slots, X drops the weapon in hand, F picks one up.
        FillInventoryFromLoadout(*inv, weapons, sv::Preferences());
        auto& prompt = MakeText(hud.canvas->transform(), "PickupPrompt", "", 24, {0.5f, 0}, {0, 260}, {600, 40});
        // Starts hidden, since no weapon is in reach yet. The pickup code gets both the object, to
        // switch it on and off, and its text.
        prompt.SetActive(false);
        if (auto* fps = player.Get<sv::FirstPersonController>())
            AttachWeaponPickup(*fps, *inv, &prompt, prompt.Get<sv::Text>());
    }
    // Sits on the canvas object itself, which is also what the manager is given as its HUD manager
    // below.
    auto& hudManager = hud.canvas->AddComponent<HUDManager>();
    hudManager.bulletCount = hud.ammo;
    hudManager.healthCount = hud.health;
    // The link is to the player's transform, so the HUD manager can reach the player's other
    // components through its object.
    hudManager.player = &player.transform();
    AttachDamageFeedback(hud, player);
    gm.hudManager = hud.canvas;
    // Team deathmatch's spawn groups, bots and screens (every scene has them; the mode uses them).
    SetUpTeamDeathmatch(env, data, hud, gm, mm, player);
    // The inventory is passed as a pointer and is null when the player has none.
    BuildWeaponPanel(hud, gm, data, weapons, player.Get<PlayerInventory>());
    BuildLeavingControls(hud.canvas->transform(), gm, data);
    // Panel furnishers read the panels from the manager: FurnishAirDropRewardPanel, for one,
    // returns at once when RewardPanel is empty. The links above must therefore be set before this
    // call.
    FurnishMatchPanels(hud, gm);
    // Under the arena: whatever falls out of the play goes back to its pool.
    auto& boundary = sv::CreateObject("DestroyerBoundary");
    // With a height of 20 the box spans y from -50 to -30, well under the floor. The thickness
    // gives a fast-falling body several physics steps inside it, where a thin sheet could be
    // skipped between two steps.
    boundary.transform().SetPosition({0, -40, 0});
    // A trigger reports what enters without stopping it. At 2000 units a side it also catches
    // things that leave the arena sideways before they fall.
    boundary.AddComponent<sv::BoxCollider>(sv::Vector3(2000, 20, 2000)).SetTrigger(true);
    boundary.AddComponent<DestroyerBoundary>();
    // The names other code looks up on the HUD.
    if (sv::Transform* manager = hud.canvas->transform().Find("Canvas Manager")) {
        // Added only if the canvas has a child of that name; otherwise the step is skipped without
        // an error. It needs both the player and the HUD.
        auto& names = manager->object().AddComponent<CanvasManager>();
        // Null if the player has no first-person controller.
        names.playerController = player.Get<sv::FirstPersonController>();
        names.hudCanvas = &hud.canvas->transform();
    }
}

}  // namespace content
