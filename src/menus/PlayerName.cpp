/*
 * Keeps length, acceptance and counter on one measure, the characters shown, so they cannot
 * disagree.
 */
#include "menus/PlayerName.hpp"

#include "platform/ui/Format.hpp"
#include "platform/ui/RichText.hpp"

namespace menus {

int NameLength(std::string_view name) {
    return sv::format::CharactersShown(name);
}

bool NameAccepted(std::string_view name) {
    // Strictly greater: three characters are refused, four are accepted.
    return NameLength(name) > kNameTooShort;
}

std::string NameCounterText(std::string_view name) {
    return std::to_string(NameLength(name)) + "/" + std::to_string(kNameLimit);
}

std::string NameForLabel(std::string_view name) {
    return sv::EscapeMarkup(name);
}

}  // namespace menus
