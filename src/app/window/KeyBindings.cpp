/*
 * Holds the desktop control tables and puts them to use in two ways. ApplyDesktopBindings merges
 * the axis and button tables into an input configuration, filling free slots and switching the
 * mouse between looking and pointing. PressShortcut takes the third table and clicks a matching
 * button on the screen. BindingsText and KeyLegend print the button and shortcut tables, so a
 * changed key shows up there too, whereas their movement and mouse lines are written out by hand.
 */
#include "app/window/KeyBindings.hpp"

#include <algorithm>
#include <cctype>

#include "platform/input/InputConfiguration.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/UiSystem.hpp"

namespace app {

using sv::KeyCode;

// Each row lists the positive key before the negative one, so D pushes Horizontal up and A pushes
// it down; the arrows are the alternatives. The legends spell these keys out themselves and need
// the same edit.
const std::vector<AxisBinding>& DesktopAxes() {
    static const std::vector<AxisBinding> axes = {
        {"Horizontal", KeyCode::D, KeyCode::A, KeyCode::RightArrow, KeyCode::LeftArrow, "A / D", "strafe"},
        {"Vertical", KeyCode::W, KeyCode::S, KeyCode::UpArrow, KeyCode::DownArrow, "W / S", "walk"},
    };
    return axes;
}

// KeyLegend compares some of these labels and descriptions word for word to shorten them. A
// reworded entry still works but appears there in its longer form unless the matching text is
// changed too.
const std::vector<ButtonBinding>& DesktopButtons() {
    static const std::vector<ButtonBinding> buttons = {
        {"Fire", sv::MouseButton(0), "left mouse button", "fire"},
        {"Sight", sv::MouseButton(1), "right mouse button", "aim down the sights"},
        {"Reload", KeyCode::R, "R", "reload"},
        {"Jump", KeyCode::Space, "Space", "jump"},
        {"Run", KeyCode::LeftShift, "Left Shift", "run (held)"},
        {"Crouch", KeyCode::C, "C", "crouch / stand up"},
        {"TiltLeft", KeyCode::Q, "Q", "peek left"},
        {"TiltRight", KeyCode::E, "E", "peek right"},
        {"Action_1", KeyCode::F, "F", "pick up a weapon"},
        {"Action_2", KeyCode::V, "V", "grab an object"},
        {"DropWeapon", KeyCode::X, "X", "drop the weapon"},
    };
    return buttons;
}

// The words must be lower case, since NameHas lowers only the object's name. Their order is the
// order of preference.
const std::vector<Shortcut>& DesktopShortcuts() {
    static const std::vector<Shortcut> keys = {
        {KeyCode::G, {"grenade", "gernade"}, "G", "throw a grenade"},
        {KeyCode::H, {"medkit", "medic"}, "H", "use a medkit"},
        {KeyCode::Escape, {"pause", "resume"}, "Esc", "pause / resume (frees the mouse pointer)"},
    };
    return keys;
}

namespace {

// Relies on the codes of mouse buttons 0 to 6 being consecutive.
bool IsMouse(KeyCode k) {
    return k >= sv::MouseButton(0) && k <= sv::MouseButton(6);
}

// Merges one button into the configuration. Keyboard keys are only ever added, while a mouse
// button is put in or taken out as mouseLook changes.
void BindButton(sv::InputConfiguration& c, const ButtonBinding& b, bool mouseLook) {
    sv::AxisConfiguration* a = c.FindAxis(b.name);
    const bool mouse = IsMouse(b.key);
    if (!a) {
        // The button is created even when its mouse key is held back, so the name exists and a
        // later call with mouseLook can fill the empty slot.
        a = &c.CreateButton(b.name, mouse && !mouseLook ? KeyCode::None : b.key);
        return;
    }
    if (a->type == sv::InputType::RemoteButton) a->type = sv::InputType::Button;
    // A name that the configuration uses for another kind of input is left untouched.
    if (a->type != sv::InputType::Button) return;
    if (mouse) {
        // The mouse fires only while it looks around; in menus it points and clicks.
        KeyCode& slot = (a->positive == KeyCode::None || a->positive == b.key) ? a->positive : a->altPositive;
        // The slot is the main one if that is empty or already holds this mouse button, otherwise
        // the alternative. If Fire already has a keyboard key, the mouse goes into altPositive and
        // is cleared from there when look ends, so the keyboard key survives.
        if (mouseLook && slot == KeyCode::None) slot = b.key;
        if (!mouseLook && slot == b.key) slot = KeyCode::None;
    } else if (a->positive == KeyCode::None && a->altPositive == KeyCode::None) {
        // One key in either slot is enough to count as bound, so existing choices stay and
        // repeated calls change nothing.
        a->positive = b.key;
    }
}

void BindAxis(sv::InputConfiguration& c, const AxisBinding& b) {
    sv::AxisConfiguration* a = c.FindAxis(b.name);
    if (!a) {
        c.CreateDigitalAxis(b.name, b.positive, b.negative, b.altPositive, b.altNegative);
        return;
    }
    if (a->type == sv::InputType::RemoteAxis) a->type = sv::InputType::DigitalAxis;
    // Either main key being set means the axis is already bound, by the scene or by an earlier
    // call; all four keys are then left as they are.
    if (a->type != sv::InputType::DigitalAxis || a->positive != KeyCode::None || a->negative != KeyCode::None)
        return;
    a->positive = b.positive;
    a->negative = b.negative;
    a->altPositive = b.altPositive;
    a->altNegative = b.altNegative;
}

// Switches one look axis between mouse and remote input; axis 0 is the mouse's x and 1 its y.
// Names of any other type are not touched.
void BindLook(sv::InputConfiguration& c, const char* name, int axis, bool mouseLook) {
    sv::AxisConfiguration* a = c.FindAxis(name);
    if (!a) {
        a = &c.CreateRemoteAxis(name);
        a->sensitivity = kMouseLookSensitivity;
    }
    if (a->type != sv::InputType::RemoteAxis && a->type != sv::InputType::MouseAxis) return;
    // Must come before the type changes below: the sensitivity is written only on the switch from
    // remote to mouse, so a value changed while the mouse is looking survives repeated calls.
    if (a->type == sv::InputType::RemoteAxis && mouseLook) a->sensitivity = kMouseLookSensitivity;
    // Moving the free pointer over a menu must not turn the view.
    a->type = mouseLook ? sv::InputType::MouseAxis : sv::InputType::RemoteAxis;
    a->axis = axis;
}

bool NameHas(const std::string& name, const char* word) {
    std::string lower(name);
    // The cast is needed because tolower is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return lower.find(word) != std::string::npos;
}

}  // namespace

// Can be called again whenever the mouse mode changes: keys set by an earlier call are found in
// place, and only the mouse buttons and look axes follow mouseLook.
void ApplyDesktopBindings(sv::InputConfiguration& c, bool mouseLook) {
    for (const AxisBinding& b : DesktopAxes()) BindAxis(c, b);
    for (const ButtonBinding& b : DesktopButtons()) BindButton(c, b, mouseLook);
    BindLook(c, "Mouse X", 0, mouseLook);
    BindLook(c, "Mouse Y", 1, mouseLook);
}

// Finds the shortcut's words, searches the drawn items for a usable button with such a name, and
// clicks the first one that a pointer could really reach.
sv::SceneObject* PressShortcut(sv::UiSystem& ui, KeyCode key) {
    if (ui.focusedField()) return nullptr;  // typing a name is not pressing buttons
    const auto& keys = DesktopShortcuts();
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const Shortcut& s) { return s.key == key; });
    if (it == keys.end()) return nullptr;
    const std::vector<sv::DrawItem> items = ui.DrawList();
    // The word is the outer loop, so an earlier word wins even when a button matching a later word
    // is drawn further in front.
    for (const char* word : it->words) {
        // Front to back: the button a player would see on top.
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            if (!item->graphic || !item->blocksPointer) continue;
            auto* button = item->graphic->GetInParent<sv::Button>();
            if (!button || !button->IsInteractable() || !NameHas(button->object().name(), word)) continue;
            sv::SceneObject& obj = button->object();
            // Covered by a panel (the pause button under the pause panel): not this one.
            const sv::Graphic* top = ui.CastRay(item->screenRect.center());
            const sv::Button* hit = top ? top->GetInParent<sv::Button>() : nullptr;
            // A ray through the item's centre must come back to the same button. If it hits
            // nothing or another control, the search goes on with the items behind.
            if (hit != button) continue;
            ui.Click(obj);
            return &obj;
        }
    }
    return nullptr;
}

