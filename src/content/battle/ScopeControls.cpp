/*
 * Builds the scope view and its touch controls, then ties them to the match manager and to the
 * sniper weapons. The overlay goes on a separate canvas, while the sliders and buttons go under
 * the touch controls. The match manager receives references to all of them, and a last pass over
 * the weapons connects each marked sniper to its slider, so the weapons must have been built
 * before this runs. The overlay, both sliders and the cancel button start hidden, while the sights
 * button starts visible.
 */
#include "content/battle/ScopeControls.hpp"

#include "content/battle/BattleUi.hpp"
#include "match/GameManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiRect.hpp"
#include "weapons/WeaponAnimationSystem.hpp"
#include "weapons/WeaponAttackSystem.hpp"

namespace content::battle {
namespace {

using sv::SceneObject;
using sv::Vector2;

// Stops a picture from taking touches, so that a press on it can reach the control it decorates or
// covers. An object without an image is left as it is.
void Passive(SceneObject& o) {
    if (auto* img = o.Get<sv::Image>()) img->catchesPointer = false;
}

// The view through the scope: a round window in black, with thin cross hairs.
SceneObject& BuildOverlay(sv::Transform& parent) {
    auto& overlay = sv::CreateRect("ScopeOverlay", parent);
    overlay.Stretch();
    const sv::Color black{0, 0, 0, 1};
    auto& lens =
        MakeImage(overlay.object().transform(), "Lens", "scope", black, {0.5f, 0.5f}, {0, 0}, {720, 720});
    Passive(lens);
    // The lens is 720 wide, so its edge is 360 from the centre. A bar 2000 wide reaches 1000 to
    // each side of its own middle, and 360 + 1000 gives the 1360 offset. A change to the lens size
    // must be carried into that number.
    for (float side : {-1.0f, 1.0f}) {
        auto& bar = MakeImage(overlay.object().transform(), side < 0 ? "LeftBlack" : "RightBlack", "white",
                              black, {side < 0 ? 0.0f : 1.0f, 0.5f}, {0, 0}, {2000, 2000});
        // From the lens's edge outward.
        bar.Get<sv::UiRect>()->PinTo({0.5f, 0.5f}, {side * 1360.0f, 0}, {2000, 2000});
        Passive(bar);
    }
    const sv::Color line{0, 0, 0, 0.85f};
    Passive(MakeImage(overlay.object().transform(), "HairH", "white", line, {0.5f, 0.5f}, {0, 0}, {700, 2}));
    Passive(MakeImage(overlay.object().transform(), "HairV", "white", line, {0.5f, 0.5f}, {0, 0}, {2, 700}));
    overlay.object().SetActive(false);
    return overlay.object();
}

// Builds a vertical slider from a track, a fill and a handle, and leaves it hidden with no
// listener attached; the caller connects it to a weapon. The fill ignores touches, while the track
// and the handle keep taking them.
sv::Slider& ZoomSlider(sv::Transform& parent, const char* name, Vector2 pos) {
    auto& track = MakeImage(parent, name, "track", {0, 0, 0, 0.5f}, {1, 0.5f}, pos, {40, 300});
    auto& fillArea = sv::CreateRect("FillArea", track.transform());
    fillArea.Stretch();
    auto& fill = MakeImage(fillArea.object().transform(), "Fill", "fill", {1, 1, 1, 0.6f}, {0.5f, 0.5f},
                           {0, 0}, {40, 300});
    fill.Get<sv::UiRect>()->Stretch();
    Passive(fill);
    auto& handleArea = sv::CreateRect("HandleArea", track.transform());
    handleArea.Stretch();
    auto& handle = MakeImage(handleArea.object().transform(), "Handle", "knob", sv::Color::White(),
                             {0.5f, 0.5f}, {0, 0}, {48, 48});
    auto& slider = track.AddComponent<sv::Slider>();
    slider.direction = sv::SliderDirection::TopToBottom;  // down zooms in
    slider.fillRect = fill.Get<sv::UiRect>();
    slider.handleRect = handle.Get<sv::UiRect>();
    // The slider's value is the scoped field of view: 8 degrees (strongest) to 40.
    slider.SetMinValue(8);
    slider.SetMaxValue(40);
    // Set after the range, so that 20 is measured against 8 to 40 and not against the slider's
    // starting limits.
    slider.SetValueWithoutNotify(20);
    track.SetActive(false);
    return slider;
}

}  // namespace

void BuildScopeControls(Hud& hud, GameManager& gm, const WeaponSet& weapons) {
    sv::Transform& canvas = hud.canvas->transform();
    sv::Transform* manager = canvas.Find("Canvas Manager");
    // The overlay has a canvas of its own drawn before the HUD's, so every part of the HUD
    // (health, ammunition, clock, controls, the dot) stays on top of the black.
    auto& scopeCanvas = sv::CreateObject("ScopeCanvas");
    scopeCanvas.SetLayer(hud.canvas->layer());
    auto& sc = scopeCanvas.AddComponent<sv::Canvas>();
    // Copying the HUD's scaling keeps the lens and bars in the same units as the controls drawn
    // over them. The sorting order is taken from the HUD too, so the overlay stays one step below
    // it if that number changes.
    if (const auto* hc = hud.canvas->Get<sv::Canvas>()) {
        sc.scaleMode = hc->scaleMode;
        sc.referenceResolution = hc->referenceResolution;
        sc.matchWidthOrHeight = hc->matchWidthOrHeight;
        sc.sortingOrder = hc->sortingOrder - 1;
    }
    SceneObject& overlay = BuildOverlay(scopeCanvas.transform());
    sv::Transform* dot = manager ? manager->Find("Crosshairs/DotCrosshair") : nullptr;
    // Under the touch controls' root, so they hide with it.
    sv::Transform& controls = hud.mobController ? hud.mobController->transform() : canvas;
    // Both sliders have the same place on the screen, so they are meant to be shown one at a time.
    sv::Slider& awm = ZoomSlider(controls, "AwmScopeSlider", {-200, 40});
    sv::Slider& srs = ZoomSlider(controls, "SniperrSlider", {-200, 40});
    auto& cancel = MakeButton(controls, "CancelScopeBtn", "X", {1, 0}, {-80, 260}, {90, 90});
    cancel.SetActive(false);
    // The sights: a touch button like the fire button, labelled.
    // Above the crouch button, clear of the weapons and item buttons.
    auto& zoom = MakeImage(controls, "ZoomBtn", "ring", {1, 1, 1, 0.6f}, {1, 0}, {-80, 345}, {100, 100});
    zoom.AddComponent<sv::TouchButton>().buttonName = "Sight";
    MakeText(zoom.transform(), "Label", "AIM", 22, {0.5f, 0.5f}, {0, 0}, {100, 40});
    gm.AwmScopeSlider = &awm;
    gm.SniperrSlider = &srs;
    gm.CancelScopeBtn = &cancel;
    gm.zoomBtn = &zoom;
    gm.scopePanels = {sv::Ref<SceneObject>(&overlay)};
    for (const auto& ref : weapons.objects) {
        SceneObject* w = ref.get();
        if (!w) continue;
        auto* attack = w->Get<WeaponAttackSystem>();
        auto* anim = w->Get<WeaponAnimationSystem>();
        // The two markers lead to different wiring: this kind takes its zoom and its cancel
        // through the attack component, the other takes its zoom through the animation component.
        // The methods are given as strings, so renaming one in the weapon's class means changing
        // the string here as well.
        if (weapons::HasMarker(*w, weapons::marker::Sniper) && attack && anim) {
            if (dot) attack->dot_c_hair = &dot->object();
            anim->otherParts = &overlay;
            if (auto* b = cancel.Get<sv::Button>()) b->onClick.AddPersistentCall(*attack, "CancelScope");
            awm.onValueChanged.AddPersistentCall(*attack, "ChangeSniperScopeVal");
        } else if (weapons::HasMarker(*w, weapons::marker::snniper) && anim) {
            // Copies the attack component's camera as it stands now, so that camera must already
            // be set. A weapon without an attack component gets an empty reference.
            anim->zoomCam = attack ? attack->weaponCam : sv::Ref<sv::Camera>();
            srs.onValueChanged.AddPersistentCall(*anim, "ChangeSniperScopeZoom");
        }
    }
}

}  // namespace content::battle
