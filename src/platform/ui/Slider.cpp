/*
 * Turns pointer positions and assigned values into a slider value or a scroll bar position, and
 * anchors the parts that show it. In both controls, changes after creation go through Set, which
 * bounds the value, moves the anchors and then tells listeners if asked. The direction picks the
 * axis and whether it is mirrored, so one calculation serves all four directions.
 */
#include "platform/ui/Slider.hpp"

#include <cmath>

namespace sv {

namespace {

int AxisOf(SliderDirection d) {
    return (d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft) ? 0 : 1;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

// The rectangle that takes touches for a part: its parent (the fill or handle area).
const UiRect* AreaOf(const Ref<UiRect>& part) {
    // Null when the part is unset or has no parent; the callers then fall back to another
    // rectangle.
    const UiRect* rt = part.get();
    if (!rt || !rt->transform().parent()) return nullptr;
    return rt->transform().parent()->object().Get<UiRect>();
}

}  // namespace

// ---- Slider ---------------------------------------------------------------------------

float Slider::ClampValue(float v) const {
    // The minimum may lie above the maximum, for a reversed range or between two setter calls, so
    // the bounds are sorted first. NaN becomes the lower bound.
    const float lo = std::fmin(min_, max_), hi = std::fmax(min_, max_);
    if (std::isnan(v)) v = lo;
    v = math::Clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    if (v == value_) {
        // The same value can still need new anchors: 5 moves from 0.5 to 0.25 when the range grows
        // from 0..10 to 0..20.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range has no span to divide by.
    if (math::Approximately(min_, max_)) return 0;
    return math::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(math::LerpUnclamped(min_, max_, math::Clamp01(n)));
}

void Slider::UpdateVisuals() {
    const int i = AxisOf(direction);
    const bool rev = Reversed(direction);
    const float n = normalizedValue();
    if (UiRect* f = fillRect.get()) {
        // Only the anchors along the axis are written. At n = 0.3 a reversed fill covers 0.7..1
        // and the handle sits at 0.7.
        f->anchorMin[i] = rev ? 1 - n : 0;
        f->anchorMax[i] = rev ? 1 : n;
    }
    if (UiRect* h = handleRect.get()) {
        h->anchorMin[i] = h->anchorMax[i] = rev ? 1 - n : n;
    }
}

void Slider::SetFromPointer(const Vector2& screen) {
    const UiRect* area = AreaOf(handleRect);
    if (!area) area = AreaOf(fillRect);
    if (!area) area = Get<UiRect>();
    if (!area) return;
    const Rect r = area->ScreenRect();
    const int i = AxisOf(direction);
    if (r.size()[i] <= 0) return;
    // On an area from 100 to 300, a pointer at 150 gives 0.25, or 0.75 when reversed.
    float n = math::Clamp01((screen[i] - r.min()[i]) / r.size()[i]);
    if (Reversed(direction)) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnCreate() {
    Control::OnCreate();
    // Assigned directly, so creation bounds the initial value without calling listeners.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEvent& e) {
    Control::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

// ---- Scrollbar ------------------------------------------------------------------------

float Scrollbar::Step(float v) const {
    if (std::isnan(v)) v = 0;
    v = math::Clamp01(v);
    // Five steps have four gaps: 0.3 becomes 1.2, rounds to 1 and gives 0.25. Counts of 0 and 1
    // leave the value continuous, which also avoids dividing by zero.
    if (steps_ > 1) v = std::round(v * (steps_ - 1)) / static_cast<float>(steps_ - 1);
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    v = Step(v);
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = std::isnan(s) ? 0 : math::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    steps_ = n < 0 ? 0 : n;
    Set(value_, true);
}

void Scrollbar::UpdateVisuals() {
    UiRect* h = handleRect.get();
    if (!h) return;
    const int i = AxisOf(direction);
    const int j = 1 - i;
    // The value moves the handle through the space it leaves free. At value 0.25 and size 0.2 it
    // covers 0.2..0.4, or 0.6..0.8 when reversed.
    float lo = value_ * (1 - size_);
    if (Reversed(direction)) lo = 1 - size_ - lo;
    h->anchorMin[i] = lo;
    h->anchorMax[i] = lo + size_;
    h->anchorMin[j] = 0;
    h->anchorMax[j] = 1;
}

void Scrollbar::SetFromPointer(const Vector2& screen) {
    const UiRect* area = AreaOf(handleRect);
    if (!area) area = Get<UiRect>();
    if (!area) return;
    const Rect r = area->ScreenRect();
    const int i = AxisOf(direction);
    const float track = r.size()[i] * (1 - size_);
    // A handle that fills the track has nowhere to go, so the value stays.
    if (track <= 0) return;
    // The pointer less the grab offset is the handle's centre; half the handle's length less is
    // its start. On a track of 0..200 with size 0.2, a centre at 100 starts at 80 of 160 free
    // units: 0.5.
    const float handleStart = (screen - grabOffset_)[i] - r.min()[i] - r.size()[i] * size_ * 0.5f;
    float v = math::Clamp01(handleStart / track);
    if (Reversed(direction)) v = 1 - v;
    SetValue(v);
}

void Scrollbar::OnCreate() {
    Control::OnCreate();
    value_ = Step(value_);
    UpdateVisuals();
}

void Scrollbar::OnPointerDown(PointerEvent& e) {
    Control::OnPointerDown(e);
    if (!IsInteractable()) return;
    // Grabbing the handle keeps the finger where it took hold; a touch on the track moves
    // the handle's centre there.
    const UiRect* h = handleRect.get();
    const Rect hr = h ? h->ScreenRect() : Rect();
    // Must be set before SetFromPointer and holds for the whole drag. Pressing at 110 on a handle
    // centred at 100 stores 10, so the handle does not jump.
    grabOffset_ = (h && hr.Contains(e.position)) ? e.position - hr.center() : Vector2(0);
    SetFromPointer(e.position);
}

void Scrollbar::OnDrag(PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace sv
