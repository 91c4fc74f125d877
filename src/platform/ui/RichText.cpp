/*
 * Reads a small markup for colour, size, bold and italic and cuts the text into runs of one style
 * each. Walk does the scanning: it keeps the open tags, hands each plain stretch to a callback
 * with the style in force, and leaves whatever is not a valid tag in the text. ParseRichText
 * collects those stretches as runs through RunBuilder, while StripRichText keeps only their
 * characters. EscapeMarkup does the reverse job, making text pass through Walk unchanged.
 */
#include "platform/ui/RichText.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace sv {

namespace {

struct NamedColor {
    const char* name;
    // Packed with red in the highest byte and alpha in the lowest.
    uint32_t rgba;
};

// The colour names the markup understands.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},    {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"gray", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},      {"olive", 0x808000ff},
    {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
};

// Orange, 0xffa500ff, comes out as 1, 165 / 255 = 0.647, 0 and 1.
Color FromRgba(uint32_t v) {
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
            (v & 0xff) / 255.0f};
}

// Gives -1 for anything that is not a hex digit; callers must test for it before using the value
// as a number.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts are needed because tolower is undefined for negative values, which a plain char
    // above 0x7F can have.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view Unquote(std::string_view v) {
    // Only a matching pair is removed; a quote on one side alone stays and makes the value fail
    // later.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool ParseSize(std::string_view v, float& out) {
    v = Unquote(v);
    if (v.empty()) return false;
    float f = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The number must fill the whole value, so "12px" is refused: reading stops after the 2. Zero,
    // negative and infinite sizes are refused too, and out then keeps its old value.
    if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(f) || f <= 0) return false;
    out = f;
    return true;
}

// Less is the tag that stands for a literal opening bracket; it has no closing form.
enum class TagKind { Color, Size, Bold, Italic, Less };

// What ParseTag found. The colour or size is filled in only for an opening tag of that kind, and
// kind has no value until a name has been recognised.
struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    float size = 0;
};

// A tag between '<' and '>' (exclusive), or false when it is not one the markup knows.
bool ParseTag(std::string_view body, Tag& tag) {
    if (body.empty()) return false;
    if (body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
        // Names are compared exactly, so a tag in capitals is not recognised and stays visible as
        // text.
        if (body == "color")
            tag.kind = TagKind::Color;
        else if (body == "size")
            tag.kind = TagKind::Size;
        else if (body == "b")
            tag.kind = TagKind::Bold;
        else if (body == "i")
            tag.kind = TagKind::Italic;
        else
            return false;
        return true;
    }
    if (body == "b") {
        tag.kind = TagKind::Bold;
        return true;
    }
    if (body == "i") {
        tag.kind = TagKind::Italic;
        return true;
    }
    if (body == "lt") {
        tag.kind = TagKind::Less;
        return true;
    }
    const size_t eq = body.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view name = body.substr(0, eq), value = body.substr(eq + 1);
    if (name == "color") {
        tag.kind = TagKind::Color;
        // A value that cannot be read fails the whole tag, which then shows as text instead of
        // being dropped silently.
        return ParseColorValue(Unquote(value), tag.color);
    }
    if (name == "size") {
        tag.kind = TagKind::Size;
        return ParseSize(value, tag.size);
    }
    return false;
}

// Appends pieces of text to the caller's list, joining neighbours of equal style. The list is held
// by reference and must outlive the builder.
class RunBuilder {
  public:
    explicit RunBuilder(std::vector<TextRun>& out) : out_(out) {}
    void Add(std::string_view text, const TextStyle& s) {
        // Walk also emits empty stretches, for example between two adjacent tags; they must not
        // become runs.
        if (text.empty()) return;
        if (!out_.empty()) {
            // An escaped bracket arrives as a piece of its own; joined here, "a", the bracket and
            // "b" still make one run.
            TextRun& last = out_.back();
            if (last.color == s.color && last.size == s.size && last.bold == s.bold &&
                last.italic == s.italic) {
                last.text.append(text);
                return;
            }
        }
        out_.push_back({std::string(text), s.color, s.size, s.bold, s.italic});
    }

  private:
    std::vector<TextRun>& out_;
};

