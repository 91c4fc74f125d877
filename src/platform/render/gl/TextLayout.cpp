/*
 * Turns styled text spans into positioned glyph quads. The spans are first decoded into one flat
 * array of characters, and a single pass over it gives each one a pen position and cuts the array
 * into lines, held as index ranges. Only when all lines are known are their heights summed,
 * because the anchor needs the whole block's height to place the first line. A last pass walks the
 * lines from top to bottom and appends quads for visible glyphs. Pen positions stay relative to
 * their own line until that last pass.
 */
#include "platform/render/gl/TextLayout.hpp"

#include <algorithm>

namespace sv::gl {
namespace {

struct Char {
    char32_t cp;
    int span;
    FontFace face;
    int px;
    float x = 0;        // pen position on its line
    float advance = 0;  // including kerning with the previous character
};

struct Line {
    size_t begin = 0, end = 0;  // characters [begin, end)
    float width = 0;            // without trailing blanks
    float ascent = 0, height = 0;
};

FontFace FaceOf(const TextSpan& s) {
    if (s.bold && s.italic) return FontFace::BoldItalic;
    if (s.bold) return FontFace::Bold;
    if (s.italic) return FontFace::Italic;
    return FontFace::Regular;
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a stray continuation
        // byte or a byte that cannot start a sequence.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // The length check comes first so that a sequence cut off at the end of the string is
        // never read past it.
        bool good = len > 0 && i + size_t(len) <= s.size();
        for (int k = 1; good && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 0x2)
                good = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are malformed too.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // For example C0 80 decodes to 0 with length 2, below the minimum of 0x80, so it is
        // refused.
        if (good && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) good = false;
        if (good) {
            out.push_back(cp);
            i += size_t(len);
        } else {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so decoding picks up again at the next valid lead byte; C0
            // 80 yields two replacement characters.
            ++i;
        }
    }
    return out;
}

TextLayoutResult LayoutText(FontAtlas& fonts, const std::vector<TextSpan>& spans, const TextBox& box,
                            const TextSettings& settings, std::vector<GlyphQuad>& out) {
    TextLayoutResult result;
    // Without usable fonts the result is all zeros and out is left untouched.
    if (!fonts.ok()) return result;

    std::vector<Char> chars;
    for (int si = 0; si < int(spans.size()); ++si) {
        const TextSpan& s = spans[si];
        const FontFace face = FaceOf(s);
        const int px = FontAtlas::ClampSize(s.size);
        for (char32_t cp : DecodeUtf8(s.text)) {
            // Dropped so that a CR LF pair counts as one line break.
            if (cp == U'\r') continue;
            chars.push_back({cp, si, face, px});
        }
    }
    // A text that ends in a line break still has that empty last line; so does an empty text
    // of the first span's size, which matters only for measuring.
    const int defaultPx = spans.empty() ? 14 : FontAtlas::ClampSize(spans.front().size);
    const FontFace defaultFace = spans.empty() ? FontFace::Regular : FaceOf(spans.front());

    std::vector<Line> lines;
    // Measures characters [begin, end) and stores the line. Their x must already be relative to
    // this line, since the width is read from the last non-blank character.
    auto finishLine = [&](size_t begin, size_t end) {
        Line l{begin, end};
        size_t last = end;
        while (last > begin && IsBlank(chars[last - 1].cp)) --last;
        if (last > begin) l.width = chars[last - 1].x + chars[last - 1].advance;
        for (size_t i = begin; i < end; ++i) {
            const FontMetrics m = fonts.Metrics(chars[i].face, chars[i].px);
            l.ascent = std::max(l.ascent, m.ascent);
            l.height = std::max(l.height, m.lineSkip);
        }
        // An empty line borrows its height from the line break that ends it, or from the last
        // character when it closes the text.
        if (end == begin) {
            const int px =
                begin < chars.size() ? chars[begin].px : (chars.empty() ? defaultPx : chars.back().px);
            const FontFace face =
                begin < chars.size() ? chars[begin].face : (chars.empty() ? defaultFace : chars.back().face);
            const FontMetrics m = fonts.Metrics(face, px);
            l.ascent = m.ascent;
            l.height = m.lineSkip;
        }
        lines.push_back(l);
    };

    size_t lineBegin = 0;
    size_t lastBreak = SIZE_MAX;  // index of the last blank on this line
    float pen = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        Char& c = chars[i];
        if (c.cp == U'\n') {
            c.advance = 0;
            c.x = pen;
            finishLine(lineBegin, i);
            lineBegin = i + 1;
            lastBreak = SIZE_MAX;
            pen = 0;
            continue;
        }
        float adv = fonts.GetGlyph(c.face, c.px, c.cp == U'\t' ? U' ' : c.cp).advance;
        if (c.cp == U'\t') adv *= 4;
        // Kerning pairs exist only within one face and size, so a change of style starts without
        // it.
        if (i > lineBegin && chars[i - 1].face == c.face && chars[i - 1].px == c.px)
            adv += fonts.Kerning(c.face, c.px, chars[i - 1].cp, c.cp);
        c.x = pen;
        c.advance = adv;
        // Blanks never cause a wrap and may hang past the edge. Requiring i > lineBegin keeps at
        // least one character on a line, however narrow the box.
        if (settings.wrap && !IsBlank(c.cp) && pen + adv > box.width && i > lineBegin) {
            size_t breakAt = i;
            // Break after the last blank, or inside the word if there is none. With 10-pixel
            // characters and a 50-pixel box, "abc defg" overflows at e: the first line is "abc "
            // with width 30, and d and e move from 40 and 50 to 0 and 10.
            if (lastBreak != SIZE_MAX && lastBreak > lineBegin) breakAt = lastBreak + 1;
            finishLine(lineBegin, breakAt);
            // Blanks at the start of the new line are dropped.
            lineBegin = breakAt;
            while (lineBegin < i && IsBlank(chars[lineBegin].cp)) ++lineBegin;
            const float shift = lineBegin < chars.size() ? chars[lineBegin].x : 0;
            for (size_t k = lineBegin; k <= i; ++k) chars[k].x -= shift;
            pen = chars[i].x;
            lastBreak = SIZE_MAX;
            for (size_t k = lineBegin; k < i; ++k)
                if (IsBlank(chars[k].cp)) lastBreak = k;
            // The first character of a line loses its kerning with the one before the break.
            if (i == lineBegin) {
                c.advance = fonts.GetGlyph(c.face, c.px, c.cp).advance;
                pen = 0;
                c.x = 0;
            }
        }
        if (IsBlank(c.cp)) lastBreak = i;
        // Read back from the character, because a wrap may have changed both values.
        pen = c.x + c.advance;
    }
    // Runs even when no characters are left, so there is always at least one line.
    finishLine(lineBegin, chars.size());

