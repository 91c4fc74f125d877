/*
 * Collects input requested by code and hands it to the input layer one step at a time. The request
 * methods only change lists of buttons, axes, key steps and touches; nothing reaches the input
 * layer until Apply runs. Each Apply first withdraws what was published before, carries out a
 * pending Clear, then goes through buttons, axes, keys and touches, dropping entries that have run
 * out. Durations therefore count calls of Apply.
 */
#include "platform/input/ScriptedInput.hpp"

#include <algorithm>

#include "platform/input/InputSystem.hpp"

namespace sv {

namespace {

template <class V>
auto FindNamed(V& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(), [&](auto& t) { return t.name == name; });
}

}  // namespace

// A button already counting down from Hold becomes held without limit; a second entry of the same
// name is never added.
void ScriptedInput::Press(const std::string& button) {
    auto it = FindNamed(buttons_, button);
    if (it != buttons_.end())
        it->frames = -1;
    else
        buttons_.push_back({button, -1});
}

void ScriptedInput::Release(const std::string& button) {
    auto it = FindNamed(buttons_, button);
    if (it != buttons_.end()) buttons_.erase(it);
}

void ScriptedInput::Hold(const std::string& button, int frames) {
    // Zero must not get through: Apply publishes before it looks at the count, so the button would
    // still be down for one step. A negative count would mean held until released.
    if (frames <= 0) return;
    auto it = FindNamed(buttons_, button);
    if (it != buttons_.end())
        it->frames = frames;
    else
        buttons_.push_back({button, frames});
}

void ScriptedInput::SetAxis(const std::string& axis, float value) {
    SetAxisFor(axis, value, -1);
}

void ScriptedInput::SetAxisFor(const std::string& axis, float value, int frames) {
    // Zero leaves an existing setting of the axis as it was; a negative count lasts until
    // ClearAxis.
    if (frames == 0) return;
    auto it = FindNamed(axes_, axis);
    if (it != axes_.end()) {
        it->value = value;
        it->frames = frames;
    } else {
        axes_.push_back({axis, frames, value});
    }
}

void ScriptedInput::ClearAxis(const std::string& axis) {
    auto it = FindNamed(axes_, axis);
    if (it != axes_.end()) axes_.erase(it);
}

void ScriptedInput::PressKey(KeyCode key) {
    keys_.push_back({key, true, 0, {}});
}
void ScriptedInput::ReleaseKey(KeyCode key) {
    keys_.push_back({key, false, 0, {}});
}

void ScriptedInput::TapKey(KeyCode key) {
    keys_.push_back({key, true, 0, {}});
    // The delay of 1 puts the release in the Apply after the press, so the key is down for one
    // full step.
    keys_.push_back({key, false, 1, {}});
}

void ScriptedInput::TouchTap(const Vector2& at) {
    // With zero frames there is no move stage: one Apply puts the finger down and the next lifts
    // it.
    gestures_.push_back({nextFinger_++, at, at, 0});
}

void ScriptedInput::TouchDrag(const Vector2& from, const Vector2& to, int frames) {
    // At least one move is made, so the finger reaches the end point before it lifts.
    gestures_.push_back({nextFinger_++, from, to, frames < 1 ? 1 : frames});
}

void ScriptedInput::TouchHold(int slot, const Vector2& at) {
    for (Held& h : held_)
        if (h.slot == slot && !h.lift) {
            // The flag adds up over several calls before one Apply, which then sends a single move
            // to the latest place.
            h.moved = h.moved || h.at != at;
            h.at = at;
            return;
        }
    // Also reached when the slot's former finger is waiting to lift; the new touch gets its own
    // finger number, so the two stay apart.
    held_.push_back({slot, nextFinger_++, at});
}

void ScriptedInput::TouchLift(int slot) {
    // Only marks the finger. Apply sends the lift and then drops the entry.
    for (Held& h : held_)
        if (h.slot == slot) h.lift = true;
}

bool ScriptedInput::touchHeld(int slot) const {
    for (const Held& h : held_)
        if (h.slot == slot && !h.lift) return true;
    return false;
}

void ScriptedInput::TypeText(const std::string& utf8) {
    // Empty text is dropped because Apply tells text from key steps by the text being non-empty.
    if (!utf8.empty()) keys_.push_back({KeyCode::None, false, 0, utf8});
}

void ScriptedInput::Clear() {
    buttons_.clear();
    axes_.clear();
    keys_.clear();
    // Keys and fingers already down need an up event, which only Apply can send, so their release
    // is left to it.
    releaseAll_ = true;
}

bool ScriptedInput::idle() const {
    return buttons_.empty() && axes_.empty() && keys_.empty() && gestures_.empty() && held_.empty() &&
           !releaseAll_;
}

void ScriptedInput::Apply(InputSystem& in) {
    in.Withdraw(kSourceId);
    if (releaseAll_) {
        releaseAll_ = false;
        for (KeyCode k : heldKeys_) in.KeyEvent(k, false);
        heldKeys_.clear();
        // A gesture still at step -1 was never put down, so it gets no up event.
        for (auto& g : gestures_)
            if (g.step >= 0) in.TouchUp(g.finger, g.step >= g.frames ? g.to : g.from);
        gestures_.clear();
        for (Held& h : held_)
            if (h.down) in.TouchUp(h.finger, h.at);
        held_.clear();
    }
    for (auto& b : buttons_) {
        in.PublishButton(kSourceId, b.name, true);
        // Counted after publishing, so Hold(name, 3) is published in exactly three calls. Negative
        // counts are never touched and so never reach the 0 that removes an entry.
        if (b.frames > 0) --b.frames;
    }
    std::erase_if(buttons_, [](const Timed& t) { return t.frames == 0; });
    for (auto& a : axes_) {
        in.PublishAxis(kSourceId, a.name, a.value);
        if (a.frames > 0) --a.frames;
    }
    std::erase_if(axes_, [](const Timed& t) { return t.frames == 0; });
    // Keys due now, in order; later steps wait for their frame.
    std::vector<KeyStep> later;
    for (auto& k : keys_) {
        if (k.delay > 0) {
            --k.delay;
            later.push_back(k);
        } else if (!k.text.empty()) {
            in.TypeText(k.text);
        } else {
            in.KeyEvent(k.key, k.down);
            // Removing the key before adding it keeps it listed once even if it is pressed twice,
            // and a release simply leaves it out.
            std::erase(heldKeys_, k.key);
            if (k.down) heldKeys_.push_back(k.key);
        }
    }
    keys_ = std::move(later);
    // One stage per call. A drag over 4 frames takes six: down, moves to 0.25, 0.5, 0.75 and 1 of
    // the way, then up.
    for (auto& g : gestures_) {
        if (g.step < 0) {
            in.TouchDown(g.finger, g.from);
            g.step = 0;
        } else if (g.step >= g.frames) {
            in.TouchUp(g.finger, g.to);
            g.step = g.frames + 1;  // done
        } else {
            ++g.step;
            in.TouchMove(g.finger, math::Lerp(g.from, g.to, static_cast<float>(g.step) / g.frames));
        }
    }
    std::erase_if(gestures_, [](const Gesture& g) { return g.step > g.frames; });
    for (Held& h : held_) {
        if (!h.down) {
            in.TouchDown(h.finger, h.at);
            h.down = true;
        } else if (h.moved) {
            in.TouchMove(h.finger, h.at);
        }
        h.moved = false;
        // A finger held and lifted before its first Apply goes down and up within this one pass.
        if (h.lift) in.TouchUp(h.finger, h.at);
    }
    std::erase_if(held_, [](const Held& h) { return h.lift; });
}

}  // namespace sv
