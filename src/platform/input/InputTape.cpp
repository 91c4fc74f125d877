/*
 * Keeps a list of input events with their frame numbers and converts it to and from plain text.
 * Write puts one event on a line as frame, kind and fields, and closes with a line giving the
 * total number of frames. Read checks the same layout strictly and hands over a tape only if the
 * whole text is sound. The two switch statements mirror each other, so a change to the fields of
 * one kind has to be made in both.
 */
#include "platform/input/InputTape.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace sv {

namespace {
// Indexed by the value of TapeEvent::Kind, so the order must match that enum. The words are also
// the file format: renaming one makes existing tapes unreadable.
constexpr const char* kKindNames[] = {"key",  "pad",  "mouse", "delta", "scroll", "down",   "move",
                                      "up",   "text", "axis",  "button", "withdraw", "note"};
constexpr size_t kKinds = sizeof(kKindNames) / sizeof(kKindNames[0]);

// Bytes outside printable ASCII, '%' and the space go as %XX, so a field is one word.
std::string Escape(std::string_view s) {
    std::string out;
    // Read as unsigned, so bytes from 0x80 up compare and print as positive numbers. "a b%"
    // becomes "a%20b%25".
    for (unsigned char c : s) {
        if (c <= ' ' || c >= 0x7f || c == '%') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    // Empty text needs a word of its own or the line would be a field short. It cannot be mistaken
    // for a real percent sign, which is written %25.
    return out.empty() ? std::string("%") : out;  // a lone '%' stands for the empty text
}

bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    if (s == "%") return true;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both hex digits must be there: "%4" has size 2, and 0 + 2 >= 2 fails.
        if (i + 2 >= s.size()) return false;
        unsigned v = 0;
        auto [p, ec] = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
        // Comparing the end pointer refuses "%4G", where the conversion stops after one digit.
        if (ec != std::errc() || p != s.data() + i + 3) return false;
        out += static_cast<char>(v);
        i += 2;
    }
    return true;
}

std::string Float(float v) {
    char buf[32];
    // Nine significant digits are enough to get the same float back: 0.1f is written as
    // 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Splits a line at spaces; a run of them counts as one. The words are views into the line, so its
// text must outlive them.
struct Words {
    std::vector<std::string_view> w;
    explicit Words(std::string_view line) {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && line[i] == ' ') ++i;
            const size_t start = i;
            while (i < line.size() && line[i] != ' ') ++i;
            if (i > start) w.push_back(line.substr(start, i - start));
        }
    }
};

// Accepts a word only if the whole of it is a number that fits the type: "12x", a value too large,
// or "-1" for an unsigned field is refused.
template <class T>
bool Number(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool FloatOf(std::string_view s, float& out) {
    // strtof needs a terminated string, which a view does not promise. Infinity and NaN are
    // refused along with trailing characters.
    std::string z(s);
    char* end = nullptr;
    out = std::strtof(z.c_str(), &end);
    return end && *end == '\0' && !z.empty() && std::isfinite(out);
}
}  // namespace

void InputTape::Add(uint64_t frame, TapeEvent e) {
    entries_.push_back({frame, std::move(e)});
    // An event in frame 5 makes the tape at least 6 frames long. Frames should be added in rising
    // order, because Read turns back a tape where they fall.
    if (frame + 1 > frames_) frames_ = frame + 1;
}

std::string InputTape::Write() const {
    std::string out;
    for (const Entry& en : entries_) {
        const TapeEvent& e = en.event;
        out += std::to_string(en.frame);
        out += ' ';
        out += kKindNames[static_cast<size_t>(e.kind)];
        using K = TapeEvent::Kind;
        switch (e.kind) {
            case K::Key: out += ' ' + std::to_string(e.a) + ' ' + std::to_string(e.b); break;
            case K::JoystickAxis:
                out += ' ' + std::to_string(e.a) + ' ' + std::to_string(e.b) + ' ' + Float(e.x);
                break;
            case K::MousePosition:
            case K::MouseDelta:
            case K::Scroll: out += ' ' + Float(e.x) + ' ' + Float(e.y); break;
            case K::TouchDown:
            case K::TouchMove:
            case K::TouchUp: out += ' ' + std::to_string(e.a) + ' ' + Float(e.x) + ' ' + Float(e.y); break;
            case K::Text:
            case K::Note: out += ' ' + Escape(e.text); break;
            case K::Axis: out += ' ' + std::to_string(e.a) + ' ' + Escape(e.text) + ' ' + Float(e.x); break;
            case K::Button:
                out += ' ' + std::to_string(e.a) + ' ' + Escape(e.text) + ' ' + std::to_string(e.b);
                break;
            case K::Withdraw: out += ' ' + std::to_string(e.a); break;
        }
        out += '\n';
    }
    // Comes last on purpose: Read takes its absence as the sign of a tape cut short.
    out += "frames " + std::to_string(frames_) + '\n';
    return out;
}

