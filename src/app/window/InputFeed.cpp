/*
 * Translates SDL events into calls on the game's input layer. Handle is the entry point: keys and
 * mouse buttons go through the two lookup functions, while pointer positions become drawable
 * pixels with y counted upwards. Fingers, and the mouse when it stands in for one, pass through
 * Touch, which gives each SDL finger a small number kept until it lifts. Held keys and fingers are
 * remembered so that ReleaseAll can let go of them. SetSurface has to run before positions arrive,
 * since the size and scale start at 1.
 */
#include "app/window/InputFeed.hpp"

#include <SDL.h>

#include <cstdlib>

#include "platform/input/InputSystem.hpp"

namespace app {

using sv::KeyCode;

// Letters and digits pass straight through, named keys go through the switch, and the keypad and
// function keys are worked out by offset at the end. Whatever matches none of these gives None,
// which Handle ignores.
sv::KeyCode KeyCodeFromSdl(int k) {
    // Printable keys and the few control keys share their numbers with the game's codes.
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9')) return KeyCode(k);
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back key does what Esc does: back, pause
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_CLEAR:
            return KeyCode::Clear;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_NUMLOCKCLEAR:
            return KeyCode::Numlock;
        case SDLK_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK:
            return KeyCode::ScrollLock;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_LGUI:
            return KeyCode::LeftWindows;
        case SDLK_RGUI:
            return KeyCode::RightWindows;
        case SDLK_MODE:
            return KeyCode::AltGr;
        case SDLK_HELP:
            return KeyCode::Help;
        case SDLK_PRINTSCREEN:
            return KeyCode::Print;
        case SDLK_SYSREQ:
            return KeyCode::SysReq;
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS:
            return KeyCode::KeypadEquals;
        default:
            break;
    }
    // Both numberings run from 1 to 9 without gaps, so the distance from 1 carries over: SDLK_KP_3
    // is 2 past SDLK_KP_1 and gives Keypad1 + 2.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return KeyCode(int(KeyCode::Keypad1) + (k - SDLK_KP_1));
    // SDL places the keypad's 0 after its 9, so the offset rule above cannot cover it.
    if (k == SDLK_KP_0) return KeyCode::Keypad0;
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    // SDL's code for F13 does not follow the one for F12, so the function keys need two ranges,
    // each with its own base.
    if (k >= SDLK_F13 && k <= SDLK_F15) return KeyCode(int(KeyCode::F13) + (k - SDLK_F13));
    return KeyCode::None;
}

// SDL counts the middle button before the right one and starts at 1, so the numbers are mapped one
// by one instead of shifted.
int MouseButtonFromSdl(int b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// Sizes or scales that are zero or negative become 1, so positions are never multiplied by zero or
// mirrored.
void InputFeed::SetSurface(int w, int h, float sx, float sy) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
    scaleX_ = sx > 0 ? sx : 1;
    scaleY_ = sy > 0 ? sy : 1;
}

// Scales first and flips afterwards, because the height is already in drawable pixels. With a
// height of 1080 and a scale of 2, window y 100 becomes 1080 - 200 = 880.
sv::Vector2 InputFeed::ToPixels(float x, float y) const {
    return {x * scaleX_, float(height_) - y * scaleY_};
}

// Looks up the game's number for an SDL finger. Only a touch going down passes create; for an
// unknown finger that moves or lifts the answer is -1, and the map stays unchanged.
int InputFeed::Finger(int64_t sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The smallest number no finger on the glass uses, as phones number their touches.
    auto taken = [&](int n) {
        for (const auto& [id, f] : fingers_)
            if (f == n) return true;
        return false;
    };
    // Numbers are reused once free: with fingers 0 and 1 down, lifting 0 and touching again gives
    // 0, while the other finger keeps 1.
    int n = 0;
    while (taken(n)) ++n;
    fingers_[sdlFinger] = n;
    return n;
}

namespace {
// The finger the mouse stands in for; SDL numbers real fingers from 0 upwards per device.
constexpr int64_t kMouseFinger = -0x5eed;
}  // namespace

// Only clears the flag; the next finger going down sets it again in Touch. With the mouse as a
// finger or on a touch-only device it does nothing.
void InputFeed::UsingKeysAndMouse(sv::InputSystem& in) {
    if (!mouseIsFinger_ && !touchOnly_) in.touchInterface = false;
}

void InputFeed::Touch(int kind, int64_t sdlFinger, const sv::Vector2& p, sv::InputSystem& in) {
    const int f = Finger(sdlFinger, kind == SDL_FINGERDOWN);
    if (f < 0) return;  // a finger that went down before the window had focus
    if (kind == SDL_FINGERDOWN) {
        in.touchInterface = true;
        in.TouchDown(f, p);
    } else if (kind == SDL_FINGERMOTION) {
        in.TouchMove(f, p);
    } else {
        in.TouchUp(f, p);
        // The number is given back only after the lift is reported, so a new finger cannot take it
        // while the input layer still has it down.
        fingers_.erase(sdlFinger);
    }
}

