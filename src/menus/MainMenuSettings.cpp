// The settings panel: aim assist, control style, look sensitivity and the two volumes, with
// the colour-blind palette and the interface scale beside them. Moving a volume slider is heard
// at once on the menu's own sources; nothing is written before "Save".
#include <cmath>
#include <cstdio>

#include "menus/DisplayOptions.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/SettingsValues.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RefSteps.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

namespace {

using sv::Show;
using sv::Shown;
using sv::SetText;
// The fallback decides what a missing slider means: the live handlers pass a fixed number, while
// "Save" passes the stored value so that a setting without a slider keeps what it had.
float ValueOf(const sv::Ref<sv::Slider>& s, float otherwise) {
    auto* p = s.get();
    return p ? p->value() : otherwise;
}
void SetSlider(const sv::Ref<sv::Slider>& s, float v) {
    if (auto* p = s.get()) p->SetValue(v);
}
// Rounds to the nearest whole percent instead of cutting off: 0.456 becomes 45.6 and shows as
// "46%", where a plain cast would give 45.
std::string Percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}
// Keeps two digits after the point, so 1.5 shows as "1.50". The buffer size is passed on, so an
// overlong number is cut to 31 characters and still terminated.
std::string TwoDecimals(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}
void SetVolume(const sv::Ref<sv::AudioSource>& s, float v) {
    if (auto* p = s.get()) p->SetVolume(v);
}

}  // namespace

// Registers the slider handlers by name. The strings are the link to whatever calls them, so
// renaming a method must not change its string.
void MainMenuManager::ExposeSettings() {
    Expose("onMusicSliderValueChange", &MainMenuManager::onMusicSliderValueChange);
    Expose("onSoundValueChange", &MainMenuManager::onSoundValueChange);
    Expose("onSensitivitySliderValueChange", &MainMenuManager::onSensitivitySliderValueChange);
    Expose("onInterfaceScaleValueChange", &MainMenuManager::onInterfaceScaleValueChange);
}

void MainMenuManager::OpenSettings() {
    PlaySound(maiMenuClick);
    Show(settingsPanel, true);
    // The widgets hold the pending settings: values are copied into them here and "Save" reads
    // them back, with no separate working copy in between.
    const menus::SavedSettings saved = menus::ReadSavedSettings();
    Show(aimAssistTick, saved.aimAssist);
    // Only the two known styles set the ticks; anything else leaves them as they are.
    if (saved.joystickStyle == 1 || saved.joystickStyle == 2) {
        Show(staticJoyStickTick, saved.joystickStyle == 1);
        Show(dynamicJoyStickTick, saved.joystickStyle == 2);
    }
    // The sliders keep every value inside their ranges, so a damaged value shows as the
    // nearest one the slider has (and is saved as that).
    SetSlider(senstivitySlider, saved.sensitivity);
    SetSlider(SoundVolumeSlider, saved.soundVolume);
    SetSlider(MusicVolumeSlider, saved.musicVolume);
    Show(colorBlindTick, saved.colorBlind);
    ShowPalette(saved.colorBlind);
    SetSlider(interfaceScaleSlider, saved.interfaceScale);
    // These handlers read the sliders, so they run after the sliders are set; called earlier they
    // would print the old positions.
    onSensitivitySliderValueChange();
    onInterfaceScaleValueChange();
    // The label is taken from the slider after it was set, not from the saved number, so both
    // agree when the slider has limited the value. The saved number shows only if there is no
    // slider.
    SetText(musicValueText, Percent(ValueOf(MusicVolumeSlider, saved.musicVolume)));
    SetText(soundValueText, Percent(ValueOf(SoundVolumeSlider, saved.soundVolume)));
}

// The source gets the level that MenuMusicLevel derives, while the label shows the slider's own
// value. The sound slider has no such step.
void MainMenuManager::onMusicSliderValueChange() {
    const float v = ValueOf(MusicVolumeSlider, 0);
    SetVolume(MusicAS, menus::MenuMusicLevel(v));
    SetText(musicValueText, Percent(v));
}

void MainMenuManager::onSoundValueChange() {
    const float v = ValueOf(SoundVolumeSlider, 0);
    SetVolume(SoundAS, v);
    SetText(soundValueText, Percent(v));
}

void MainMenuManager::onSensitivitySliderValueChange() {
    SetText(sensitivityValueText, TwoDecimals(ValueOf(senstivitySlider, 1)));
}

