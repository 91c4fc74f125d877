#pragma once
// The five settings the menu's settings panel edits (and the match's panel with them), the
// display options beside them, and the ranges of their sliders. Reading and writing go
// through here, so both panels and the match agree on keys and values.
#include "menus/PrefKeys.hpp"

namespace menus {

// Slider ranges. The keys hold what the sliders give.
inline constexpr float kSensitivityMin = 0.1f;
inline constexpr float kSensitivityMax = 3.0f;
inline constexpr float kVolumeMin = 0.0f;
inline constexpr float kVolumeMax = 1.0f;

struct SavedSettings {
    bool aimAssist = true;       // Tick 1
    bool staticJoystick = true;  // StaticJoystick 1 (false: 2, the dynamic joystick)
    int joystickStyle = 1;       // as stored: 1 static, 2 dynamic, anything else unknown
    float sensitivity = prefdefault::Sensitivity;
    float musicVolume = prefdefault::MusicVolume;
    float soundVolume = prefdefault::SoundVolume;
    bool colorBlind = false;
    float interfaceScale = prefdefault::InterfaceScale;
};

// What "Default" puts on the panel.
SavedSettings DefaultSettings();
// The saved values, each brought inside its slider's range (a damaged or hand-edited value
// reads as the nearest value the slider has; one that is not a number as the default).
SavedSettings ReadSavedSettings();
// Writes all of them (the menu's "Save").
void WriteSettings(const SavedSettings& s);

// The menu plays its music a third quieter than the setting: v - v x 0.3333.
inline constexpr float MenuMusicLevel(float v) {
    return v - v * 0.3333f;
}

}  // namespace menus
