#pragma once
// A recording of what reached the input layer, frame by frame: every key, pointer, touch,
// typed text and named axis or button that a source (the window, the scripted source) handed
// in, with the input frame it was taken in, and the notes a source attached for its own use.
// Fed back in the same frames, it drives a run of the same seed to the same result; the
// input layer's own derived input (the touch controls' publishing) is never on the tape, it
// comes again from the touches.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sv {

struct TapeEvent {
    enum class Kind : uint8_t {
        Key,            // a: key code, b: 1 down / 0 up
        JoystickAxis,   // a: pad, b: axis, x: value
        MousePosition,  // x, y
        MouseDelta,     // x, y
        Scroll,         // x, y
        TouchDown,      // a: finger, x, y
        TouchMove,
        TouchUp,
        Text,           // text
        Axis,           // a: source, text: name, x: value
        Button,         // a: source, text: name, b: pressed
        Withdraw,       // a: source
        Note,           // text: anything a source wants to find again on playback
    };
    TapeEvent(Kind k = Kind::Key, uint32_t a_ = 0, int32_t b_ = 0, float x_ = 0, float y_ = 0, std::string text_ = {})
        : kind(k), a(a_), b(b_), x(x_), y(y_), text(std::move(text_)) {}

    Kind kind = Kind::Key;
    uint32_t a = 0;
    int32_t b = 0;
    float x = 0, y = 0;
    std::string text;

    bool operator==(const TapeEvent&) const = default;
};

class InputTape {
  public:
    struct Entry {
        uint64_t frame;  // input frames since the recording began, from 0
        TapeEvent event;
        bool operator==(const Entry&) const = default;
    };

    void Add(uint64_t frame, TapeEvent e);
    // Input frames covered (one past the last recorded frame when nothing came after it).
    uint64_t frames() const { return frames_; }
    void SetFrames(uint64_t n) { frames_ = n; }
    const std::vector<Entry>& entries() const { return entries_; }
    bool operator==(const InputTape&) const = default;

    // Plain text, one line per event ("frame kind fields"), floats written so they read back
    // exactly, names and text percent-escaped; the last line gives the frame count.
    std::string Write() const;
    // False, with the line and the reason in error, for text that is not a tape.
    static bool Read(std::string_view text, InputTape& out, std::string* error = nullptr);

  private:
    std::vector<Entry> entries_;  // in the order they came
    uint64_t frames_ = 0;
};

}  // namespace sv
