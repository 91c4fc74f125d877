#pragma once
// What the main menu does to the preferences each time it starts: every key that a fresh
// install lacks gets its starting value, and the always-owned weapons and first skins are
// granted again (they can never be lost, even if the stored text was changed).
#include <span>
#include <string_view>

namespace menus {

struct MenuStartKeys {
    // No name has been entered yet: the profile's name-entry panel must open.
    bool openNameEntry = false;
};

// Runs the menu-start initialisation on Engine::Current().prefs, in the game's fixed order.
// chars: the menu's identifier character list (used only when PlayerID is absent).
// weaponNumbers: the menu's weapon list; skin 0 of each is marked owned.
MenuStartKeys InitialiseMenuStartKeys(std::string_view chars, std::span<const int> weaponNumbers);

}  // namespace menus
