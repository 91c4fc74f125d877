#include "content/battle/BattleScene.hpp"

#include "content/battle/Arena.hpp"
#include "content/battle/EnemyPrefabs.hpp"
#include "content/battle/WeaponPrefabs.hpp"
#include "content/battle/LeavingControls.hpp"
#include "content/art/GameAudio.hpp"
#include "content/battle/GameInput.hpp"
#include "match/Crosshair.hpp"
#include "match/GameManager.hpp"
#include "match/FloatingPoints.hpp"
#include "match/HUDManager.hpp"
#include "match/LevelStats.hpp"
#include "match/MatchRules.hpp"
#include "match/MultiplayerMode.hpp"
#include "menus/DataPersistance.hpp"
#include "menus/GunSelection.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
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
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Control.hpp"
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

// ---- interface building blocks --------------------------------------------------------

sv::UiRect& Place(sv::UiRect& r, Vector2 anchor, Vector2 pos, Vector2 size) {
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = anchor;
    r.SetSize(size);
    r.SetAnchoredPosition(pos);
    return r;
}

SceneObject& MakeText(sv::Transform& parent, const char* name, const std::string& text, int size, Vector2 anchor,
                      Vector2 pos, Vector2 box, sv::TextAlign align = sv::TextAlign::MiddleCenter) {
    auto& r = Place(sv::CreateRect(name, parent, box), anchor, pos, box);
    auto& t = r.object().AddComponent<sv::Text>();
    t.SetText(text);
    t.fontSize = size;
    t.color = sv::Color::White();
    t.alignment = align;
    t.raycastTarget = false;
    return r.object();
}

SceneObject& MakeImage(sv::Transform& parent, const char* name, const char* sprite, sv::Color color, Vector2 anchor,
                       Vector2 pos, Vector2 size) {
    auto& r = Place(sv::CreateRect(name, parent, size), anchor, pos, size);
    auto& img = r.object().AddComponent<sv::Image>();
    img.sprite = sprite;
    img.color = color;
    return r.object();
}

// A full-screen panel, hidden, with a dimmed backdrop and a title as child 0 and a content
// frame as child 1.
SceneObject& MakePanel(sv::Transform& canvas, const char* name, const std::string& title) {
    auto& r = sv::CreateRect(name, canvas);
    r.Stretch();
    auto& bg = r.object().AddComponent<sv::Image>();
    bg.sprite = "panel";
    bg.color = {0, 0, 0, 0.6f};
    MakeText(r.object().transform(), "Title", title, 42, {0.5f, 1}, {0, -60}, {800, 80});
    auto& content = sv::CreateRect("Content", r.object().transform(), {700, 420});
    Place(content, {0.5f, 0.5f}, {0, 0}, {700, 420});
    r.object().SetActive(false);
    return r.object();
}

SceneObject& MakeButton(sv::Transform& parent, const char* name, const char* label, Vector2 anchor, Vector2 pos,
                        Vector2 size) {
    auto& o = MakeImage(parent, name, "button", {0.15f, 0.15f, 0.15f, 0.8f}, anchor, pos, size);
    o.AddComponent<sv::Button>();
    MakeText(o.transform(), "Label", label, 22, {0.5f, 0.5f}, {0, 0}, size);
    return o;
}

// ---- the parts of the scene -----------------------------------------------------------

struct Hud {
    Ref<SceneObject> canvas, clock, kills, crosshair, grenadeBtn, medkitBtn, fireBtn, staticJoy, staticPad,
        dynamicJoy, dynamicPad, mobController, aimAssist, autoShoot, health, ammo, floating;
    Ref<SceneObject> preComplete, preFailed, complete, failed, pause, tdmPause, settings, exitPanel, loading,
        levelUp, reward, selectGuns, tutorial, star2, star3, standardBanner, adaptiveBanner;
};

