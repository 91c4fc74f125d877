/*
 * Translates key codes to display names and names back to codes. The names are worked out once, on
 * first use, into a table with one slot per code, and both public lookups read that same table. A
 * name given out by the forward lookup is therefore spelled the way the reverse lookup compares
 * it. Codes without a name hold an empty string, which the reverse lookup steps over.
 */
#include "platform/input/KeyCode.hpp"

#include <array>
#include <cctype>

namespace sv {

namespace {

struct Named {
    KeyCode key;
    const char* name;
};

// Only keys whose name cannot be computed from their code are listed here; letters, digits, keypad
// digits, function keys, mouse and joystick buttons come from the ranges in Build. The scan is
// linear, but it runs only while the table is being filled.
constexpr Named kNames[] = {
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Clear, "Clear"},
    {KeyCode::Return, "Return"},
    {KeyCode::Pause, "Pause"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Exclaim, "Exclaim"},
    {KeyCode::DoubleQuote, "DoubleQuote"},
    {KeyCode::Hash, "Hash"},
    {KeyCode::Dollar, "Dollar"},
    {KeyCode::Percent, "Percent"},
    {KeyCode::Ampersand, "Ampersand"},
    {KeyCode::Quote, "Quote"},
    {KeyCode::LeftParen, "LeftParen"},
    {KeyCode::RightParen, "RightParen"},
    {KeyCode::Asterisk, "Asterisk"},
    {KeyCode::Plus, "Plus"},
    {KeyCode::Comma, "Comma"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Period, "Period"},
    {KeyCode::Slash, "Slash"},
    {KeyCode::Colon, "Colon"},
    {KeyCode::Semicolon, "Semicolon"},
    {KeyCode::Less, "Less"},
    {KeyCode::Equals, "Equals"},
    {KeyCode::Greater, "Greater"},
    {KeyCode::Question, "Question"},
    {KeyCode::At, "At"},
    {KeyCode::LeftBracket, "LeftBracket"},
    {KeyCode::Backslash, "Backslash"},
    {KeyCode::RightBracket, "RightBracket"},
    {KeyCode::Caret, "Caret"},
    {KeyCode::Underscore, "Underscore"},
    {KeyCode::BackQuote, "BackQuote"},
    {KeyCode::LeftCurlyBracket, "LeftCurlyBracket"},
    {KeyCode::Pipe, "Pipe"},
    {KeyCode::RightCurlyBracket, "RightCurlyBracket"},
    {KeyCode::Tilde, "Tilde"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::KeypadPeriod, "KeypadPeriod"},
    {KeyCode::KeypadDivide, "KeypadDivide"},
    {KeyCode::KeypadMultiply, "KeypadMultiply"},
    {KeyCode::KeypadMinus, "KeypadMinus"},
    {KeyCode::KeypadPlus, "KeypadPlus"},
    {KeyCode::KeypadEnter, "KeypadEnter"},
    {KeyCode::KeypadEquals, "KeypadEquals"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::Numlock, "Numlock"},
    {KeyCode::CapsLock, "CapsLock"},
    {KeyCode::ScrollLock, "ScrollLock"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::RightCommand, "RightCommand"},
    {KeyCode::LeftCommand, "LeftCommand"},
    {KeyCode::LeftWindows, "LeftWindows"},
    {KeyCode::RightWindows, "RightWindows"},
    {KeyCode::AltGr, "AltGr"},
    {KeyCode::Help, "Help"},
    {KeyCode::Print, "Print"},
    {KeyCode::SysReq, "SysReq"},
    {KeyCode::Break, "Break"},
    {KeyCode::Menu, "Menu"},
};

// Tries the numeric ranges first, then kNames. For example 'a' gives "A", '7' gives "Alpha7", 257
// gives "Keypad1", 282 gives "F1" and 323 gives "Mouse0".
std::string Build(KeyCode key) {
    const int c = static_cast<int>(key);
    if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
    if (c >= '0' && c <= '9') return "Alpha" + std::to_string(c - '0');
    if (c >= 256 && c <= 265) return "Keypad" + std::to_string(c - 256);
    if (c >= 282 && c <= 296) return "F" + std::to_string(c - 281);
    if (c >= 323 && c <= 329) return "Mouse" + std::to_string(c - 323);
    if (c >= 330 && c < kKeyCodeCount) {
        // Twenty codes per joystick, and the first block carries no number: 330 gives
        // "JoystickButton0", 350 gives "Joystick1Button0", 375 gives "Joystick2Button5".
        const int joystick = (c - 330) / 20, button = (c - 330) % 20;
        return (joystick == 0 ? std::string("Joystick") : "Joystick" + std::to_string(joystick)) + "Button" +
               std::to_string(button);
    }
    for (const Named& n : kNames)
        if (n.key == key) return n.name;
    return {};
}

const std::array<std::string, kKeyCodeCount>& Table() {
    // A function-local static is initialised once, even when threads race to the first call, and
    // is only read afterwards.
    static const std::array<std::string, kKeyCodeCount> table = [] {
        std::array<std::string, kKeyCodeCount> t;
        // Slot 0 is left empty, and KeyFromName likewise starts at 1.
        for (int i = 1; i < kKeyCodeCount; ++i) t[i] = Build(static_cast<KeyCode>(i));
        return t;
    }();
    return table;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string KeyName(KeyCode key) {
    const int c = static_cast<int>(key);
    // The range check comes before the indexing, so an invalid code yields an empty string instead
    // of reading outside the array.
    return IsValidKey(c) ? Table()[c] : std::string();
}

// Case is ignored, so "f1" finds "F1". The scan goes upwards, so the lowest matching code wins; an
// empty or unknown name gives None.
KeyCode KeyFromName(std::string_view name) {
    if (name.empty()) return KeyCode::None;
    const auto& t = Table();
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (!t[i].empty() && SameIgnoringCase(t[i], name)) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

}  // namespace sv
