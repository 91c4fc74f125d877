/*
 * Turns numbers into interface text and reads UTF-8 text one code point at a time. The number
 * formats first let NotFinite answer for NaN and infinity, so the later steps see finite values
 * only. Whole-number formats then round before printing, and decide on signs, padding or emptiness
 * from the rounded value. Clock is put together from two padded numbers, and CharactersShown
 * groups what NextCodePoint decodes.
 */
#include "platform/ui/Format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sv::format {

namespace {

// Rounded away from zero; "-0" never appears.
double RoundHalfAway(double v) {
    const double r = std::round(v);
    // Rounding -0.4 gives negative zero, which compares equal to 0 and is replaced by the positive
    // one.
    return r == 0 ? 0.0 : r;
}

// True means that out holds the finished text; on false it is left untouched.
bool NotFinite(double v, std::string& out) {
    if (std::isnan(v))
        out = "NaN";
    else if (std::isinf(v))
        out = v > 0 ? "Infinity" : "-Infinity";
    else
        return false;
    return true;
}

std::string WholeDigits(double rounded) {
    // The largest double has 309 digits before the point, so the sign and the terminator fit too.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", rounded);
    return buf;
}

}  // namespace

std::string N0(double v) {
    std::string s;
    if (NotFinite(v, s)) return s;
    s = WholeDigits(RoundHalfAway(v));
    const bool negative = !s.empty() && s[0] == '-';
    const size_t first = negative ? 1 : 0;
    std::string out = negative ? "-" : "";
    const size_t digits = s.size() - first;
    for (size_t i = 0; i < digits; ++i) {
        // A comma goes where a multiple of three digits remains: the seven digits of 1234567 get
        // one at i = 1 (six left) and at i = 4 (three left).
        if (i > 0 && (digits - i) % 3 == 0) out.push_back(',');
        out.push_back(s[first + i]);
    }
    return out;
}

std::string F0(double v) {
    std::string s;
    if (NotFinite(v, s)) return s;
    return WholeDigits(RoundHalfAway(v));
}

std::string Fixed(double v, int decimals) {
    if (decimals <= 0) return F0(v);
    std::string s;
    if (NotFinite(v, s)) return s;
    if (decimals > 15) decimals = 15;
    // Scaled, rounded and scaled back because printf may round an exact half to the even digit:
    // 0.125 with two decimals goes through 12.5 and 13 to 0.13.
    const double k = std::pow(10.0, decimals);
    double r = std::round(v * k) / k;
    if (r == 0) r = 0;  // no "-0.00"
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    return buf;
}

std::string Hash(double v) {
    std::string s;
    if (NotFinite(v, s)) return s;
    const double r = RoundHalfAway(v);
    // The rounded value decides, so 0.4 also gives no text.
    return r == 0 ? std::string() : WholeDigits(r);
}

std::string ZeroPadded(double v) {
    std::string s;
    if (NotFinite(v, s)) return s;
    const double r = RoundHalfAway(v);
    s = WholeDigits(r);
    // Tested after rounding: 9.6 has become 10 and needs no zero.
    return (r >= 0 && r < 10) ? "0" + s : s;
}

std::string Clock(double seconds) {
    std::string s;
    if (NotFinite(seconds, s)) return s;
    // Rounding here would count time twice: 100 seconds are 1.67 minutes, which must give 1 with
    // 40 left over, "01:40".
    const double minutes = std::floor(seconds / 60.0);
    const double rest = seconds - minutes * 60.0;
    return ZeroPadded(minutes) + ":" + ZeroPadded(rest);
}

std::string General(float v) {
    std::string s;
    if (NotFinite(v, s)) return s;
    // Negative zero ends here as well; to_chars would write it as "-0".
    if (v == 0) return "0";
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string();
}

int Utf8Length(const std::string& s) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character, so counting the others counts the starts.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

char32_t NextCodePoint(std::string_view s, size_t& i) {
    // The caller must make sure that i is below s.size(); the first byte is read unchecked.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    // The leading bits tell how many bytes follow: 110 one, 1110 two, 11110 three. Anything else
    // from 0x80 up cannot start a character.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The length bits are masked off, then each further byte adds six bits: E2 82 AC gives 0x2,
    // 0x82 and at last 0x20AC.
    char32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            // Moves past the first byte only, so that a good character right after a broken one is
            // still read.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

namespace {


// Code points drawn onto the character before them rather than as characters of their own.
bool Extends(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) ||  // combining accents
           (c >= 0x0483 && c <= 0x0489) ||  // Cyrillic combining marks
           (c >= 0x0591 && c <= 0x05BD) ||  // Hebrew points
           (c >= 0x064B && c <= 0x065F) ||  // Arabic vowel marks
           (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) ||  // marks for symbols (the keycap)
           (c >= 0xFE00 && c <= 0xFE0F) ||  // variation selectors (text or emoji look)
           (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||  // skin tones
           (c >= 0xE0020 && c <= 0xE007F) ||  // tag letters of subdivision flags
           (c >= 0xE0100 && c <= 0xE01EF);
}

bool RegionalLetter(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

}  // namespace

int CharactersShown(std::string_view s) {
    int n = 0;
    bool joinNext = false;  // after a zero-width joiner the next code point joins in
    bool openFlag = false;  // one regional letter waiting for its pair
    for (size_t i = 0; i < s.size();) {
        const char32_t c = NextCodePoint(s, i);
        if (c == 0x200D) {
            // A joiner at the very start has nothing to join to, so the next code point still
            // counts.
            joinNext = n > 0;
            continue;
        }
        if (joinNext) {
            joinNext = false;
            openFlag = false;
            continue;
        }
        // A mark with no character before it counts as one itself.
        if (n > 0 && Extends(c)) continue;
        if (RegionalLetter(c)) {
            // Letters pair off from the left: of three in a row the second completes a flag and
            // the third opens another, which makes two.
            if (openFlag) {
                openFlag = false;
                continue;
            }
            openFlag = true;
            ++n;
            continue;
        }
        openFlag = false;
        ++n;
    }
    return n;
}

}  // namespace sv::format
