/*
 * Writes the window's side of a frame as text notes on the input system, and reads such notes back
 * into a HostFrame. Note and Take both lean on last_: a value that has not changed is left out
 * when writing and inherited when reading, so frames must be taken in the order they were noted.
 * ApplyHostFrame then hands a frame to the engine: pauses, pointer mode and bindings, screen size,
 * shortcuts and step length.
 */
#include "app/window/HostTape.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/window/KeyBindings.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/UiSystem.hpp"

namespace app {
namespace {
// Notes of the window's own, apart from what other sources note on the same tape.
constexpr std::string_view kHostNote = "host ";

// Nine significant digits are enough for a float to read back as exactly the same value.
std::string FloatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// The words are views into s, so its text must outlive them. Runs of spaces give no empty words.
std::vector<std::string_view> HostWords(std::string_view s) {
    std::vector<std::string_view> w;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        const size_t b = i;
        while (i < s.size() && s[i] != ' ') ++i;
        if (i > b) w.push_back(s.substr(b, i - b));
    }
    return w;
}

// The whole text must be the number: "12x" fails because parsing stops at the x, though out
// already holds 12 by then.
bool WholeNumber(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool Flag(std::string_view s, bool& out) {
    if (s != "0" && s != "1") return false;
    out = s == "1";
    return true;
}
}  // namespace

void HostBindings::Apply(sv::InputSystem& in, bool look) {
    // A captured mouse only looks around; a free one points at the interface.
    in.mouseDrivesPointer = !look;
    sv::InputConfiguration* c = in.GetPlayerConfiguration(sv::PlayerID::One);
    if (!c) return;
    // Binding again is skipped unless the configuration, its axis count or the look mode differs
    // from the last time.
    if (c == config_ && c->axisCount() == axes_ && look == look_) return;
    ApplyDesktopBindings(*c, look);
    config_ = c;
    // Counted after binding, so axes the bindings themselves add do not look like a change on the
    // next call.
    axes_ = c->axisCount();
    look_ = look;
}

void HostTape::Note(sv::InputSystem& in, const HostFrame& f) {
    const std::string host(kHostNote);
    // The step is written for every frame, even when equal to the last; Take refuses a frame
    // without it.
    in.Note(host + "step " + FloatText(f.seconds));
    if (first_ || f.width != last_.width || f.height != last_.height)
        in.Note(host + "screen " + std::to_string(f.width) + " " + std::to_string(f.height));
    if (first_ || f.look != last_.look) in.Note(host + "look " + (f.look ? "1" : "0"));
    if (first_ || f.touch != last_.touch) in.Note(host + "touch " + (f.touch ? "1" : "0"));
    // Pauses and shortcuts are events, not states: each one is written, in order, with no
    // comparison to the last frame.
    for (bool p : f.pauses) in.Note(host + "pause " + (p ? "1" : "0"));
    for (sv::KeyCode k : f.shortcuts) in.Note(host + "key " + std::to_string(int(k)));
    first_ = false;
    last_ = f;
}

bool HostTape::Take(const sv::InputSystem& in, HostFrame& f, std::string& error) {
    // Starts from the last frame for the values that may be left out; the events must not be
    // inherited, or they would happen again.
    f = last_;
    f.pauses.clear();
    f.shortcuts.clear();
    bool stepped = false;
    for (const std::string& note : in.PendingNotes()) {
        if (note.rfind(kHostNote, 0) != 0) continue;
        const auto w = HostWords(std::string_view(note).substr(kHostNote.size()));
        bool ok = !w.empty();
        if (ok && w[0] == "step" && w.size() == 2) {
            // strtof needs a terminated string, which a view into the note is not.
            const std::string v(w[1]);
            char* end = nullptr;
            f.seconds = std::strtof(v.c_str(), &end);
            // The whole word must be used up. NaN fails both comparisons, so it is refused too.
            ok = end && *end == '\0' && f.seconds >= 0 && f.seconds < 3600;
            stepped = true;
        } else if (ok && w[0] == "screen" && w.size() == 3) {
            ok = WholeNumber(w[1], f.width) && WholeNumber(w[2], f.height) && f.width >= 0 && f.height >= 0;
        } else if (ok && w[0] == "look" && w.size() == 2) {
            ok = Flag(w[1], f.look);
        } else if (ok && w[0] == "touch" && w.size() == 2) {
            ok = Flag(w[1], f.touch);
        } else if (ok && w[0] == "pause" && w.size() == 2) {
            bool p = false;
            ok = Flag(w[1], p);
            f.pauses.push_back(p);
        } else if (ok && w[0] == "key" && w.size() == 2) {
            int k = 0;
            ok = WholeNumber(w[1], k);
            f.shortcuts.push_back(sv::KeyCode(k));
        } else {
            ok = false;
        }
        if (!ok) {
            error = "a damaged window note '" + note + "'";
            return false;
        }
    }
    if (!stepped) {
        error = "a frame without its step";
        return false;
    }
    // Reached only on success: a damaged frame leaves last_ as it was, though f may be partly
    // filled.
    last_ = f;
    return true;
}

void ApplyScreenSize(sv::Engine& engine, int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (auto* ui = engine.FindSystem<sv::UiSystem>();
        ui && (ui->screenWidth() != width || ui->screenHeight() != height))
        ui->SetScreenSize(width, height);
    if (auto* rs = engine.FindSystem<sv::RenderSystem>())
        for (sv::Camera* c : rs->Cameras()) {
            // Set on every call, unlike the interface's size, so a camera added since the last
            // frame gets it too.
            c->pixelWidth = width;
            c->pixelHeight = height;
        }
}

void ApplyHostFrame(sv::Engine& engine, const HostFrame& f, HostBindings& bindings) {
    sv::InputSystem& in = engine.System<sv::InputSystem>();
    // Applied one by one in order, so a pause and a resume within one frame both reach the engine.
    for (bool p : f.pauses) engine.SetAppPaused(p);
    in.touchInterface = f.touch;
    bindings.Apply(in, f.look);
    ApplyScreenSize(engine, f.width, f.height);
    if (!f.shortcuts.empty())
        if (auto* ui = engine.FindSystem<sv::UiSystem>())
            for (sv::KeyCode k : f.shortcuts) PressShortcut(*ui, k);
    engine.clock.GiveFrameSeconds(f.seconds);
}

}  // namespace app
