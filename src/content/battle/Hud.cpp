#include "content/battle/Hud.hpp"

#include "content/battle/BattleUi.hpp"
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
    h.crosshair = &cross.object();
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

    h.clock = &MakeText(c, "TimeCount", "00:00", 34, {0.5f, 1}, {0, -20}, {200, 50});
    h.kills =
        &MakeText(c, "EnemiesCount", "0/0", 30, {1, 1}, {-30, -20}, {200, 50}, sv::TextAlign::MiddleRight);
    h.health = &MakeText(c, "Health", "100", 30, {0, 0}, {30, 200}, {160, 50}, sv::TextAlign::MiddleLeft);
    h.ammo = &MakeText(c, "Ammo", "", 30, {1, 0}, {-30, 200}, {220, 50}, sv::TextAlign::MiddleRight);

    BuildCrosshair(h, c);
    BuildTouchControls(h, c);

    h.aimAssist = &MakeText(c, "AimAssistGamePlay", "AIM ASSIST", 16, {0, 1}, {20, -20}, {160, 24});
    h.aimAssist->SetActive(false);
    h.autoShoot = &MakeText(c, "AutoShootGamePlay", "AUTO FIRE", 16, {0, 1}, {20, -46}, {160, 24});
    h.autoShoot->SetActive(false);

    // Floating damage numbers and pickup texts: over the play, under every panel (the results
    // above all), since the panels come after it.
    auto& floating = sv::CreateRect("FloatingTexts", c);
    floating.Stretch();
    h.floating = &floating.object();

    BuildHudPanels(h, c);
    return h;
}

void LinkCrosshair(Hud& hud, PlayerInventory& inventory) {
    if (auto* ch = hud.crosshair ? hud.crosshair->Get<Crosshair>() : nullptr) ch->inventory = &inventory;
}

}  // namespace content::battle