Hud BuildHud() {
    Hud h;
    auto& canvasObj = sv::CreateObject("HUD");
    canvasObj.SetLayer(5);
    auto& canvas = canvasObj.AddComponent<sv::Canvas>();
    canvas.scaleMode = sv::CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    h.canvas = &canvasObj;
    sv::Transform& c = canvasObj.transform();

    h.clock = &MakeText(c, "TimeCount", "00:00", 34, {0.5f, 1}, {0, -20}, {200, 50});
    h.kills = &MakeText(c, "EnemiesCount", "0/0", 30, {1, 1}, {-30, -20}, {200, 50}, sv::TextAlign::MiddleRight);
    h.health = &MakeText(c, "Health", "100", 30, {0, 0}, {30, 200}, {160, 50}, sv::TextAlign::MiddleLeft);
    h.ammo = &MakeText(c, "Ammo", "", 30, {1, 0}, {-30, 200}, {220, 50}, sv::TextAlign::MiddleRight);

    // Crosshair: four bars around the centre. It sits where the crossbow bolt looks for it:
    // "Canvas Manager", its first child, that child's second child (the first is the dot
    // crosshair of a raised scope, hidden).
    auto& manager = sv::CreateRect("Canvas Manager", c);
    manager.Stretch();
    auto& crosshairs = sv::CreateRect("Crosshairs", manager.object().transform());
    crosshairs.Stretch();
    auto& dot = MakeImage(crosshairs.object().transform(), "DotCrosshair", "dot", sv::Color::White(), {0.5f, 0.5f},
                          {0, 0}, {6, 6});
    dot.Get<sv::Image>()->raycastTarget = false;
    dot.SetActive(false);
    auto& cross = sv::CreateRect("Crosshair", crosshairs.object().transform(), {60, 60});
    Place(cross, {0.5f, 0.5f}, {0, 0}, {60, 60});
    auto& ch = cross.object().AddComponent<Crosshair>();
    const struct {
        const char* name;
        Vector2 pos, size;
    } bars[] = {{"Up", {0, 14}, {3, 14}}, {"Down", {0, -14}, {3, 14}}, {"Left", {-14, 0}, {14, 3}},
                {"Right", {14, 0}, {14, 3}}};
    for (auto& b : bars) {
        auto& piece = MakeImage(cross.object().transform(), b.name, "bar", sv::Color::White(), {0.5f, 0.5f}, b.pos,
                                b.size);
        piece.Get<sv::Image>()->raycastTarget = false;
        ch.pieces.emplace_back(&piece);
    }
    h.crosshair = &cross.object();

    // Touch controls under one root.
    auto& mob = sv::CreateRect("MobController", c);
    mob.Stretch();
    h.mobController = &mob.object();
    auto& joy = MakeImage(mob.object().transform(), "StaticJoystick", "ring", {1, 1, 1, 0.3f}, {0, 0}, {60, 60},
                          {220, 220});
    auto& knob = MakeImage(joy.transform(), "Knob", "knob", {1, 1, 1, 0.6f}, {0.5f, 0.5f}, {0, 0}, {90, 90});
    auto& tj = joy.AddComponent<sv::TouchJoystick>();
    tj.handleRect = knob.Get<sv::UiRect>();
    h.staticJoy = &joy;
    auto& djoy = MakeImage(mob.object().transform(), "DynamicJoystick", "ring", {1, 1, 1, 0.0f}, {0, 0}, {0, 0},
                           {560, 500});
    djoy.AddComponent<sv::TouchJoystick>().mode = sv::JoystickMode::Dynamic;
    djoy.SetActive(false);
    h.dynamicJoy = &djoy;
    auto& pad = MakeImage(mob.object().transform(), "StaticTrackPad", "pad", {1, 1, 1, 0.0f}, {1, 0}, {0, 0},
                          {640, 720});
    pad.AddComponent<sv::TouchPad>();
    h.staticPad = &pad;
    auto& dpad = MakeImage(mob.object().transform(), "DynamicTrackPad", "pad", {1, 1, 1, 0.0f}, {1, 0}, {0, 0},
                           {640, 720});
    dpad.AddComponent<sv::TouchPad>().mode = sv::TouchPadMode::Dynamic;
    dpad.SetActive(false);
    h.dynamicPad = &dpad;
    auto& fire = MakeImage(mob.object().transform(), "FireButton", "fire", {1, 0.3f, 0.3f, 0.6f}, {1, 0},
                           {-80, 80}, {150, 150});
    fire.AddComponent<sv::TouchButton>().buttonName = "Fire";
    h.fireBtn = &fire;
    // Grenade and medkit: child 0 the label, child 1 the count.
    auto itemButton = [&](const char* name, const char* label, Vector2 pos) -> SceneObject& {
        auto& b = MakeButton(mob.object().transform(), name, label, {1, 0}, pos, {110, 70});
        MakeText(b.transform(), "Count", "0", 20, {1, 1}, {-4, -4}, {40, 24}, sv::TextAlign::UpperRight);
        return b;
    };
    h.grenadeBtn = &itemButton("GrenadeBtn", "GREN", {-260, 60});
    h.medkitBtn = &itemButton("MedkitBtn", "MED", {-260, 150});
    h.mobController->SetActive(false);

    h.aimAssist = &MakeText(c, "AimAssistGamePlay", "AIM ASSIST", 16, {0, 1}, {20, -20}, {160, 24});
    h.aimAssist->SetActive(false);
    h.autoShoot = &MakeText(c, "AutoShootGamePlay", "AUTO FIRE", 16, {0, 1}, {20, -46}, {160, 24});
    h.autoShoot->SetActive(false);

    // Floating damage numbers and pickup texts: over the play, under every panel (the results
    // above all), since the panels come after it.
    auto& floating = sv::CreateRect("FloatingTexts", c);
    floating.Stretch();
    h.floating = &floating.object();

    // Panels.
    h.preComplete = &MakePanel(c, "PreLevelCompletePanel", "MISSION COMPLETE");
    h.preFailed = &MakePanel(c, "PreLevelFailedPanel", "MISSION FAILED");
    // The pre-failed title the endless game-over rewrites is child 1's child 0.
    MakeText(h.preFailed->transform().GetChild(1)->object().transform(), "Title", "MISSION FAILED", 40,
             {0.5f, 0.5f}, {0, 0}, {700, 60});
    h.complete = &MakePanel(c, "CompletePanel", "LEVEL COMPLETE");
    h.star2 = &MakeImage(h.complete->transform(), "Star2", "star", sv::Color::Yellow(), {0.5f, 1}, {0, -150},
                         {60, 60});
    h.star3 = &MakeImage(h.complete->transform(), "Star3", "star", sv::Color::Yellow(), {0.5f, 1}, {80, -150},
                         {60, 60});
    h.star2->SetActive(false);
    h.star3->SetActive(false);
    h.failed = &MakePanel(c, "FailedPanel", "LEVEL FAILED");
    // Child 1 carries the text the endless game-over rewrites; child 2 is the retry hint.
    h.failed->transform().GetChild(1)->object().AddComponent<sv::Text>().SetText("LEVEL FAILED");
    MakeText(h.failed->transform(), "Hint", "Try again", 24, {0.5f, 0}, {0, 60}, {400, 40});
    h.pause = &MakePanel(c, "PausePanel", "PAUSED");
    {
        // Objective layout of the pause panel's content: child 3 holds the objective text,
        // child 5 the achievements (children 0 and 4 are the endless-hidden pair).
        sv::Transform& content = h.pause->transform().GetChild(1)->object().transform();
        for (int i = 0; i < 6; ++i) sv::CreateRect("Row" + std::to_string(i), content, {700, 60});
        MakeText(content.GetChild(3)->object().transform(), "ObjectiveText", "", 20, {0, 1}, {0, 0}, {700, 60},
                 sv::TextAlign::UpperLeft);
        sv::Transform& row5 = content.GetChild(5)->object().transform();
        for (int i = 0; i < 5; ++i)
            MakeText(row5, ("Stat" + std::to_string(i)).c_str(), "", 20, {0, 1}, {0, -24.0f * i}, {700, 24},
                     sv::TextAlign::UpperLeft);
    }
    h.tdmPause = &MakePanel(c, "TDMPausePanel", "PAUSED");
    h.settings = &MakePanel(c, "SettingsPanel", "SETTINGS");
    h.exitPanel = &MakePanel(c, "ExitPanel", "LEAVE THE MATCH?");
    h.levelUp = &MakePanel(c, "LevelUpPanel", "LEVEL UP");
    h.reward = &MakePanel(c, "RewardPanel", "SUPPLY DROP");
    h.selectGuns = &MakePanel(c, "SelectGunsPanel", "WEAPONS");
    h.tutorial = &MakePanel(c, "TutorialPanel", "HOW TO PLAY");
    h.standardBanner = &MakeImage(c, "StandardBannerArea", "banner", {0, 0, 0, 0.3f}, {0.5f, 1}, {0, 0}, {468, 60});
    h.adaptiveBanner = &MakeImage(c, "AdaptiveBannerArea", "banner", {0, 0, 0, 0.3f}, {0.5f, 1}, {0, 0}, {1280, 90});
    h.standardBanner->SetActive(false);
    h.adaptiveBanner->SetActive(false);
    return h;
}

