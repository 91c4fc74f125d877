#pragma once
// A source of input written by code: tests and the headless pilot press named buttons, move
// named axes, press keys and touch the screen with it, and the input layer takes it in at the
// start of each input step, exactly like input from the window. Durations count input steps
// (frames).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/KeyCode.hpp"
#include "platform/math/Math.hpp"

namespace sv {

class InputSystem;

class ScriptedInput {
  public:
    // Source id under which scripted named input is published.
    static constexpr uint32_t kSourceId = 0xFFFFFF00u;

    // Named buttons: held until released, for a number of frames, or for one frame.
    void Press(const std::string& button);
    void Release(const std::string& button);
    void Hold(const std::string& button, int frames);
    void Tap(const std::string& button) { Hold(button, 1); }
    // Named axes: a value until cleared, or for a number of frames.
    void SetAxis(const std::string& axis, float value);
    void SetAxisFor(const std::string& axis, float value, int frames);
    void ClearAxis(const std::string& axis);
    // Keys (letters, digits, the mouse's buttons).
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void TapKey(KeyCode key);
    // A finger: down and up again in the next frame, or a drag over frames (down at from,
    // then in steps to to, then up).
    void TouchTap(const Vector2& at);
    void TouchDrag(const Vector2& from, const Vector2& to, int frames);
    // A finger kept on the glass, known by the caller's slot number: the first call puts it down
    // at `at`, later ones move it there; it stays until lifted (or Clear()).
    void TouchHold(int slot, const Vector2& at);
    void TouchLift(int slot);
    bool touchHeld(int slot) const;
    void TypeText(const std::string& utf8);
    // Lets go of everything.
    void Clear();
    // Nothing held, nothing pending.
    bool idle() const;

    // Engine side: this frame's share, fed into the input layer.
    void Apply(InputSystem& in);

  private:
    struct Timed {
        std::string name;
        int frames;  // < 0: until released
        float value = 0;
    };
    // A key change or typed text, applied in the order they were asked for.
    struct KeyStep {
        KeyCode key;
        bool down;
        int delay;  // frames to wait before it applies
        std::string text;
    };
    struct Gesture {
        int finger;
        Vector2 from, to;
        int frames;
        int step = -1;  // -1: not yet down
    };

    std::vector<Timed> buttons_;
    std::vector<Timed> axes_;
    std::vector<KeyStep> keys_;
    std::vector<KeyCode> heldKeys_;  // pressed by the script and not yet released
    std::vector<Gesture> gestures_;
    struct Held {
        int slot;
        int finger;
        Vector2 at;
        bool down = false, moved = false, lift = false;
    };
    std::vector<Held> held_;
    bool releaseAll_ = false;
    int nextFinger_ = 100;
};

}  // namespace sv