bool InputTape::Read(std::string_view text, InputTape& out, std::string* error) {
    // Filled on the side and moved to out at the very end, so a failed read leaves the caller's
    // tape untouched.
    InputTape t;
    size_t lineNo = 0;
    bool ended = false;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        // The last line may lack its newline; it then runs to the end of the text.
        const std::string_view line = text.substr(pos, nl == std::string_view::npos ? text.size() - pos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        ++lineNo;
        if (line.empty()) continue;
        if (ended) return fail("text after the frame count");
        const Words words(line);
        const auto& w = words.w;
        // Must be tested before the event fields, since "frames" would fail there as a frame
        // number.
        if (w.size() == 2 && w[0] == "frames") {
            uint64_t n = 0;
            if (!Number(w[1], n)) return fail("the frame count is not a number");
            // The count may exceed the last event, for quiet frames at the end, but not fall
            // short: after an event in frame 3 it must be at least 4.
            if (!t.entries_.empty() && n < t.entries_.back().frame + 1) return fail("the frame count ends before the last event");
            t.frames_ = n;
            ended = true;
            continue;
        }
        if (w.size() < 2) return fail("too few fields");
        uint64_t frame = 0;
        if (!Number(w[0], frame)) return fail("the frame is not a number");
        if (!t.entries_.empty() && frame < t.entries_.back().frame) return fail("frames go backwards");
        // kKinds is one past the last valid index and stands for "not found".
        size_t kind = kKinds;
        for (size_t k = 0; k < kKinds; ++k)
            if (w[1] == kKindNames[k]) kind = k;
        if (kind == kKinds) return fail("unknown event '" + std::string(w[1]) + "'");
        TapeEvent e;
        e.kind = static_cast<TapeEvent::Kind>(kind);
        using K = TapeEvent::Kind;
        // Counts the words after frame and kind. It comes first in each && chain below, so w[2]
        // and later are read only when they exist.
        auto fields = [&](size_t n) { return w.size() == n + 2; };
        bool ok = true;
        switch (e.kind) {
            case K::Key: ok = fields(2) && Number(w[2], e.a) && Number(w[3], e.b); break;
            case K::JoystickAxis: ok = fields(3) && Number(w[2], e.a) && Number(w[3], e.b) && FloatOf(w[4], e.x); break;
            case K::MousePosition:
            case K::MouseDelta:
            case K::Scroll: ok = fields(2) && FloatOf(w[2], e.x) && FloatOf(w[3], e.y); break;
            case K::TouchDown:
            case K::TouchMove:
            case K::TouchUp: ok = fields(3) && Number(w[2], e.a) && FloatOf(w[3], e.x) && FloatOf(w[4], e.y); break;
            case K::Text:
            case K::Note: ok = fields(1) && Unescape(w[2], e.text); break;
            case K::Axis: ok = fields(3) && Number(w[2], e.a) && Unescape(w[3], e.text) && FloatOf(w[4], e.x); break;
            case K::Button: ok = fields(3) && Number(w[2], e.a) && Unescape(w[3], e.text) && Number(w[4], e.b); break;
            case K::Withdraw: ok = fields(1) && Number(w[2], e.a); break;
        }
        if (!ok) return fail("bad fields for '" + std::string(w[1]) + "'");
        t.entries_.push_back({frame, std::move(e)});
    }
    if (!ended) return fail("the frame count is missing (a cut-off tape)");
    out = std::move(t);
    return true;
}

}  // namespace sv
