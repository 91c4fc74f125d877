#pragma once
// Pointer events (a finger or the mouse) and the listener interface that components implement
// to receive them. A press goes to the first component at or above the touched graphic that
// handles it; that component keeps the pointer until it is released.
#include <cstdint>

#include "platform/core/Ref.hpp"
#include "platform/math/Math.hpp"

namespace sv {

class SceneObject;

// Pointer id of the mouse; fingers use their own ids (0 and up).
inline constexpr int kMousePointerId = -1;

struct PointerEvent {
    int pointerId = kMousePointerId;
    Vector2 position{0};             // screen pixels, origin at the lower-left corner
    Vector2 delta{0};                // movement since the previous event of this pointer
    Vector2 pressPosition{0};        // where the pointer went down
    Ref<SceneObject> pressedObject;  // the topmost graphic's object at the press
    bool dragging = false;
};

// What a listener takes; a press goes to the first component that takes presses, a drag to
// the first that takes drags, and so on, so one object may split the work among components.
enum class PointerKind : uint8_t { Down = 1, Up = 2, Click = 4, Drag = 8, Hover = 16 };

constexpr uint8_t operator|(PointerKind a, PointerKind b) {
    return static_cast<uint8_t>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr uint8_t operator|(uint8_t a, PointerKind b) { return static_cast<uint8_t>(a | static_cast<uint8_t>(b)); }

// The one interface for pointer events. `PointerKinds()` says which of the hooks below the
// component takes; the others are never called.
class PointerListener {
  public:
    virtual ~PointerListener() = default;
    virtual uint8_t PointerKinds() const = 0;
    bool Takes(PointerKind k) const { return (PointerKinds() & static_cast<uint8_t>(k)) != 0; }

    virtual void OnPointerDown(PointerEvent&) {}
    virtual void OnPointerUp(PointerEvent&) {}
    // A press and a release over the same listener, without a drag in between.
    virtual void OnPointerClick(PointerEvent&) {}
    // The mouse pointer came over the listener, or left it (hover feedback; fingers never hover).
    virtual void OnPointerEnter(PointerEvent&) {}
    virtual void OnPointerExit(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}
    // Controls that follow the finger at once (sliders, joysticks) skip the few pixels of
    // slack that let a tap on a scrolling list still count as a tap.
    virtual bool UsesDragThreshold() const { return true; }
};

}  // namespace sv
