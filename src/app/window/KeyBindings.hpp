#pragma once
// The desktop controls: which keys and mouse buttons stand for the game's named axes and
// buttons. One table, read by the window's input feed and printed for the README and the
// settings screen.
#include <string>
#include <vector>

namespace app {

class DesktopInput;

struct ButtonBinding {
    const char* name;   // the named button the game asks for
    int scancode;       // SDL scancode, or -1
    int mouseButton;    // SDL mouse button, or 0
    const char* label;  // what the player presses, for help texts
    const char* does;   // what it does
};

struct AxisBinding {
    const char* name;
    int positive, negative;        // SDL scancodes
    int altPositive, altNegative;  // a second pair (arrow keys), or -1
    const char* label;
    const char* does;
};

const std::vector<ButtonBinding>& DesktopButtons();
const std::vector<AxisBinding>& DesktopAxes();
// Mouse-look axes ("Mouse X", "Mouse Y") report the mouse's movement in window units times
// this factor per frame.
inline constexpr float kMouseLookScale = 0.1f;

// -1, 0 or 1 for a key axis; the mouse movement for the look axes; 0 for other names.
float AxisValue(const DesktopInput& in, const std::string& name);
bool ButtonHeld(const DesktopInput& in, const std::string& name);
bool ButtonDown(const DesktopInput& in, const std::string& name);
bool ButtonUp(const DesktopInput& in, const std::string& name);

// "W A S D   move" lines, one per control.
std::string BindingsText();

}  // namespace app