void InputFeed::Handle(const SDL_Event& e, sv::InputSystem& in) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode k = KeyCodeFromSdl(e.key.keysym.sym);
            // Keys without a game code stop here, before they could hide the touch controls.
            if (k == KeyCode::None) break;
            const bool down = e.type == SDL_KEYDOWN;
            // Esc is also a phone's back key: it leaves the touch controls as they are.
            if (down && k != KeyCode::Escape) UsingKeysAndMouse(in);
            // A held key repeats only for text editing.
            if (down && e.key.repeat && k != KeyCode::Backspace) break;
            // Repeats were dropped above, so a key let go by ReleaseAll while still physically
            // held stays up until it is pressed anew; Backspace is the exception.
            in.KeyEvent(k, down);
            if (down)
                heldKeys_.insert(int(k));
            else
                heldKeys_.erase(int(k));
            break;
        }
        case SDL_TEXTINPUT:
            // Typed characters come from SDL's text event, not from key codes, so keyboard layout
            // and shift are already worked out.
            in.TypeText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as touches
            if (mouseIsFinger_) {
                // Movement counts as a drag only with the left button held; the window position is
                // turned into pixels as for a click.
                if (e.motion.state & SDL_BUTTON_LMASK)
                    Touch(SDL_FINGERMOTION, kMouseFinger, ToPixels(float(e.motion.x), float(e.motion.y)), in);
                break;
            }
            // A resting hand nudges the mouse; only a real move means the player took it.
            if (std::abs(e.motion.xrel) + std::abs(e.motion.yrel) > 2) UsingKeysAndMouse(in);
            if (captured_) {
                // SDL counts downward movement as positive, so y is negated to match the upward
                // axis: a yrel of 5 at scale 2 reports -10.
                in.AddMouseDelta({float(e.motion.xrel) * scaleX_, float(-e.motion.yrel) * scaleY_});
            } else {
                lastMouse_ = ToPixels(float(e.motion.x), float(e.motion.y));
                in.SetMousePosition(lastMouse_);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report a touch as a mouse click; without this check one tap would
            // arrive twice, as a finger and as the mouse button.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = MouseButtonFromSdl(e.button.button);
            if (b < 0) break;
            if (mouseIsFinger_) {
                // Only the left button acts as the finger; the others are swallowed in this mode.
                if (b == 0)
                    Touch(e.type == SDL_MOUSEBUTTONDOWN ? SDL_FINGERDOWN : SDL_FINGERUP, kMouseFinger,
                          ToPixels(float(e.button.x), float(e.button.y)), in);
                break;
            }
            if (e.type == SDL_MOUSEBUTTONDOWN) UsingKeysAndMouse(in);
            // The position is written before the button event, so the press lands where the click
            // happened even without a movement event first. While captured the pointer has no
            // meaningful place, so it is left alone.
            if (!captured_) {
                lastMouse_ = ToPixels(float(e.button.x), float(e.button.y));
                in.SetMousePosition(lastMouse_);
            }
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            in.KeyEvent(sv::MouseButton(b), down);
            if (down)
                heldKeys_.insert(int(sv::MouseButton(b)));
            else
                heldKeys_.erase(int(sv::MouseButton(b)));
            break;
        }
        case SDL_MOUSEWHEEL:
            if (!mouseIsFinger_) UsingKeysAndMouse(in);
            in.AddMouseScroll({e.wheel.preciseX, e.wheel.preciseY});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions come as fractions of the window.
            const sv::Vector2 p(e.tfinger.x * float(width_), (1.0f - e.tfinger.y) * float(height_));
            // These positions are already drawable pixels, so ToPixels would scale them twice. A
            // touch a quarter of the way down an 800 pixel surface has y 600.
            Touch(int(e.type), int64_t(e.tfinger.fingerId), p, in);
            break;
        }
        default:
            break;
    }
}

// Sends a release for each remembered key, mouse button and finger, then forgets them. Later
// movement of a finger still on the glass is ignored, because Finger no longer knows it.
void InputFeed::ReleaseAll(sv::InputSystem& in) {
    for (int k : heldKeys_) in.KeyEvent(KeyCode(k), false);
    heldKeys_.clear();
    // Only finger numbers are stored, not their last places, so the lift is reported at the
    // current mouse position.
    for (const auto& [id, f] : fingers_) in.TouchUp(f, in.mousePosition());
    fingers_.clear();
}

}  // namespace app
