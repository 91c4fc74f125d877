#pragma once
// The interface's engine side: the screen, the canvases, hit tests, pointer dispatch, the
// focused text entry and the drawing order.
//
// Screen points are pixels with the origin at the lower-left corner, y up. The window host
// converts its own coordinates once and feeds pointers through the input layer, which calls
// PointerDown / PointerMove / PointerUp here during the frame's input step. Tests and the
// headless pilot can call them directly, or Click() a point or an object.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/EngineSystem.hpp"
#include "platform/ui/Pointer.hpp"
#include "platform/ui/Rect.hpp"

namespace sv {

class Control;

class Canvas;
class Graphic;
class TextField;

// One graphic in drawing order, with where it lands on the screen. Valid until objects are
// next destroyed (the end of the frame); build the list again each frame.
struct DrawItem {
    Graphic* graphic = nullptr;
    Rect screenRect;
    bool clipped = false;
    Rect clip;        // screen pixels, when clipped
    float alpha = 1;  // canvas groups' alpha, to multiply into the graphic's colour
    bool blocksPointer = true;
    int sortingOrder = 0;
};

enum class EditKey { Backspace, Submit, Cancel };

class UiSystem : public EngineSystem {
  public:
    // Pixels a pointer must travel before a press becomes a drag (scrolling a list).
    float dragThreshold = 10;

    Vector2 screenSize() const { return screen_; }
    int screenWidth() const { return static_cast<int>(screen_.x); }
    int screenHeight() const { return static_cast<int>(screen_.y); }
    // The window writes its size here; headless runs keep a phone-like landscape default.
    void SetScreenSize(int width, int height);
    // Pixels at each edge the interface keeps clear of (a phone's notch, rounded corners and
    // system bars): root canvases are laid out and scaled inside what is left, the safe area.
    void SetSafeInsets(float left, float top, float right, float bottom);
    // The safe area in screen pixels (the whole screen without insets); at least a pixel wide.
    Rect safeArea() const;

    // Pointers (fingers by id, the mouse as kMousePointerId).
    void PointerDown(int id, const Vector2& p);
    void PointerMove(int id, const Vector2& p);
    // Returns the object whose click handler took the release as a click, if any.
    SceneObject* PointerUp(int id, const Vector2& p);
    void CancelAllPointers();
    // Where the mouse rests (no button needed): the control under it hears it enter, the one
    // it left hears it leave. Call it whenever the mouse may have moved or the screen changed.
    void PointerHover(const Vector2& p);
    // The mouse left the window.
    void ClearHover();
    // The object whose hover handler has the mouse, if any.
    SceneObject* hoveredObject() const;
    bool IsPointerDown(int id) const;

    // A tap at a point: press and release at once. Returns the object whose click handler
    // took it, or nullptr when the tap hit nothing that clicks (or something in front of it).
    SceneObject* Click(const Vector2& p);
    // A tap at the centre of the visible part of an object's rectangle.
    SceneObject* Click(const SceneObject& obj);

    // The topmost graphic that takes touches at a point; nullptr over empty screen.
    Graphic* CastRay(const Vector2& p) const;
    // Every graphic that takes touches at a point, topmost first.
    std::vector<Graphic*> CastRayAll(const Vector2& p) const;
    bool IsPointerOverUi(const Vector2& p) const { return CastRay(p) != nullptr; }

    // Text entry: the field that has the keyboard, and what the keyboard sends it.
    TextField* focusedField() const;
    void SetFocus(TextField* field);
    void TypeText(std::string_view utf8);
    void PressEditKey(EditKey key);

    // The controls on the active objects of the active canvases (those bearing `name` when one
    // is given), back to front: a walk of the interface alone, not of the whole world.
    std::vector<Control*> ScreenControls(std::string_view name = {}) const;

    // Every visible graphic of every active canvas, back to front.
    void BuildDrawList(std::vector<DrawItem>& out) const;
    std::vector<DrawItem> DrawList() const;
    // Brings every rectangle's Transform in step with the current screen.
    void SyncLayout() const;

    // Engine side.
    void RegisterCanvas(Canvas& c);
    void UnregisterCanvas(Canvas& c);
    void OnSceneLoaded(int buildIndex) override;

  private:
    struct Pointer {
        int id = 0;
        Vector2 position{0}, pressPosition{0};
        Ref<SceneObject> pressedObject;
        Ref<Component> down, click, drag;
        bool dragging = false;
        bool eligibleForClick = true;
    };
    struct CanvasEntry {
        Ref<Canvas> canvas;
        uint64_t sequence = 0;
    };

    Pointer* FindPointer(int id);
    const Pointer* FindPointer(int id) const;
    PointerEvent EventFor(const Pointer& p, const Vector2& delta) const;
    void BeginDrag(Pointer& p, PointerEvent& e);
    std::vector<Canvas*> SortedCanvases() const;

    Vector2 screen_{1920, 1080};
    float insetLeft_ = 0, insetTop_ = 0, insetRight_ = 0, insetBottom_ = 0;
    std::vector<Pointer> pointers_;
    std::vector<CanvasEntry> canvases_;
    uint64_t nextSequence_ = 0;
    Ref<TextField> focused_;
    Ref<Component> hovered_;
};

// The running engine's interface system.
inline UiSystem& Ui() {
    return Engine::Current().System<UiSystem>();
}

}  // namespace sv