// Walks the text, calling emit(text, style) for plain stretches.
template <class Emit>
void Walk(std::string_view text, const TextStyle& base, Emit&& emit) {
    // Each kind of tag is tracked separately, so tags may close in another order than they were
    // opened. Colours and sizes are stacks, because closing one brings back the one before; bold
    // and italic only need a count.
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0;
    auto style = [&] {
        TextStyle s = base;
        if (!colors.empty()) {  // the tag's colour; the text's own alpha still fades it
            s.color = colors.back();
            // A tag colour with alpha 0.5 on text with alpha 0.8 is drawn at 0.4.
            s.color.a *= base.color.a;
        }
        if (!sizes.empty()) s.size = sizes.back();
        // Bold set by the base style stays on whatever the tags do.
        s.bold = base.bold || bold > 0;
        s.italic = base.italic || italic > 0;
        return s;
    };
    // Everything from plainStart up to i has been scanned but not yet emitted. Stepping over a
    // character without moving plainStart is what keeps it as text.
    size_t plainStart = 0, i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i + 1);
        const size_t nextOpen = text.find('<', i + 1);
        Tag tag;
        // A second opening bracket before the closing one means that the first was plain text, as
        // in "1 < 2" ahead of a real tag; the scan moves on and finds the real one.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close) ||
            !ParseTag(text.substr(i + 1, close - i - 1), tag)) {
            ++i;  // not a tag: stays as text
            continue;
        }
        if (tag.closing) {
            bool open = false;
            switch (tag.kind) {
                case TagKind::Color:
                    open = !colors.empty();
                    break;
                case TagKind::Size:
                    open = !sizes.empty();
                    break;
                case TagKind::Bold:
                    open = bold > 0;
                    break;
                case TagKind::Italic:
                    open = italic > 0;
                    break;
                // Not reached, since ParseTag accepts no closing form of this kind.
                case TagKind::Less:
                    break;
            }
            if (!open) {  // nothing to close: stays as text
                ++i;
                continue;
            }
        }
        // Must come before the stacks change: the text in front of a tag still has the old style.
        emit(text.substr(plainStart, i - plainStart), style());
        switch (tag.kind) {
            case TagKind::Color:
                if (tag.closing)
                    colors.pop_back();
                else
                    colors.push_back(tag.color);
                break;
            case TagKind::Size:
                if (tag.closing)
                    sizes.pop_back();
                else
                    sizes.push_back(tag.size);
                break;
            case TagKind::Bold:
                bold += tag.closing ? -1 : 1;
                break;
            case TagKind::Italic:
                italic += tag.closing ? -1 : 1;
                break;
            case TagKind::Less:
                // Goes straight to the callback and is not scanned again, so it can never begin a
                // tag.
                emit("<", style());
                break;
        }
        i = close + 1;
        plainStart = i;
    }
    // The rest after the last tag. Tags still open here simply apply up to the end of the text.
    emit(text.substr(plainStart), style());
}

}  // namespace

bool ParseColorValue(std::string_view v, Color& out) {
    if (v.empty()) return false;
    if (v.front() == '#') {
        const std::string_view hex = v.substr(1);
        // All digits are checked before any is used, so the -1 of HexDigit never reaches the
        // shifts below.
        for (char c : hex)
            if (HexDigit(c) < 0) return false;
        uint32_t rgba = 0;
        if (hex.size() == 3 || hex.size() == 4) {  // one digit per channel, doubled
            // Times 17 repeats the digit: 8 becomes 136, which is 0x88. So "#F80" reads as ff8800,
            // and the next line adds full alpha.
            for (char c : hex) rgba = (rgba << 8) | static_cast<uint32_t>(HexDigit(c) * 17);
            if (hex.size() == 3) rgba = (rgba << 8) | 0xff;
        } else if (hex.size() == 6 || hex.size() == 8) {
            for (char c : hex) rgba = (rgba << 4) | static_cast<uint32_t>(HexDigit(c));
            if (hex.size() == 6) rgba = (rgba << 8) | 0xff;
        } else {
            return false;
        }
        // out is written only on success; a failed parse leaves the caller's colour as it was.
        out = FromRgba(rgba);
        return true;
    }
    for (const NamedColor& n : kNamedColors) {
        if (EqualsIgnoreCase(v, n.name)) {
            out = FromRgba(n.rgba);
            return true;
        }
    }
    return false;
}

std::string ColorToHex(const Color& c) {
    auto byte = [](float f) {
        // Clamped first, so each channel fits two hex digits; 0.5 gives 127.5, rounded to 128 and
        // written as 80.
        return static_cast<unsigned>(std::lround(std::fmin(std::fmax(f, 0.0f), 1.0f) * 255));
    };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
    std::vector<TextRun> runs;
    RunBuilder b(runs);
    // The runs own copies of their text, so the result does not depend on the input staying alive.
    Walk(text, base, [&](std::string_view t, const TextStyle& s) { b.Add(t, s); });
    return runs;
}

std::string EscapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Only the opening bracket needs replacing, since no tag can start without it. Passing the
        // result through StripRichText gives the original text back.
        if (c == '<')
            out.append("<lt>");
        else
            out.push_back(c);
    }
    return out;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The style is ignored, so the default one will do. Unknown or unmatched tags remain in the
    // result, just as they would be shown.
    Walk(text, TextStyle{}, [&](std::string_view t, const TextStyle&) { out.append(t); });
    return out;
}

}  // namespace sv
