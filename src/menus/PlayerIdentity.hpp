#pragma once
// Random player identifiers, drawn from the engine's one random source so that a seeded run
// always produces the same identifier.
#include <string>
#include <string_view>

namespace menus {

// The character list the menu configures for identifiers when it has none of its own.
inline constexpr std::string_view kDefaultIdChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// 16 characters: positions 1-4, 7, 10 and 12-16 are decimal digits, positions 5, 6, 8, 9 and
// 11 are drawn from chars (uniformly, one byte each). An empty list falls back to
// kDefaultIdChars, with a warning, so the identifier keeps its shape.
std::string GeneratePlayerID(std::string_view chars);

// "Player" followed by six random decimal digits: the name given when name entry is cancelled.
std::string GenerateFallbackPlayerName();

}  // namespace menus
