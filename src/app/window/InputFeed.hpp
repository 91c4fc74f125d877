#pragma once
// The window's events, written into the input layer: keys (as the game's key codes), mouse
// buttons, movement and wheel, touches and typed text. Positions become drawable pixels with
// the origin at the lower-left corner, as the interface counts them. While the pointer is
// captured for mouse look, the mouse only reports movement and does not press interface
// controls.
#include <cstdint>
#include <map>
#include <set>

#include "platform/input/KeyCode.hpp"
#include "platform/math/Math.hpp"

union SDL_Event;

namespace sv {
class InputSystem;
}

namespace app {

// The game's key code for an SDL key; KeyCode::None for keys the game has no code for.
sv::KeyCode KeyCodeFromSdl(int sdlKeycode);
// The game's mouse button number (0 left, 1 right, 2 middle, 3 and 4 the side buttons) for
// an SDL button, or -1.
int MouseButtonFromSdl(int sdlButton);

class InputFeed {
  public:
    // The drawable's size and how many drawable pixels one window unit is.
    void SetSurface(int drawableWidth, int drawableHeight, float pixelsPerUnitX, float pixelsPerUnitY);
    void SetPointerCaptured(bool captured) { captured_ = captured; }
    // The mouse stands in for one finger (trying the touch controls on a desktop): its left
    // button touches, its movement while held drags, and the touch controls stay shown.
    void SetMouseIsFinger(bool on) { mouseIsFinger_ = on; }
    bool mouseIsFinger() const { return mouseIsFinger_; }
    // A phone: the touch controls stay whatever keys arrive (a screen keyboard's typing, a
    // paired keyboard's back key).
    void SetTouchScreenOnly(bool on) { touchOnly_ = on; }
    bool pointerCaptured() const { return captured_; }

    void Handle(const SDL_Event& e, sv::InputSystem& in);
    // Focus lost: everything held is let go, every finger lifted.
    void ReleaseAll(sv::InputSystem& in);

    sv::Vector2 ToPixels(float windowX, float windowY) const;

  private:
    int Finger(int64_t sdlFinger, bool create);
    // Keys or the mouse were used: the touch controls give way to the key legend.
    void UsingKeysAndMouse(sv::InputSystem& in);
    void Touch(int kind, int64_t sdlFinger, const sv::Vector2& p, sv::InputSystem& in);

    int width_ = 1, height_ = 1;
    float scaleX_ = 1, scaleY_ = 1;
    bool captured_ = false;
    bool mouseIsFinger_ = false;
    bool touchOnly_ = false;
    std::set<int> heldKeys_;
    std::map<int64_t, int> fingers_;  // SDL finger -> the game's finger number
    sv::Vector2 lastMouse_{0};
};

}  // namespace app