    // Only the height is scaled, not the ascent, so extra spacing goes below each baseline.
    for (auto& l : lines) l.height *= settings.lineSpacing;
    float total = 0;
    for (const Line& l : lines) {
        total += l.height;
        result.width = std::max(result.width, l.width);
    }
    result.height = total;

    // The anchor counts row by row: 7 gives row 2 and column 1, lower and centred.
    const int a = static_cast<int>(settings.anchor);
    const int row = a / 3, col = a % 3;  // row 0 upper, 1 middle, 2 lower
    float top = box.y + box.height;
    if (row == 1) top = box.y + box.height * 0.5f + total * 0.5f;
    if (row == 2) top = box.y + total;

    float lineTop = top;
    const float boxBottom = box.y;
    for (const Line& l : lines) {
        const float baseline = lineTop - l.ascent;
        const float lineBottom = lineTop - l.height;
        lineTop = lineBottom;
        // Half a pixel of slack absorbs rounding. The first line that does not fit ends the
        // output; result.lines leaves out the dropped lines, while width and height still include
        // them.
        if (settings.truncateVertical && lineBottom < boxBottom - 0.5f) break;
        ++result.lines;
        float x = box.x;
        if (col == 1) x = box.x + (box.width - l.width) * 0.5f;
        if (col == 2) x = box.x + box.width - l.width;
        // The line's start and baseline snap to whole pixels; offsets within the line are added
        // unrounded.
        x = std::round(x);
        const float by = std::round(baseline);
        for (size_t i = l.begin; i < l.end; ++i) {
            const Char& c = chars[i];
            if (IsBlank(c.cp) || c.cp == U'\n') continue;
            const Glyph g = fonts.GetGlyph(c.face, c.px, c.cp);
            if (!g.visible()) continue;
            const float gx = x + c.x + g.left, gy = by + g.bottom;
            out.push_back({gx, gy, gx + g.width, gy + g.height, g.u0, g.v0, g.u1, g.v1, spans[c.span].color});
        }
    }
    return result;
}

}  // namespace sv::gl
