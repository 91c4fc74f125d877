#pragma once
// What a window hands the game besides the input layer's events, so that a recorded window
// run plays the same frames again, headless or in another window: each frame's real seconds,
// the screen's size, whether the desktop bindings were written for mouse look, the touch
// interface flag, the app going to the background and back, and the shortcut keys that
// pressed on-screen buttons. Recording writes them as notes on the input tape (only what
// changed, the frame's seconds every frame); playback reads them back and applies them to the
// engine exactly where the window does.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/KeyCode.hpp"

namespace sv {
class Engine;
class InputSystem;
}  // namespace sv

namespace app {

struct HostFrame {
    float seconds = 1.0f / 60.0f;  // the frame's real seconds
    int width = 0, height = 0;     // the screen in pixels (0: never set, a headless run)
    bool look = false;             // bindings for mouse look (pointer captured)
    bool touch = false;            // the touch interface is showing
    std::vector<bool> pauses;      // app pause changes in this frame, in order
    std::vector<sv::KeyCode> shortcuts;
};

// The desktop bindings as the window keeps them: rewritten when player one's configuration,
// its size or the mouse mode changes.
class HostBindings {
  public:
    void Apply(sv::InputSystem& in, bool look);

  private:
    const void* config_ = nullptr;
    size_t axes_ = 0;
    bool look_ = false;
};

class HostTape {
  public:
    // Recording: notes this frame's host input (before the frame's step).
    void Note(sv::InputSystem& in, const HostFrame& frame);
    // Playback: this frame's host input from the tape's notes; the screen, look and touch
    // carry over from earlier frames. False (with the reason) for a damaged note.
    bool Take(const sv::InputSystem& in, HostFrame& frame, std::string& error);

  private:
    bool first_ = true;
    HostFrame last_;
};

// The screen's size for the interface and every camera, as the window writes it before the
// frame and its drawer while drawing.
void ApplyScreenSize(sv::Engine& engine, int width, int height);

// Applies a frame's host input as the window does before the step (a played-back frame).
void ApplyHostFrame(sv::Engine& engine, const HostFrame& frame, HostBindings& bindings);

}  // namespace app