// The crosshair reads the weapon in hand through the inventory.
void LinkCrosshair(Hud& hud, PlayerInventory& inventory) {
    if (auto* ch = hud.crosshair ? hud.crosshair->Get<Crosshair>() : nullptr) ch->inventory = &inventory;
}

SceneObject& BuildPlayer(const GameData& data, WeaponSet& weapons) {
    auto& player = sv::CreateObject("Player");
    player.SetTag("Player");
    player.SetLayer(kLayerPlayer);
    auto& cc = player.AddComponent<sv::CharacterController>();
    cc.SetRadius(0.35f);
    cc.SetStepOffset(0.35f);
    auto& capsule = player.AddComponent<sv::CapsuleCollider>();
    capsule.SetRadius(0.35f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    capsule.SetTrigger(true);
    auto& holder = sv::CreateObject("MainCamera", &player.transform());
    holder.SetTag("MainCamera");
    holder.transform().SetLocalPosition({0, 1.65f, 0});
    auto& cam = holder.AddComponent<sv::Camera>();
    cam.fieldOfView = 60;
    cam.nearClipPlane = 0.05f;
    holder.AddComponent<LookAtScript>();
    auto& weaponCam = sv::CreateObject("WeaponCamera", &holder.transform());
    auto& wc = weaponCam.AddComponent<sv::Camera>();
    wc.depth = 1;
    wc.clearFlags = sv::CameraClear::Depth;
    wc.fieldOfView = 50;
    wc.nearClipPlane = 0.01f;
    weapons = BuildWeapons(data.weapons, weaponCam.transform());
    // The weapon in hand is drawn by its own camera on top of the world, never by the main one.
    std::function<void(sv::Transform&)> toWeaponLayer = [&](sv::Transform& t) {
        t.object().SetLayer(kLayerWeapon);
        for (sv::Transform* c : t.children()) toWeaponLayer(*c);
    };
    for (sv::Transform* w : weaponCam.transform().children()) toWeaponLayer(*w);
    cam.cullingMask = ~(1 << kLayerWeapon);
    wc.cullingMask = 1 << kLayerWeapon;

    auto& fps = player.AddComponent<sv::FirstPersonController>();
    fps.cameraHolder = &holder.transform();
    fps.readInput = [] {
        sv::FpsInput in;
        auto& input = sv::engine().System<sv::InputSystem>();
        in.move = {input.GetAxis("Horizontal"), input.GetAxis("Vertical")};
        in.look = {input.GetAxis("Mouse X"), input.GetAxis("Mouse Y")};
        in.jumpDown = input.GetButtonDown("Jump");
        in.runHeld = input.GetButton("Run");
        in.crouchDown = input.GetButtonDown("Crouch");
        return in;
    };
    fps.onCrouchToggled = [](bool crouching) {
        // The capsule that shots hit follows the stance.
        if (auto* gm = GameManager::instance.get())
            if (auto* p = gm->Player.get())
                if (auto* c = p->object().Get<sv::CapsuleCollider>()) c->SetEnabled(crouching);
    };
    fps.onPeekChanged = [](bool left, bool right) {
        if (auto* gm = GameManager::instance.get()) {
            gm->shouldPeekLeft = gm->peekLeftBtnDown = left;
            gm->shouldPeekRight = gm->peekRightBtnDown = right;
        }
    };

    auto& kill = player.AddComponent<sv::KillCamera>();
    kill.offWhilePlaying = {sv::Ref<sv::Component>(&wc)};
    kill.playerModel = sv::Prefab{"PlayerBody", {}, sv::math::kIdentity, {1, 1, 1}, [](SceneObject& body) {
                                      auto mat = std::make_shared<sv::Material>("PlayerBody");
                                      mat->color = {0.3f, 0.35f, 0.45f, 1};
                                      body.transform().SetLocalScale({0.5f, 0.9f, 0.5f});
                                      body.AddComponent<sv::MeshInstance>("Capsule", mat);
                                  }};
    auto& health = player.AddComponent<PlayerHealth>();
    health.killCamera = &kill;
    health.fallDamages = {{3.0f, 6.0f, 15}, {6.0f, 10.0f, 35}, {10.0f, 1000.0f, 100}};
    health.regenerationSettings = {1.0f, 1, 5.0f};
    player.AddComponent<PlayerInventory>().fpsCamera = &weaponCam.transform();
    player.SetActive(false);  // the match manager shows the player once it is placed
    return player;
}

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
    RegisterGameLayers();
    InstallGameInput(engine.System<sv::InputSystem>());
    DataPersistance::Ensure();
    // The input facade reads the named axes and buttons through the scene's one controller.
    sv::CreateObject("InputController").AddComponent<StandaloneController>();
    const Environment& env = data.environments.Get(environment);
    auto& arena = BuildArena(env);

    // Spawn-point groups. The player spawns carry the chapter's levels; in endless they are
    // the difficulty tiers.
    const bool endless = MainMenuManager::otherModNum == 2;
    // The levels are those of the chosen level's chapter, even when it is played in another arena.
    const int chapter =
        match::ChapterOfLevel(sv::Preferences().GetInt(menus::prefkey::LastPlayedLevel), environment);
    auto& playerSpawns = sv::CreateObject("PlayerSpawnPositions");
    for (size_t i = 0; i < env.playerSpawns.size(); ++i) {
        auto& s = sv::CreateObject("Level" + std::to_string(i + 1), &playerSpawns.transform());
        s.transform().SetPosition(env.playerSpawns[i].position);
        s.transform().SetRotation(sv::math::Euler(0, env.playerSpawns[i].yaw, 0));
        auto& stats = s.AddComponent<LevelStats>();
        const size_t n = i % LevelTable::kLevelsPerChapter;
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

    WeaponSet weapons;
    auto& player = BuildPlayer(data, weapons);
    Hud hud = BuildHud();

    // The match manager, with its sound sources: effects on itself, warnings on its first child.
    auto& managerObj = sv::CreateObject("GameManager");
    auto& as = managerObj.AddComponent<sv::AudioSource>();
    as.playOnAwake = false;
    auto& warnings = Source(managerObj, "Warnings");
    auto& gm = managerObj.AddComponent<GameManager>();
    managerObj.AddComponent<MultiplayerMode>();
    gm.AS = &as;
    gm.ASWarnings = &warnings;
    gm.PlayerPainAS = &Source(managerObj, "PlayerPain");
    gm.UIsoundAS = &Source(managerObj, "UISound");
    gm.MusicAS = &Source(managerObj, "Music", GameClip("music_battle"), true);
    gm.TDMAs = &Source(managerObj, "TDMMusic", GameClip("music_tdm"), true);

    gm.Player = &player.transform();
    gm.playerSpawnPositions = &playerSpawns.transform();
    gm.enemySpawnPoints = &enemySpawns.transform();
    gm.AirDropSpawnPositions = &drops.transform();
    gm.EnvParent = &arena;
    gm.Enemies = EnemyPrefabs();
    GiveWeaponsToMatch(weapons, gm);
    gm.timeCountText = hud.clock;
    gm.enemiesCountText = hud.kills;
    gm.crossHair = hud.crosshair;
    gm.GrenadeBtn = hud.grenadeBtn;
    gm.MedkitBtn = hud.medkitBtn;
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

    // The in-match loadout panel equips through the manager's weapon change.
    auto& gunSelection = hud.canvas->AddComponent<GunSelection>();
    gunSelection.selectGun = [](int n) {
        if (auto* m = GameManager::instance.get()) m->SelectGun(n);
    };
    // Floating damage numbers and pickup texts over the HUD, blood where shots land.
    auto& floating = sv::CreateObject("FloatingPoints").AddComponent<FloatingPoints>();
    floating.parent = hud.floating;
    floating.EnemyBloodFx = sv::Prefab{"Blood", {}, sv::math::kIdentity, {0.15f, 0.15f, 0.15f},
                                       [](SceneObject& o) {
                                           auto mat = std::make_shared<sv::Material>("Blood");
                                           mat->color = {0.5f, 0.02f, 0.02f, 1};
                                           o.AddComponent<sv::MeshInstance>("Sphere", mat);
                                           sv::Destroy(o, 1.0f);
                                       }};
    floating.FloatingPointPrefab = sv::Prefab{"Points", {}, sv::math::kIdentity, {1, 1, 1}, [](SceneObject& o) {
                                                  auto& r = sv::EnsureRect(o);
                                                  r.SetSize({160, 40});
                                                  auto& t = o.AddComponent<sv::Text>();
                                                  t.fontSize = 26;
                                                  t.color = sv::Color::White();
                                                  t.alignment = sv::TextAlign::MiddleCenter;
                                                  t.raycastTarget = false;
                                                  o.AddComponent<FloatAway>();
                                              }};
    if (auto* inv = player.Get<PlayerInventory>()) {
        LinkCrosshair(hud, *inv);
        // Number keys choose the loadout's slots, X drops the weapon in hand, F picks one up.
        FillInventoryFromLoadout(*inv, weapons, sv::Preferences());
        auto& prompt = MakeText(hud.canvas->transform(), "PickupPrompt", "", 24, {0.5f, 0}, {0, 260}, {600, 40});
        prompt.SetActive(false);
        if (auto* fps = player.Get<sv::FirstPersonController>())
            AttachWeaponPickup(*fps, *inv, &prompt, prompt.Get<sv::Text>());
    }
    auto& hudManager = hud.canvas->AddComponent<HUDManager>();
    hudManager.bulletCount = hud.ammo;
    hudManager.healthCount = hud.health;
    hudManager.player = &player.transform();
    gm.hudManager = hud.canvas;
    BuildLeavingControls(hud.canvas->transform(), gm, data);
}

}  // namespace content
