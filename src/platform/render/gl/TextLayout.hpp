#pragma once
// Lays styled text out in a rectangle: word wrap, hard line breaks, runs of their own colour,
// size and weight on one line, nine alignments, line spacing. Screen pixels, origin at the
// lower-left corner, y up.
#include <string>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/render/gl/FontAtlas.hpp"
#include "platform/ui/Text.hpp"

namespace sv::gl {

// A piece of text in one style; size is in pixels.
struct TextSpan {
    std::string text;  // UTF-8
    Color color = Color::White();
    float size = 14;
    bool bold = false;
    bool italic = false;
};

// Alignment inside the box, as the interface's texts name it.
using TextAlign = sv::TextAlign;

struct TextBox {
    float x = 0, y = 0, width = 0, height = 0;  // lower-left corner and size
};

struct TextSettings {
    TextAlign anchor = TextAlign::UpperLeft;
    bool wrap = true;               // false: lines run past the right edge
    bool truncateVertical = false;  // true: lines that do not fit in the box are dropped
    float lineSpacing = 1;
};

struct GlyphQuad {
    float x0, y0, x1, y1;  // screen pixels
    float u0, v0, u1, v1;  // on the font sheet
    Color color;
};

struct TextLayoutResult {
    int lines = 0;
    float width = 0;   // of the widest line
    float height = 0;  // of all lines
};

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::u32string DecodeUtf8(std::string_view s);

// Appends the glyph quads of the text to out and returns the measured block.
TextLayoutResult LayoutText(FontAtlas& fonts, const std::vector<TextSpan>& spans, const TextBox& box,
                            const TextSettings& settings, std::vector<GlyphQuad>& out);

}  // namespace sv::gl