std::string BindingsText() {
    std::string out;
    auto line = [&](const std::string& keys, const std::string& does) {
        out += keys;
        // Pads the keys to a column of 20: "R" gets 19 spaces. Labels of 20 characters or more
        // still get one space, which also keeps the subtraction from wrapping below zero.
        out.append(keys.size() < 20 ? 20 - keys.size() : 1, ' ');
        out += does + "\n";
    };
    line("W A S D (or arrows)", "move");
    line("mouse", "look around (the pointer is captured while playing)");
    for (const ButtonBinding& b : DesktopButtons()) line(b.label, b.does);
    for (const Shortcut& s : DesktopShortcuts()) line(s.label, s.does);
    line("number keys", "choose a weapon slot (as the level binds them)");
    return out;
}

std::string KeyLegend() {
    std::vector<std::string> items = {"W A S D  move", "Mouse  look"};
    auto shortWhat = [](std::string does) {
        // The bracketed part goes first, because the table below holds texts without it: "pause /
        // resume (frees the mouse pointer)" becomes "pause / resume" and then "pause".
        const size_t cut = does.find(" (");
        if (cut != std::string::npos) does.resize(cut);
        // Two words at most on the HUD.
        static const std::pair<const char*, const char*> shorter[] = {
            {"aim down the sights", "aim"}, {"crouch / stand up", "crouch"}, {"pick up a weapon", "pick up"},
            {"grab an object", "grab"},     {"drop the weapon", "drop"},     {"throw a grenade", "grenade"},
            {"use a medkit", "medkit"},     {"pause / resume", "pause"}};
        for (const auto& [from, to] : shorter)
            if (does == from) does = to;
        return does;
    };
    for (const ButtonBinding& b : DesktopButtons()) {
        std::string key = b.label;
        if (key == "left mouse button") key = "Left click";
        if (key == "right mouse button") key = "Right click";
        if (key == "Left Shift") key = "Shift";
        items.push_back(key + "  " + shortWhat(b.does));
    }
    for (const Shortcut& s : DesktopShortcuts())
        items.push_back(std::string(s.label) + "  " + shortWhat(s.does));
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        // Separators go before an item, so none trails at the end. Items 0 to 3 share the first
        // line, and item 4 starts the second.
        if (i > 0) out += (i % 4 == 0) ? "\n" : "    ";
        out += items[i];
    }
    return out;
}

}  // namespace app
