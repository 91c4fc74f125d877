/*
 * Moves the panel's settings between the preference store and a SavedSettings value. Reading
 * brings the slider values into range, while writing stores the values as given.
 */
#include "menus/SettingsValues.hpp"

#include <algorithm>
#include <cmath>

#include "menus/DisplayOptions.hpp"
#include "platform/core/Engine.hpp"

namespace menus {

namespace key = prefkey;

namespace {
// A hand-edited or damaged value is read as the nearest one its slider has.
float Within(float v, float lo, float hi, float otherwise) {
    // NaN has to be caught first, since std::clamp would hand it back unchanged.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : otherwise;
}
}  // namespace

SavedSettings DefaultSettings() {
    return SavedSettings{};
}

SavedSettings ReadSavedSettings() {
    sv::Prefs& prefs = sv::Preferences();
    SavedSettings s;
    s.aimAssist = prefs.GetInt(key::Tick) == 1;
    s.joystickStyle = prefs.GetInt(key::StaticJoystick);
    // Only a stored 2 means dynamic: a stored 0 stays 0 in joystickStyle but counts as static
    // here.
    s.staticJoystick = s.joystickStyle != 2;
    s.sensitivity =
        Within(prefs.GetFloat(key::Sensitivity), kSensitivityMin, kSensitivityMax, prefdefault::Sensitivity);
    s.musicVolume =
        Within(prefs.GetFloat(key::MusicVolume), kVolumeMin, kVolumeMax, prefdefault::MusicVolume);
    s.soundVolume =
        Within(prefs.GetFloat(key::SoundVolume), kVolumeMin, kVolumeMax, prefdefault::SoundVolume);
    s.colorBlind = ColorBlindModeOn();
    s.interfaceScale = InterfaceScale();
    return s;
}

void WriteSettings(const SavedSettings& s) {
    sv::Prefs& prefs = sv::Preferences();
    prefs.SetInt(key::Tick, s.aimAssist ? 1 : 0);
    // The stored style is rebuilt from the flag, not from joystickStyle, so an unknown style 0
    // that was read is saved as 1.
    prefs.SetInt(key::StaticJoystick, s.staticJoystick ? 1 : 2);
    prefs.SetFloat(key::Sensitivity, s.sensitivity);
    prefs.SetFloat(key::MusicVolume, s.musicVolume);
    prefs.SetFloat(key::SoundVolume, s.soundVolume);
    prefs.SetInt(key::ColorBlindMode, s.colorBlind ? 1 : 0);
    prefs.SetFloat(key::InterfaceScale, s.interfaceScale);
}

}  // namespace menus
