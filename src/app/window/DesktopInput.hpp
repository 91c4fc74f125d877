#pragma once
// What the keyboard, mouse and touch screen did, gathered from the window's events: keys and
// buttons held with their down and up edges for this frame, mouse movement, and the pointer
// presses, moves and releases in the order they happened. Positions are drawable pixels with
// the origin at the lower-left corner, y up, as the interface counts them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"

union SDL_Event;

namespace app {

using sv::Vector2;

enum class PointerPhase : uint8_t { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase;
    int id;  // -1 the mouse, 0 and up fingers
    Vector2 position;
};

class DesktopInput {
public:
    static constexpr int kKeyCount = 512;  // SDL scancodes
    static constexpr int kMouseButtons = 6;

    // Forgets this frame's edges, movement and pointer events; call before pumping events.
    void BeginFrame();
    // The drawable's size and how many drawable pixels one window unit is.
    void SetSurface(int drawableWidth, int drawableHeight, float pixelsPerUnitX, float pixelsPerUnitY);
    void Handle(const SDL_Event& e);
    // Lets go of everything (focus lost): held keys and buttons report their release.
    void ReleaseAll();

    bool KeyHeld(int scancode) const { return Valid(scancode) && keys_[scancode].held; }
    bool KeyDown(int scancode) const { return Valid(scancode) && keys_[scancode].down; }
    bool KeyUp(int scancode) const { return Valid(scancode) && keys_[scancode].up; }
    bool AnyKeyDown() const { return anyKeyDown_; }
    // Mouse buttons: 1 left, 2 middle, 3 right (SDL's numbers).
    bool MouseHeld(int button) const { return ValidButton(button) && mouse_[button].held; }
    bool MouseDown(int button) const { return ValidButton(button) && mouse_[button].down; }
    bool MouseUp(int button) const { return ValidButton(button) && mouse_[button].up; }
    // Movement this frame in window units (relative while the pointer is captured).
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 mousePosition() const { return mousePosition_; }
    float wheel() const { return wheel_; }
    const std::vector<PointerEvent>& pointerEvents() const { return pointer_; }
    // Text typed this frame (UTF-8), for text entry.
    const std::string& typedText() const { return typed_; }

private:
    struct State {
        bool held = false, down = false, up = false;
    };
    static bool Valid(int k) { return k >= 0 && k < kKeyCount; }
    static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }
    static void Press(State& s, bool pressed);
    Vector2 ToPixels(float windowX, float windowY) const;

    std::array<State, kKeyCount> keys_{};
    std::array<State, kMouseButtons> mouse_{};
    bool anyKeyDown_ = false;
    Vector2 mouseDelta_{0}, mousePosition_{0};
    float wheel_ = 0;
    std::vector<PointerEvent> pointer_;
    std::string typed_;
    int width_ = 1, height_ = 1;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace app