void MainMenuManager::onInterfaceScaleValueChange() {
    // Shown as a number only: resizing the panel under the finger that drags the slider would
    // pull the slider away from it. The menu takes the new size on "Save".
    SetText(interfaceScaleValueText, Percent(ValueOf(interfaceScaleSlider, 1)));
}

// Swatches and colours are paired by position, so the swatch at index 2 gets the crosshair colour.
// The loop ends with the shorter list, and a swatch without an image is skipped.
void MainMenuManager::ShowPalette(bool colorBlind) {
    const menus::Palette& p = colorBlind ? menus::ColorBlindPalette() : menus::StandardPalette();
    const sv::Color colors[] = {p.teamGreen, p.teamRed, p.crosshair, p.onTarget};
    for (size_t i = 0; i < paletteSwatches.size() && i < std::size(colors); ++i)
        if (auto* o = paletteSwatches[i].get())
            if (auto* img = o->Get<sv::Image>()) img->color = colors[i];
}

// Returns true when the name was one of the panel's commands and false otherwise, so the caller
// can tell whether it was handled. The visibility of a tick is itself the state of its option.
bool MainMenuManager::SettingsCommand(const std::string& name) {
    if (name == "AimAssist") {
        Show(aimAssistTick, !Shown(aimAssistTick));
    } else if (name == "StaticJoystick") {
        // Both ticks come from one flag, so exactly one is asked to show, even if neither did
        // before: with static off, the click turns static on.
        const bool toStatic = !Shown(staticJoyStickTick);
        Show(staticJoyStickTick, toStatic);
        Show(dynamicJoyStickTick, !toStatic);
    } else if (name == "ColorBlind") {
        Show(colorBlindTick, !Shown(colorBlindTick));
        ShowPalette(Shown(colorBlindTick));
    } else if (name == "Default") {
        PlaySound(maiMenuClick);
        // Defaults go to the widgets and the menu's sources only, and the panel stays open, so
        // "Cancel" can still go back to the saved volumes.
        const menus::SavedSettings d = menus::DefaultSettings();
        Show(aimAssistTick, d.aimAssist);
        Show(staticJoyStickTick, d.staticJoystick);
        Show(dynamicJoyStickTick, !d.staticJoystick);
        SetSlider(senstivitySlider, d.sensitivity);
        SetSlider(MusicVolumeSlider, d.musicVolume);
        SetSlider(SoundVolumeSlider, d.soundVolume);
        Show(colorBlindTick, d.colorBlind);
        ShowPalette(d.colorBlind);
        SetSlider(interfaceScaleSlider, d.interfaceScale);
        SetVolume(SoundAS, d.soundVolume);
        SetVolume(MusicAS, menus::MenuMusicLevel(d.musicVolume));
    } else if (name == "Save") {
        PlaySound(maiMenuClick);
        Show(settingsPanel, false);
        // Read before writing, to supply the fallbacks for sliders that are missing.
        const menus::SavedSettings saved = menus::ReadSavedSettings();
        menus::SavedSettings s;
        s.aimAssist = Shown(aimAssistTick);
        s.staticJoystick = Shown(staticJoyStickTick);
        s.sensitivity = ValueOf(senstivitySlider, saved.sensitivity);
        s.musicVolume = ValueOf(MusicVolumeSlider, saved.musicVolume);
        s.soundVolume = ValueOf(SoundVolumeSlider, saved.soundVolume);
        s.colorBlind = Shown(colorBlindTick);
        s.interfaceScale = ValueOf(interfaceScaleSlider, saved.interfaceScale);
        menus::WriteSettings(s);
        // Read again after the write, so the sources follow what was stored and not what the
        // widgets held.
        const menus::SavedSettings now = menus::ReadSavedSettings();
        SetVolume(SoundAS, now.soundVolume);
        SetVolume(MusicAS, menus::MenuMusicLevel(now.musicVolume));
        if (sv::SceneObject* panel = settingsPanel.get())
            if (auto* canvas = panel->GetInParent<sv::Canvas>())
                canvas->userScale = menus::MenuInterfaceScale();
    } else if (name == "Cancel") {
        // Volumes are the one thing heard before saving, so they are put back here: a sound slider
        // dragged from 0.8 to 0.2 returns its source to 0.8. The sliders themselves are reloaded
        // by OpenSettings.
        const menus::SavedSettings saved = menus::ReadSavedSettings();
        SetVolume(SoundAS, saved.soundVolume);
        SetVolume(MusicAS, menus::MenuMusicLevel(saved.musicVolume));
        Show(settingsPanel, false);
    } else {
        return false;
    }
    return true;
}
