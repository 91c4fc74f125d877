#pragma once
// The player's display name as the interface handles it: measured in the characters the
// player sees, and put into rich-text labels so that it shows exactly as typed.
#include <string>
#include <string_view>

namespace menus {

// The entry field holds at most this many characters; a name needs more than kNameTooShort.
inline constexpr int kNameLimit = 20;
inline constexpr int kNameTooShort = 3;

// Characters as seen: "Иван" is 4, an emoji with its skin tone is 1.
int NameLength(std::string_view name);
bool NameAccepted(std::string_view name);
// "5/20": the counter under the name.
std::string NameCounterText(std::string_view name);
// The name for a label that reads markup: a name such as "<color=red>" shows as typed.
std::string NameForLabel(std::string_view name);

}  // namespace menus
