#pragma once
// The rich-text markup of interface texts, parsed into runs of one style each.
//
//   <color=orange>12</color> COINS      named colours
//   <color=#FF8800>, <color=#FF8800CC>  hexadecimal (also #RGB and #RGBA)
//   <size=40>big</size>                 font size
//   <b>bold</b>, <i>italic</i>
//   <lt>                                a literal "<" (what EscapeMarkup writes)
//
// Tags nest, each kind with its own stack: a closing tag ends the innermost open tag of its
// kind. A tag's colour replaces the text's colour, times the text's alpha (so fading a text
// fades its coloured parts too). Anything that is not a well-formed known tag - an unknown name, a bad value,
// a closing tag with nothing open - stays in the text as written. A tag left open runs to the end.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.hpp"

namespace sv {

struct TextRun {
    std::string text;
    Color color;
    float size = 14;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

struct TextStyle {
    Color color = Color::Black();
    float size = 14;
    bool bold = false;
    bool italic = false;
};

// Runs in order; neighbours of the same style are merged and empty runs dropped.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);
// Text from outside (a player's name) made safe to put into markup: every "<" becomes <lt>,
// so the text shows exactly as written, whatever tags it seems to hold.
std::string EscapeMarkup(std::string_view text);
// The text without its markup (what a reader sees).
std::string StripRichText(std::string_view text);
// A colour value as the markup writes it: a name or a hexadecimal code. False if neither.
bool ParseColorValue(std::string_view value, Color& out);
// "#RRGGBBAA" for a colour (for writing markup).
std::string ColorToHex(const Color& c);

}  // namespace sv
