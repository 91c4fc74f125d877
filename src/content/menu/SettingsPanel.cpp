// The settings panel: controls on the left (aim assist, the movement stick, look
// sensitivity), sound and display on the right (music, effects, the colour-blind palette with a
// preview of its colours, the interface scale), and default / cancel / save below.
#include "content/menu/MenuPanels.hpp"
#include "menus/DisplayOptions.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/SettingsValues.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiRect.hpp"
#include "services/AdsManager.hpp"

namespace content::menu {

namespace {

constexpr float kLeft = -300, kRight = 300;
// Centre lines of the rows, from the top of the content.
constexpr float kRows[] = {-60, -130, -200, -270, -340};
// Controls start where the sliders do: ticks sit with their left edge there.
constexpr float kControlX = -44;

// The top edge of a box of height h centred on a row (boxes are pinned by their top edge).
float Top(float row, float h) {
    return row + h * 0.5f;
}

void RowLabel(sv::Transform& t, const std::string& name, const std::string& text, float column, float y) {
    Label(t, name, text, 22, {0.5f, 1}, {column - 150, Top(y, 40)}, {260, 40}, sv::TextAlign::MiddleLeft);
}

// A labelled slider with its value at the right; the slider calls the menu's operation.
sv::Slider& SliderRow(MenuBuild& b, sv::Transform& t, const std::string& name, const std::string& label,
                      float column, float y, float min, float max, const std::string& operation,
                      sv::Ref<sv::Text>& valueText) {
    RowLabel(t, name + "Label", label, column, y);
    auto& slider = DragSlider(t, name, {0.5f, 1}, {column + 50, Top(y, 14)}, {240, 14}, min, max);
    slider.onValueChanged.AddPersistentCall(b.menu, operation);
    valueText = Label(t, name + "Value", "", 20, {0.5f, 1}, {column + 230, Top(y, 40)}, {80, 40},
                      sv::TextAlign::MiddleRight, palette::TextDim)
                    .Get<sv::Text>();
    return slider;
}

sv::SceneObject& Tick(MenuBuild& b, sv::Transform& t, const std::string& name, const std::string& caption,
                      float x, float y, float width, const std::string& command) {
    TickBox box = MakeTickBox(t, name, caption, {0.5f, 1}, {x, Top(y, 52)}, width);
    OnClick(*box.button, b.menu, "insidePanelsBtnClicks", command);
    return *box.tick;
}

}  // namespace

void BuildSettingsPanel(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    auto& panel = PanelUnderHeader(b, "SettingsPanel", "SETTINGS", true);
    m.settingsPanel = &panel;
    sv::Transform& t = panel.transform().GetChild(1)->object().transform();
    for (float column : {kLeft, kRight})
        Picture(t, column < 0 ? "ControlsCard" : "DisplayCard", "panel", palette::Box, {0.5f, 1},
                {column, -4}, {580, 356});

    // Controls.
    RowLabel(t, "AimAssistLabel", "AIM ASSIST", kLeft, kRows[0]);
    m.aimAssistTick = &Tick(b, t, "AimAssist", "ON", kLeft + kControlX, kRows[0], 80, "AimAssist");
    RowLabel(t, "StickLabel", "MOVEMENT STICK", kLeft, kRows[1]);
    m.staticJoyStickTick =
        &Tick(b, t, "StaticJoystick", "FIXED", kLeft + kControlX, kRows[1], 90, "StaticJoystick");
    m.dynamicJoyStickTick =
        &Tick(b, t, "DynamicJoystick", "FLOATING", kLeft + kControlX + 170, kRows[1], 110, "StaticJoystick");
    // As laid out: the static joystick (a stored style the panel does not know keeps this).
    m.staticJoyStickTick->SetActive(true);
    m.senstivitySlider =
        &SliderRow(b, t, "SensitivitySlider", "LOOK SPEED", kLeft, kRows[2], menus::kSensitivityMin,
                   menus::kSensitivityMax, "onSensitivitySliderValueChange", m.sensitivityValueText);
    Label(t, "StickHint", "FIXED: the stick stays in its corner.  FLOATING: it appears where you touch.", 16,
          {0.5f, 1}, {kLeft, Top(kRows[3], 50)}, {540, 50}, sv::TextAlign::MiddleLeft, palette::TextDim);

    // The consent form again, to change the answer about advertisements and the event record.
    auto& privacy = MakeButton(t, "PrivacyOptions", "PRIVACY OPTIONS", {0.5f, 1}, {kLeft, Top(kRows[4], 40)},
                               {240, 40}, palette::Button, 18);
    privacy.Get<sv::Button>()->onClick.AddListener([] {
        if (auto* ads = AdsManager::instance.get()) ads->ShowPrivacyOptions();
    });

    // Sound and display.
    m.MusicVolumeSlider = &SliderRow(b, t, "MusicVolumeSlider", "MUSIC", kRight, kRows[0], menus::kVolumeMin,
                                     menus::kVolumeMax, "onMusicSliderValueChange", m.musicValueText);
    m.SoundVolumeSlider =
        &SliderRow(b, t, "SoundVolumeSlider", "EFFECTS", kRight, kRows[1], menus::kVolumeMin,
                   menus::kVolumeMax, "onSoundValueChange", m.soundValueText);
    RowLabel(t, "ColorBlindLabel", "COLOUR-BLIND", kRight, kRows[2]);
    m.colorBlindTick = &Tick(b, t, "ColorBlind", "", kRight + kControlX, kRows[2], 0, "ColorBlind");
    // The palette's own colours: both teams, the crosshair at rest and on target.
    const struct {
        const char* name;
        const char* sprite;
        float x;
    } swatches[] = {{"SwatchTeamGreen", "white", 50},
                    {"SwatchTeamRed", "white", 90},
                    {"SwatchCrosshair", "crosshair", 150},
                    {"SwatchOnTarget", "crosshair", 190}};
    for (const auto& s : swatches)
        m.paletteSwatches.emplace_back(&Picture(t, s.name, s.sprite, sv::Color::White(), {0.5f, 1},
                                                {kRight + s.x, Top(kRows[2], 30)}, {30, 30}));
    m.interfaceScaleSlider = &SliderRow(b, t, "InterfaceScaleSlider", "INTERFACE SIZE", kRight, kRows[3],
                                        menus::kInterfaceScaleMin, menus::kInterfaceScaleMax,
                                        "onInterfaceScaleValueChange", m.interfaceScaleValueText);

    // Below both cards.
    auto button = [&](const char* name, const char* label, float x, sv::Color color, const char* command) {
        auto& btn = MakeButton(t, name, label, {0.5f, 0}, {x, 0}, {200, 60}, color);
        OnClick(btn, m, "insidePanelsBtnClicks", std::string(command));
    };
    button("SettingsDefault", "DEFAULT", -230, palette::Button, "Default");
    button("SettingsCancel", "CANCEL", 0, palette::Button, "Cancel");
    button("SettingsSave", "SAVE", 230, palette::Good, "Save");

    // The menu takes the saved interface size from the start.
    if (auto* canvas = b.canvas.object().Get<sv::Canvas>()) canvas->userScale = menus::MenuInterfaceScale();
}

}  // namespace content::menu
