#pragma once
// The number formats the interface shows. Halves round away from zero ("f0" of 2.5 is "3").
#include <string>
#include <string_view>

namespace sv::format {

// Whole number with thousands separators: 1234567.4 -> "1,234,567", -1500 -> "-1,500".
std::string N0(double v);
// No decimals: 59.6 -> "60".
std::string F0(double v);
// Fixed number of decimals: Fixed(2.345, 2) -> "2.35".
std::string Fixed(double v, int decimals);
// The custom format "#": a whole number, nothing at all for zero (87.5 -> "88", 0 -> "").
std::string Hash(double v);
// Whole number with a leading "0" below ten, for clocks: 7 -> "07", 59.6 -> "60".
std::string ZeroPadded(double v);
// A clock of minutes and seconds, each zero-padded: 127 -> "02:07". Minutes are whole
// minutes; seconds are the rest, to the nearest second (59.6 s left reads "00:60").
std::string Clock(double seconds);
// The shortest text that reads back as the same float: 0.6f -> "0.6", 3.0f -> "3".
std::string General(float v);
// Characters (code points) of a UTF-8 text.
int Utf8Length(const std::string& s);
// Characters as a reader counts them: a letter with its accents, an emoji with its skin tone,
// variation and joined parts, a flag's pair of letters each count once. Malformed bytes count
// one each.
int CharactersShown(std::string_view s);
// The code point at byte i of a UTF-8 text, moving i past it; a malformed byte reads as U+FFFD
// and moves i by one.
char32_t NextCodePoint(std::string_view s, size_t& i);

}  // namespace sv::format
