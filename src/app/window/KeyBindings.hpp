#pragma once
// The desktop controls: which keys and mouse buttons stand for the game's named axes and
// buttons, and the shortcut keys that press on-screen buttons. One table, written into player
// one's input configuration by the window and printed for the README and the settings.
#include <string>
#include <vector>

#include "platform/input/KeyCode.hpp"

namespace sv {
class InputConfiguration;
class UiSystem;
class SceneObject;
}  // namespace sv

namespace app {

struct ButtonBinding {
    const char* name;  // the named button the game asks for
    sv::KeyCode key;   // a key, or a mouse button (bound only while the pointer is captured)
    const char* label;
    const char* does;
};

struct AxisBinding {
    const char* name;
    sv::KeyCode positive, negative, altPositive, altNegative;
    const char* label;
    const char* does;
};

// Keys that press the on-screen button whose object's name has one of the words (the first
// word that a visible, usable button has wins).
struct Shortcut {
    sv::KeyCode key;
    std::vector<const char*> words;
    const char* label;
    const char* does;
};

const std::vector<AxisBinding>& DesktopAxes();
const std::vector<ButtonBinding>& DesktopButtons();
const std::vector<Shortcut>& DesktopShortcuts();
// Mouse-look axes ("Mouse X", "Mouse Y"): axis units per pixel of mouse movement.
inline constexpr float kMouseLookSensitivity = 0.1f;

// Gives player one's configuration the desktop keys: names it lacks are added; names fed only
// by touch controls get the keys as well (the touch controls keep working, the stronger input
// wins); names the scene already bound to keys keep them. The mouse looks and fires only with
// mouseLook (pointer captured); otherwise it is left to the interface.
void ApplyDesktopBindings(sv::InputConfiguration& config, bool mouseLook);

// Presses the on-screen button a shortcut key stands for; the button's object, or nullptr
// when the key is no shortcut or no such button is showing.
sv::SceneObject* PressShortcut(sv::UiSystem& ui, sv::KeyCode key);

// "W A S D   move" lines, one per control.
std::string BindingsText();
// The same, short, a few controls to a line, for the HUD's key legend.
std::string KeyLegend();

}  // namespace app
