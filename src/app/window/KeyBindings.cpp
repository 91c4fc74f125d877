#include "app/window/KeyBindings.hpp"

#include <SDL.h>

#include "app/window/DesktopInput.hpp"

namespace app {

const std::vector<AxisBinding>& DesktopAxes() {
    static const std::vector<AxisBinding> axes = {
        {"Horizontal", SDL_SCANCODE_D, SDL_SCANCODE_A, SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, "A / D", "strafe"},
        {"Vertical", SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, "W / S", "walk"},
    };
    return axes;
}

const std::vector<ButtonBinding>& DesktopButtons() {
    static const std::vector<ButtonBinding> buttons = {
        {"Fire", -1, SDL_BUTTON_LEFT, "left mouse button", "fire"},
        {"Sight", -1, SDL_BUTTON_RIGHT, "right mouse button", "aim down the sights"},
        {"Reload", SDL_SCANCODE_R, 0, "R", "reload"},
        {"Jump", SDL_SCANCODE_SPACE, 0, "Space", "jump"},
        {"Crouch", SDL_SCANCODE_C, 0, "C", "crouch / stand up"},
        {"TiltLeft", SDL_SCANCODE_Q, 0, "Q", "peek left"},
        {"TiltRight", SDL_SCANCODE_E, 0, "E", "peek right"},
        {"Action_1", SDL_SCANCODE_F, 0, "F", "pick up a weapon"},
        {"Action_2", SDL_SCANCODE_V, 0, "V", "grab an object"},
        {"DropWeapon", SDL_SCANCODE_X, 0, "X", "drop the weapon"},
        {"Grenade", SDL_SCANCODE_G, 0, "G", "throw a grenade"},
        {"Medkit", SDL_SCANCODE_H, 0, "H", "use a medkit"},
        {"Pause", SDL_SCANCODE_ESCAPE, 0, "Esc", "pause / resume (frees the mouse pointer)"},
    };
    return buttons;
}

namespace {
const ButtonBinding* FindButton(const std::string& name) {
    for (const ButtonBinding& b : DesktopButtons())
        if (name == b.name) return &b;
    return nullptr;
}
}  // namespace

float AxisValue(const DesktopInput& in, const std::string& name) {
    if (name == "Mouse X") return in.mouseDelta().x * kMouseLookScale;
    if (name == "Mouse Y") return in.mouseDelta().y * kMouseLookScale;
    for (const AxisBinding& a : DesktopAxes()) {
        if (name != a.name) continue;
        float v = 0;
        if (in.KeyHeld(a.positive) || in.KeyHeld(a.altPositive)) v += 1;
        if (in.KeyHeld(a.negative) || in.KeyHeld(a.altNegative)) v -= 1;
        return v;
    }
    return 0;
}

bool ButtonHeld(const DesktopInput& in, const std::string& name) {
    const ButtonBinding* b = FindButton(name);
    return b && ((b->scancode >= 0 && in.KeyHeld(b->scancode)) || (b->mouseButton > 0 && in.MouseHeld(b->mouseButton)));
}
bool ButtonDown(const DesktopInput& in, const std::string& name) {
    const ButtonBinding* b = FindButton(name);
    return b && ((b->scancode >= 0 && in.KeyDown(b->scancode)) || (b->mouseButton > 0 && in.MouseDown(b->mouseButton)));
}
bool ButtonUp(const DesktopInput& in, const std::string& name) {
    const ButtonBinding* b = FindButton(name);
    return b && ((b->scancode >= 0 && in.KeyUp(b->scancode)) || (b->mouseButton > 0 && in.MouseUp(b->mouseButton)));
}

std::string BindingsText() {
    std::string out;
    auto line = [&](const std::string& keys, const std::string& does) {
        out += keys;
        out.append(keys.size() < 20 ? 20 - keys.size() : 1, ' ');
        out += does + "\n";
    };
    line("W A S D (or arrows)", "move");
    line("mouse", "look around (the pointer is captured while playing)");
    for (const ButtonBinding& b : DesktopButtons()) line(b.label, b.does);
    line("number keys", "choose a weapon slot (as the level binds them)");
    return out;
}

}  // namespace app
