/*
 * Turns the text of an input script into steps once, then replays them frame by frame into the
 * engine's scripted input. Parsing checks names, values and ranges, so applying can rely on from
 * being at least 1 and not above to. No state is kept between frames: what is sent depends only on
 * the steps and the frame number passed in.
 */
#include "app/InputScript.hpp"

#include <cstdlib>

#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"

namespace app {
namespace {

bool Number(const std::string& s, unsigned long long& out) {
    // Nine digits at most keep strtoull from overflowing, and the digit test refuses the signs and
    // spaces it would accept.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 9) return false;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return out >= 1;
}

}  // namespace

// On failure out still holds the entries before the bad one, so go by the return value.
bool ParseInputScript(const std::string& text, std::vector<InputStep>& out, std::string& error) {
    out.clear();
    // The <= lets an empty text or a trailing comma yield an empty entry, which is refused.
    for (size_t p = 0; p <= text.size();) {
        const size_t c = std::min(text.find(',', p), text.size());
        const std::string entry = text.substr(p, c - p);
        p = c + 1;
        const size_t at = entry.find('@');
        // Searching from the @ keeps a minus sign in the value apart from the range: Move=-1@5-10
        // gives frames 5 to 10.
        const size_t dash = at == std::string::npos ? std::string::npos : entry.find('-', at);
        InputStep s;
        bool ok = at != std::string::npos && at > 0 && dash != std::string::npos &&
                  Number(entry.substr(at + 1, dash - at - 1), s.from) &&
                  Number(entry.substr(dash + 1), s.to) && s.from <= s.to;
        if (ok) {
            std::string head = entry.substr(0, at);
            const size_t eq = head.find('=');
            if (eq != std::string::npos) {
                char* end = nullptr;
                const std::string v = head.substr(eq + 1);
                const float f = std::strtof(v.c_str(), &end);
                // The whole value must be read as a number; NaN fails both comparisons.
                ok = eq > 0 && !v.empty() && end && *end == '\0' && f >= -1 && f <= 1;
                s.value = f;
                head = head.substr(0, eq);
            }
            s.name = head;
        }
        if (!ok) {
            error =
                "--input needs NAME@FROM-TO or NAME=VALUE@FROM-TO entries (VALUE -1..1, frames from 1), got "
                "'" +
                entry + "'";
            return false;
        }
        out.push_back(s);
    }
    return true;
}

void ApplyInputScript(const std::vector<InputStep>& steps, unsigned long long frame, sv::Engine& engine) {
    auto& in = engine.System<sv::InputSystem>().scripted();
    // Button edges are sent on exact frames, so frame numbers must not be skipped: Fire@3-5
    // presses on 3 and releases on 6. An axis is set again on each frame of its range.
    for (const InputStep& s : steps) {
        if (s.value) {
            if (frame >= s.from && frame <= s.to) in.SetAxisFor(s.name, *s.value, 1);
        } else if (frame == s.from) {
            in.Press(s.name);
        } else if (frame == s.to + 1) {
            in.Release(s.name);
        }
    }
}

}  // namespace app
