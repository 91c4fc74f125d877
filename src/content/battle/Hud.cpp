#include "content/battle/Hud.hpp"


#include "content/battle/BattleUi.hpp"
#include "content/battle/DeviceControls.hpp"
#include "match/GamePlayTutorial.hpp"
#include "match/Crosshair.hpp"
#include "menus/DisplayOptions.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "player/PlayerInventory.hpp"

namespace content::battle {
namespace {

using sv::SceneObject;
using sv::Vector2;

void BuildCrosshair(Hud& h, sv::Transform& c) {
    // Crosshair: four bars around the centre. It sits where the crossbow bolt looks for it:
    // "Canvas Manager", its first child, that child's second child (the first is the dot
    // crosshair of a raised scope, hidden).
    auto& manager = sv::CreateRect("Canvas Manager", c);
    manager.Stretch();
    auto& crosshairs = sv::CreateRect("Crosshairs", manager.object().transform());
    crosshairs.Stretch();
    auto& dot = MakeImage(crosshairs.object().transform(), "DotCrosshair", "dot", sv::Color::White(),
                          {0.5f, 0.5f}, {0, 0}, {6, 6});
    dot.Get<sv::Image>()->catchesPointer = false;
    dot.SetActive(false);
    auto& cross = sv::CreateRect("Crosshair", crosshairs.object().transform(), {60, 60});
    Place(cross, {0.5f, 0.5f}, {0, 0}, {60, 60});
    auto& ch = cross.object().AddComponent<Crosshair>();
    // The player's palette: the colour-blind one tells "on target" from "at rest" by lightness.
    const menus::Palette& colors = menus::CurrentPalette();
    ch.greenColor = colors.crosshair;
    ch.redColor = colors.onTarget;
    const struct {
        const char* name;
        Vector2 pos, size;
    } bars[] = {{"Up", {0, 14}, {3, 14}},
                {"Down", {0, -14}, {3, 14}},
                {"Left", {-14, 0}, {14, 3}},
                {"Right", {14, 0}, {14, 3}}};
    for (auto& b : bars) {
        auto& piece = MakeImage(cross.object().transform(), b.name, "bar", colors.crosshair, {0.5f, 0.5f},
                                b.pos, b.size);
        piece.Get<sv::Image>()->catchesPointer = false;
        ch.pieces.emplace_back(&piece);
    }
    // The hit marker: a diagonal cross over the bars, shown for a moment on a hit.
    auto& marker = MakeImage(cross.object().transform(), "HitMarker", "close", sv::Color::White(), {0.5f, 0.5f},
                             {0, 0}, {30, 30});
    marker.Get<sv::Image>()->catchesPointer = false;
    marker.SetActive(false);
    ch.hitMarker = &marker;
    // How far out the bars stand in each state of the weapon, and how fast they get there.
    ch.crosshairParam = {{"Idle", 1.0f, 40},  {"Fire", 1.9f, 220},       {"Single", 1.6f, 220},
                         {"Reload", 2.4f, 120}, {"Take In", 2.0f, 160}, {"Empty Fire", 1.0f, 60}};
    ch.parent = &cross.object().transform();
    h.crosshair = &cross.object();
}

// Top left: pause, health, and the two in-game switches. Right, over the weapons button: the
// weapon in hand and its ammunition. All clear of the sticks and the buttons.
void BuildReadouts(Hud& h, sv::Transform& c) {
    auto& pause = MakeImage(c, "Pause", "pause", {1, 1, 1, 0.85f}, {0, 1}, {20, -20}, {60, 60});
    pause.AddComponent<sv::Button>();
    h.pauseBtn = &pause;
    auto& track = MakeImage(c, "HealthTrack", "track", {0, 0, 0, 0.45f}, {0, 1}, {130, -28}, {210, 22});
    track.Get<sv::Image>()->catchesPointer = false;
    auto& bar = MakeImage(track.transform(), "HealthBar", "fill", {0.3f, 0.9f, 0.35f, 1}, {0.5f, 0.5f}, {0, 0},
                          {206, 18});
    auto& img = *bar.Get<sv::Image>();
    img.type = sv::ImageMode::Filled;
    img.fillMethod = sv::FillShape::Horizontal;
    img.catchesPointer = false;
    h.healthBar = &bar;
    auto& cross = MakeImage(c, "HealthIcon", "health", {0.95f, 0.3f, 0.3f, 1}, {0, 1}, {100, -28}, {22, 22});
    cross.Get<sv::Image>()->catchesPointer = false;
    h.health = &MakeText(c, "Health", "100%", 24, {0, 1}, {350, -24}, {90, 30}, sv::TextAlign::MiddleLeft);
    // The in-game switches: the button carries the command, its lamp shows the setting.
    auto toggle = [&](const char* name, const char* label, const char* lamp, sv::Vector2 pos,
                      sv::Ref<sv::SceneObject>& button, sv::Ref<sv::SceneObject>& indicator) {
        auto& b = MakeImage(c, name, "button", {0.1f, 0.1f, 0.12f, 0.6f}, {0, 1}, pos, {120, 32});
        b.AddComponent<sv::Button>();
        MakeText(b.transform(), "Label", label, 15, {0, 0.5f}, {14, 0}, {80, 28}, sv::TextAlign::MiddleLeft);
        auto& l = MakeImage(b.transform(), lamp, "dot", {0.35f, 1.0f, 0.45f, 1}, {1, 0.5f}, {-14, 0}, {12, 12});
        l.Get<sv::Image>()->catchesPointer = false;
        l.SetActive(false);
        button = &b;
        indicator = &l;
    };
    toggle("AimAssistGamePlayBtn", "AIM", "AimAssistGamePlay", {100, -62}, h.aimAssistBtn, h.aimAssist);
    toggle("AutoShootGamePlayBtn", "AUTO", "AutoShootGamePlay", {230, -62}, h.autoShootBtn, h.autoShoot);

    // Left of the sights button and above the weapons button, so no control covers them.
    h.weaponName =
        &MakeText(c, "WeaponName", "", 22, {1, 0}, {-200, 410}, {300, 30}, sv::TextAlign::MiddleRight);
    h.ammo = &MakeText(c, "Ammo", "", 38, {1, 0}, {-280, 360}, {150, 48}, sv::TextAlign::MiddleRight);
    h.ammo->Get<sv::Text>()->fontStyle = sv::FontStyle::Bold;
    h.clip = &MakeText(c, "Clip", "", 24, {1, 0}, {-200, 364}, {80, 36}, sv::TextAlign::MiddleLeft);
    h.clip->Get<sv::Text>()->color = {1, 1, 1, 0.7f};
}

void BuildTouchControls(Hud& h, sv::Transform& c) {
    // Touch controls under one root.
    auto& mob = sv::CreateRect("MobController", c);
    mob.Stretch();
    h.mobController = &mob.object();
    auto& joy = MakeImage(mob.object().transform(), "StaticJoystick", "ring", {1, 1, 1, 0.3f}, {0, 0},
                          {60, 60}, {220, 220});
    auto& knob = MakeImage(joy.transform(), "Knob", "knob", {1, 1, 1, 0.6f}, {0.5f, 0.5f}, {0, 0}, {90, 90});
    auto& tj = joy.AddComponent<sv::TouchJoystick>();
    tj.handleRect = knob.Get<sv::UiRect>();
    h.staticJoy = &joy;
    auto& djoy = MakeImage(mob.object().transform(), "DynamicJoystick", "ring", {1, 1, 1, 0.0f}, {0, 0},
                           {0, 0}, {560, 500});
    djoy.AddComponent<sv::TouchJoystick>().mode = sv::JoystickMode::Dynamic;
    djoy.SetActive(false);
    h.dynamicJoy = &djoy;
    auto& pad = MakeImage(mob.object().transform(), "StaticTrackPad", "pad", {1, 1, 1, 0.0f}, {1, 0}, {0, 0},
                          {640, 720});
    pad.AddComponent<sv::TouchPad>();
    h.staticPad = &pad;
    auto& dpad = MakeImage(mob.object().transform(), "DynamicTrackPad", "pad", {1, 1, 1, 0.0f}, {1, 0},
                           {0, 0}, {640, 720});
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
    h.selectGun = &MakeButton(mob.object().transform(), "SelectGun", "WEAPONS", {1, 0}, {-260, 245}, {110, 70});
    if (auto* t = h.selectGun->transform().GetChild(0)->object().Get<sv::Text>()) t->fontSize = 17;
    // Crouch: a ring standing, a filled disc crouched.
    auto& crouch = MakeImage(mob.object().transform(), "CrouchBtn", "crouch_ring", {1, 1, 1, 0.7f}, {1, 0},
                             {-80, 220}, {84, 84});
    crouch.AddComponent<sv::Button>();
    MakeText(crouch.transform(), "Label", "CROUCH", 14, {0.5f, 0.5f}, {0, 0}, {84, 30});
    h.crouch = &crouch;
    // The peek arrows, one at each edge, half way up.
    auto arrow = [&](const char* name, const char* sprite, sv::Vector2 anchor, sv::Vector2 pos) -> SceneObject& {
        auto& a = MakeImage(mob.object().transform(), name, sprite, {1, 1, 1, 0.55f}, anchor, pos, {72, 72});
        a.AddComponent<sv::Button>().transition = sv::Transition::None;
        return a;
    };
    h.peekLeft = &arrow("PeekLeft", "left", {0, 0.5f}, {40, 160});
    h.peekRight = &arrow("PeekRight", "right", {1, 0.5f}, {-40, 160});
    h.mobController->SetActive(false);
}

}  // namespace

Hud BuildHud() {
    Hud h;
    auto& canvasObj = sv::CreateObject("HUD");
    canvasObj.SetLayer(5);
    auto& canvas = canvasObj.AddComponent<sv::Canvas>();
    canvas.scaleMode = sv::CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    menus::ApplyInterfaceScale(canvas);
    h.canvas = &canvasObj;
    sv::Transform& c = canvasObj.transform();

    // Under the banner strip at the top.
    h.clock = &MakeText(c, "TimeCount", "00:00", 34, {0.5f, 1}, {0, -64}, {200, 46});
    h.kills =
        &MakeText(c, "EnemiesCount", "0/0", 30, {1, 1}, {-30, -24}, {200, 46}, sv::TextAlign::MiddleRight);
    BuildReadouts(h, c);

    BuildCrosshair(h, c);
    BuildTouchControls(h, c);
    // Lower left, over the weapon bar, where the stick is on a touch screen.
    h.keyLegend = &MakeText(c, "KeyLegend", "", 15, {0, 0}, {24, 112}, {640, 90}, sv::TextAlign::LowerLeft);
    if (auto* t = h.keyLegend->Get<sv::Text>()) {
        t->color = {1, 1, 1, 0.75f};
        t->catchesPointer = false;
    }
    h.keyLegend->SetActive(false);
    auto& device = canvasObj.AddComponent<DeviceControls>();
    device.touchControls = h.mobController;
    device.keyLegend = h.keyLegend;

    // Floating damage numbers and pickup texts: over the play, under every panel (the results
    // above all), since the panels come after it.
    auto& floating = sv::CreateRect("FloatingTexts", c);
    floating.Stretch();
    h.floating = &floating.object();

    BuildHudPanels(h, c);
    // The first-run guide's pointers at the stick, the weapons button and the item buttons
    // fade with the touch controls they point at.
    if (auto* guide = h.tutorial ? h.tutorial->Get<GamePlayTutorial>() : nullptr)
        for (size_t i : {size_t(0), size_t(2), size_t(3), size_t(4)})
            if (i < guide->Arrows.size()) device.touchHints.push_back(guide->Arrows[i]);
    return h;
}

void LinkCrosshair(Hud& hud, PlayerInventory& inventory) {
    if (auto* ch = hud.crosshair ? hud.crosshair->Get<Crosshair>() : nullptr) ch->inventory = &inventory;
}

}  // namespace content::battle
