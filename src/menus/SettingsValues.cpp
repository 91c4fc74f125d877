#include "menus/SettingsValues.hpp"

#include "menus/DisplayOptions.hpp"
#include "platform/core/Engine.hpp"

namespace menus {

namespace key = prefkey;

SavedSettings DefaultSettings() {
    return SavedSettings{};
}

SavedSettings ReadSavedSettings() {
    sv::Prefs& prefs = sv::Preferences();
    SavedSettings s;
    s.aimAssist = prefs.GetInt(key::Tick) == 1;
    s.joystickStyle = prefs.GetInt(key::StaticJoystick);
    s.staticJoystick = s.joystickStyle != 2;
    s.sensitivity = prefs.GetFloat(key::Sensitivity);
    s.musicVolume = prefs.GetFloat(key::MusicVolume);
    s.soundVolume = prefs.GetFloat(key::SoundVolume);
    s.colorBlind = ColorBlindModeOn();
    s.interfaceScale = InterfaceScale();
    return s;
}

void WriteSettings(const SavedSettings& s) {
    sv::Prefs& prefs = sv::Preferences();
    prefs.SetInt(key::Tick, s.aimAssist ? 1 : 0);
    prefs.SetInt(key::StaticJoystick, s.staticJoystick ? 1 : 2);
    prefs.SetFloat(key::Sensitivity, s.sensitivity);
    prefs.SetFloat(key::MusicVolume, s.musicVolume);
    prefs.SetFloat(key::SoundVolume, s.soundVolume);
    prefs.SetInt(key::ColorBlindMode, s.colorBlind ? 1 : 0);
    prefs.SetFloat(key::InterfaceScale, s.interfaceScale);
}

}  // namespace menus
