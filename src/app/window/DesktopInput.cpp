/*
 * Turns SDL events into input state for one frame. Handle feeds keys and mouse buttons through
 * Press, which derives the down and up edges, and adds motion, wheel and text to running totals.
 * Pointer events are appended as they arrive. BeginFrame has to run before a frame's events, and
 * SetSurface has to have given the current size, since mouse and finger positions are both
 * converted with it.
 */
#include "app/window/DesktopInput.hpp"

#include <SDL.h>

namespace app {

// Held flags and the mouse position carry over; only what belongs to a single frame is cleared.
void DesktopInput::BeginFrame() {
    for (State& s : keys_) s.down = s.up = false;
    for (State& s : mouse_) s.down = s.up = false;
    anyKeyDown_ = false;
    mouseDelta_ = Vector2(0);
    wheel_ = 0;
    pointer_.clear();
    typed_.clear();
}

// A size or scale of zero or less becomes 1, so conversions never work with an empty surface.
void DesktopInput::SetSurface(int w, int h, float sx, float sy) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
    scaleX_ = sx > 0 ? sx : 1;
    scaleY_ = sy > 0 ? sy : 1;
}

// Edges come from a change of held, so a repeated press adds none. A press and release within one
// frame leaves both down and up set with held false.
void DesktopInput::Press(State& s, bool pressed) {
    if (pressed && !s.held) s.down = true;
    if (!pressed && s.held) s.up = true;
    s.held = pressed;
}

// Scales first, then flips y: with height 1080 and scale 2, window y 100 becomes 880.
Vector2 DesktopInput::ToPixels(float x, float y) const {
    return {x * scaleX_, float(height_) - y * scaleY_};
}

void DesktopInput::ReleaseAll() {
    for (State& s : keys_) Press(s, false);
    for (int b = 0; b < kMouseButtons; ++b) {
        // The pointer release is queued before Press clears held, at the last known mouse
        // position.
        if (mouse_[b].held && b == SDL_BUTTON_LEFT) pointer_.push_back({PointerPhase::Up, -1, mousePosition_});
        Press(mouse_[b], false);
    }
}

void DesktopInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;  // held keys do not go down again
            const int k = e.key.keysym.scancode;
            if (!Valid(k)) break;
            const bool pressed = e.type == SDL_KEYDOWN;
            if (pressed && !keys_[k].held) anyKeyDown_ = true;
            Press(keys_[k], pressed);
            break;
        }
        case SDL_TEXTINPUT: typed_ += e.text.text; break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as touches
            // SDL's y grows downwards, hence the minus.
            mouseDelta_ += Vector2(float(e.motion.xrel), float(-e.motion.yrel));
            mousePosition_ = ToPixels(float(e.motion.x), float(e.motion.y));
            if (mouse_[SDL_BUTTON_LEFT].held) pointer_.push_back({PointerPhase::Move, -1, mousePosition_});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = e.button.button;
            if (!ValidButton(b)) break;
            const bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
            mousePosition_ = ToPixels(float(e.button.x), float(e.button.y));
            if (pressed && !mouse_[b].held) anyKeyDown_ = true;
            // Only the left button presses interface controls.
            if (b == SDL_BUTTON_LEFT && pressed != mouse_[b].held)
                pointer_.push_back({pressed ? PointerPhase::Down : PointerPhase::Up, -1, mousePosition_});
            // Comes last because the checks above compare against the old held state.
            Press(mouse_[b], pressed);
            break;
        }
        case SDL_MOUSEWHEEL: wheel_ += e.wheel.preciseY; break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions come as fractions of the window.
            const Vector2 p(e.tfinger.x * float(width_), (1.0f - e.tfinger.y) * float(height_));
            const PointerPhase phase = e.type == SDL_FINGERDOWN   ? PointerPhase::Down
                                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
            // Finger ids are large numbers; the interface wants small ones that stay unique
            // while the finger is down.
            pointer_.push_back({phase, int(e.tfinger.fingerId & 0x3FFFFFFF), p});
            break;
        }
        default: break;
    }
}

}  // namespace app
