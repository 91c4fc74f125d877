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

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& e) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& e) = 0;
};

// The one interface for pointer events. `PointerKinds()` says which of the hooks below the
// component takes; the others are never called.
class PointerListener {
  public:
    virtual ~IPointerHoverHandler() = default;
    virtual void OnPointerEnter(PointerEvent& e) = 0;
    virtual void OnPointerExit(PointerEvent& e) = 0;
};

// A press and a release over the same handler, without a drag in between.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& e) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(PointerEvent& e) {}
    virtual void OnDrag(PointerEvent& e) = 0;
    virtual void OnEndDrag(PointerEvent& e) {}
    // Controls that follow the finger at once (sliders, joysticks) skip the few pixels of
    // slack that let a tap on a scrolling list still count as a tap.
    virtual bool UsesDragThreshold() const { return true; }
};

}  // namespace sv
