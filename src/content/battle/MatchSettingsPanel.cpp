// The in-match settings: aim assist, auto fire, fixed or floating controls, look sensitivity and
// the two volumes. Nothing is saved until "Save"; the sliders preview the volumes at once.
#include "content/battle/BattleUi.hpp"
#include "content/battle/MatchPanels.hpp"
#include "match/GameManager.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::battle {
namespace {

using sv::Vector2;

// A tick box: the button carries the command, its "Tick" child shows the state.
sv::SceneObject& TickBox(sv::Transform& parent, const char* name, const char* command, Vector2 pos) {
    // The picture is the part that is pressed; the Button added to it gives it something to send
    // the command from.
    auto& box = MakeImage(parent, name, "frame", {1, 1, 1, 0.85f}, {0, 1}, pos, {44, 44});
    box.AddComponent<sv::Button>();
    SendsCommand(box, command);
    auto& tick =
        MakeImage(box.transform(), "Tick", "tick", {0.35f, 1.0f, 0.45f, 1}, {0.5f, 0.5f}, {0, 0}, {34, 34});
    // The tick lies over the middle of the box, so it must let presses through or it would block
    // the button under it.
    tick.Get<sv::Image>()->catchesPointer = false;
    // The caller gets the tick, not the box, because showing and hiding the tick is how the
    // manager displays the setting.
    return tick;
}

void Label(sv::Transform& parent, const char* name, const char* text, Vector2 pos) {
    MakeText(parent, name, text, 22, {0, 1}, pos, {260, 40}, sv::TextAlign::MiddleLeft);
}

}  // namespace

// Lays out the switches, the sliders and the bottom buttons, and hands the ticks and sliders to
// the manager. Does nothing when the panel isn't set. The bare panel must already have a second
// child carrying a UiRect, since that child becomes the card everything except the bottom buttons
// goes on.
void FurnishMatchSettingsPanel(GameManager& gm) {
    sv::SceneObject* panel = gm.settingsPanel.get();
    if (!panel) return;
    if (auto* bg = panel->Get<sv::Image>()) bg->color = {0.02f, 0.03f, 0.05f, 0.9f};
    sv::Transform& content = panel->transform().GetChild(1)->object().transform();
    Place(*content.object().Get<sv::UiRect>(), {0.5f, 0.5f}, {0, 15}, {820, 420});
    auto& card = content.object().AddComponent<sv::Image>();
    card.sprite = "panel";
    card.color = {1, 1, 1, 0.07f};
    card.catchesPointer = false;

    // Left column: the switches; right column: the sliders.
    Label(content, "AimAssistLabel", "AIM ASSIST", {40, -50});
    gm.aimAssistTick = &TickBox(content, "AimAssistToggle", "AimAssist", {300, -48});
    Label(content, "AutoShootLabel", "AUTO FIRE", {40, -115});
    gm.autoShootTick = &TickBox(content, "AutoShootToggle", "AutoShoot", {300, -113});
    Label(content, "ControlsLabel", "CONTROLS", {40, -180});
    // One button flips between the fixed and the floating stick; each has its own tick.
    auto& controls = MakeImage(content, "ControlsToggle", "button", {0.15f, 0.15f, 0.18f, 0.9f}, {0, 1},
                               {40, -228}, {400, 56});
    controls.AddComponent<sv::Button>();
    SendsCommand(controls, "StaticJoystick");
    MakeText(controls.transform(), "Fixed", "FIXED", 20, {0, 0.5f}, {60, 0}, {110, 40},
             sv::TextAlign::MiddleLeft);
    MakeText(controls.transform(), "Floating", "FLOATING", 20, {0, 0.5f}, {238, 0}, {140, 40},
             sv::TextAlign::MiddleLeft);
    // Both ticks belong to the one button and let presses through to it. Each sits 38 units left
    // of its word: 22 against 60 for FIXED, 200 against 238 for FLOATING.
    auto tick = [&](const char* name, Vector2 pos) -> sv::SceneObject& {
        auto& t =
            MakeImage(controls.transform(), name, "tick", {0.35f, 1.0f, 0.45f, 1}, {0, 0.5f}, pos, {30, 30});
        t.Get<sv::Image>()->catchesPointer = false;
        return t;
    };
    gm.staticJoyStickTick = &tick("StaticTick", {22, 0});
    gm.dynamicJoyStickTick = &tick("DynamicTick", {200, 0});
    // Starts with only the fixed stick ticked, so the two ticks never show together before the
    // manager sets them.
    gm.dynamicJoyStickTick->SetActive(false);

    // `y` is the middle of a caption and bar pair: the caption goes 20 above it and the bar 24
    // below. For SENSITIVITY, y = -60 gives -40 and -84; the next pair at -150 gives -130 and
    // -174.
    auto slider = [&](const char* name, const char* label, float y) -> sv::Slider& {
        MakeText(content, (std::string(name) + "Label").c_str(), label, 22, {1, 1}, {-40, y + 20}, {300, 34},
                 sv::TextAlign::MiddleLeft);
        return MakeSlider(content, name, {1, 1}, {-40, y - 24}, {300, 18});
    };
    auto& sens = slider("SensitivitySlider", "SENSITIVITY", -60);
    // The range is set before the value so that 1.0 is placed within 0.1 to 5. This slider has no
    // change listener, unlike the two volumes, so moving it previews nothing.
    sens.SetMinValue(0.1f);
    sens.SetMaxValue(5.0f);
    sens.SetValueWithoutNotify(1.0f);
    gm.senstivitySlider = &sens;
    auto& music = slider("MusicSlider", "MUSIC", -150);
    music.SetValueWithoutNotify(0.6f);
    // The value passed in is ignored and the manager is looked up at each change, so nothing is
    // captured that could go stale. With no manager the change has no effect.
    music.onValueChanged.AddPersistentListener([](float) {
        if (auto* m = GameManager::instance.get()) m->onMusicSliderValueChange();
    });
    gm.MusicSlider = &music;
    auto& sound = slider("SoundSlider", "SOUND", -240);
    sound.SetValueWithoutNotify(1.0f);
    sound.onValueChanged.AddPersistentListener([](float) {
        if (auto* m = GameManager::instance.get()) m->onSoundValueChange();
    });
    // The manager needs both volume sliders stored, because its handlers are called without the
    // new value.
    gm.SoundSlider = &sound;

    struct ButtonLine {
        const char* command;
        const char* label;
    } buttons[] = {{"Default", "DEFAULT"}, {"Cancel", "CANCEL"}, {"Save", "SAVE"}};
    // The buttons land at x = -250, 0 and 250. At 220 wide that leaves 30 between neighbours. They
    // are children of the panel, not of the card, and each uses its command as its object name.
    float x = -250;
    for (const ButtonLine& b : buttons) {
        auto& button = MakeButton(panel->transform(), b.command, b.label, {0.5f, 0}, {x, 80}, {220, 64});
        SendsCommand(button, b.command);
        x += 250;
    }
}

}  // namespace content::battle
