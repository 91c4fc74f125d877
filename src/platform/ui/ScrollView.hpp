#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging, with inertia and an
// elastic or hard edge, and a normalised position (0,0 the lower-left end, 1,1 the upper-right).
#include "platform/ui/Slider.hpp"

namespace sv {

enum class MovementType {
    Unrestricted,  // the content can be dragged anywhere
    Elastic,       // past the edges it stretches, then springs back
    Clamped        // it stops at the edges
};

class ScrollView : public Component, public PointerListener {
  public:
    uint8_t PointerKinds() const override { return static_cast<uint8_t>(PointerKind::Drag); }
    Ref<UiRect> content;
    // The visible window; this object's own rectangle when not set.
    Ref<UiRect> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    // The normalised position, after every frame in which the content moved (by a drag, by
    // inertia or by code).
    UiEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& n);
    float horizontalNormalizedPosition() const { return NormalizedOn(0); }
    void SetHorizontalNormalizedPosition(float n) { SetNormalizedOn(0, n); }
    float verticalNormalizedPosition() const { return NormalizedOn(1); }
    void SetVerticalNormalizedPosition(float n) { SetNormalizedOn(1, n); }

    // Content units per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(const Vector2& v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2(0); }
    bool dragging() const { return dragging_; }
    UiRect* viewRect() const;

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;

  private:
    struct Span {
        Vector2 min{0}, max{0};
        Vector2 size() const { return max - min; }
        bool operator==(const Span&) const = default;
    };
    // Bounds in canvas units; the content's grow to the view's size where they are smaller.
    bool Measure(Span& view, Span& content) const;
    // How far the content, moved by delta (canvas units), lies past the view's edges.
    Vector2 Offset(const Vector2& delta) const;
    float NormalizedOn(int axis) const;
    void SetNormalizedOn(int axis, float n);
    // Canvas units per unit of the content's parent space.
    Vector2 ContentParentScale() const;
    void SetContentPosition(Vector2 p);
    void UpdateScrollbars(const Span& view, const Span& content);
    void HookScrollbars();
    void UnhookScrollbars();

    Vector2 velocity_{0};
    bool dragging_ = false;
    Vector2 pointerStart_{0};  // canvas units
    Vector2 contentStart_{0};
    Vector2 prevPosition_{0};
    Span prevView_, prevContent_;
    bool hasPrev_ = false;
    bool updatingScrollbars_ = false;
    Ref<Scrollbar> hookedH_, hookedV_;
    ListenerId hookH_ = 0, hookV_ = 0;
};

}  // namespace sv
