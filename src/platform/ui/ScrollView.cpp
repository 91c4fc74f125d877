/*
 * Moves a content rectangle against a view rectangle by drag, velocity, spring or a normalised
 * position set from code or a scroll bar. Drag events place the content relative to where the
 * press began; OnLateFrame then does the free movement, derives a velocity from what the drag did,
 * and tells scroll bars and listeners. Measure supplies both rectangles in canvas units, and
 * Offset turns them into the correction that drag, spring and clamp share. The content's position
 * is in its parent's units, so canvas distances are divided by ContentParentScale before they are
 * applied.
 */
#include "platform/ui/ScrollView.hpp"

#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/ui/Canvas.hpp"

namespace sv {

namespace {

constexpr float kEpsilon = 1e-4f;

// How far a drag past the edge moves the content: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result stays below viewSize however far the pull goes. With a view of 200, a pull of 100
    // gives 1 - 1 / 1.275, about 0.216, so the content shows about 43 past the edge.
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Pointer positions are divided by this to get canvas units; without a rectangle or canvas they
// pass through unchanged.
float PixelsPerUnit(const Component& c) {
    const auto* rt = c.Get<UiRect>();
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

}  // namespace

UiRect* ScrollView::viewRect() const {
    if (UiRect* v = viewport.get()) return v;
    return Get<UiRect>();
}

bool ScrollView::Measure(Span& view, Span& contentSpan) const {
    const UiRect* vp = viewRect();
    const UiRect* ct = content.get();
    if (!vp || !ct) return false;
    const Rect vr = vp->CanvasRect();
    const Rect cr = ct->CanvasRect();
    view = {vr.min(), vr.max()};
    contentSpan = {cr.min(), cr.max()};
    for (int i = 0; i < 2; ++i) {
        const float excess = view.size()[i] - contentSpan.size()[i];
        if (excess > 0) {  // smaller content counts as filling the view around its pivot
            // Content at 30..70 in a view of 0..100 with pivot 0.5 has an excess of 60 and grows
            // by 30 on both sides to 0..100.
            contentSpan.min[i] -= excess * ct->pivot[i];
            contentSpan.max[i] += excess * (1 - ct->pivot[i]);
        }
    }
    return true;
}

Vector2 ScrollView::Offset(const Vector2& delta) const {
    Vector2 off(0);
    if (movementType == MovementType::Unrestricted) return off;
    Span v, c;
    if (!Measure(v, c)) return off;
    for (int i = 0; i < 2; ++i) {
        if (!(i == 0 ? horizontal : vertical)) continue;
        const float lo = c.min[i] + delta[i], hi = c.max[i] + delta[i];
        // After Measure the content is at least as large as the view, so a gap can open at one end
        // only. With a view of 0..100 and content of 0..300, a delta of 20 leaves a gap at the low
        // end and gives -20; a delta of -220 puts the high end at 80 and gives 20.
        if (lo > v.min[i] + kEpsilon)
            off[i] = v.min[i] - lo;
        else if (hi < v.max[i] - kEpsilon)
            off[i] = v.max[i] - hi;
    }
    return off;
}

float ScrollView::NormalizedOn(int axis) const {
    Span v, c;
    if (!Measure(v, c)) return 0;
    const float hidden = c.size()[axis] - v.size()[axis];
    // Nothing is hidden, so there is no distance to divide by; the answer is one end or the other.
    if (hidden <= kEpsilon) return v.min[axis] > c.min[axis] + kEpsilon ? 1.0f : 0.0f;
    // With a view of 0..100 and content at -50..250, 200 units are hidden and 50 of them lie
    // before the view: 0.25.
    return (v.min[axis] - c.min[axis]) / hidden;
}

void ScrollView::SetNormalizedOn(int axis, float n) {
    Span v, c;
    UiRect* ct = content.get();
    if (!ct || !Measure(v, c) || std::isnan(n)) return;
    const float hidden = c.size()[axis] - v.size()[axis];
    // The inverse of NormalizedOn. For n = 0.5 with 200 hidden and the view starting at 0, the
    // content must start at -100; from -50 that is a delta of -50, or -25 in a parent scaled by 2.
    // n is not clamped, so a value outside 0..1 places the content past an edge.
    const float delta = (v.min[axis] - n * hidden) - c.min[axis];
    if (std::fabs(delta) < kEpsilon) return;
    Vector2 p = ct->anchoredPosition();
    const Vector2 scale = ContentParentScale();
    if (scale[axis] == 0) return;
    p[axis] += delta / scale[axis];
    ct->SetAnchoredPosition(p);
}

Vector2 ScrollView::normalizedPosition() const {
    return {NormalizedOn(0), NormalizedOn(1)};
}

void ScrollView::SetNormalizedPosition(const Vector2& n) {
    SetNormalizedOn(0, n.x);
    SetNormalizedOn(1, n.y);
}

Vector2 ScrollView::ContentParentScale() const {
    const UiRect* ct = content.get();
    if (!ct || !ct->transform().parent()) return Vector2(1);
    return FrameOf(*ct->transform().parent()).scale;
}

void ScrollView::SetContentPosition(Vector2 p) {
    UiRect* ct = content.get();
    if (!ct) return;
    const Vector2 now = ct->anchoredPosition();
    // A switched-off axis keeps its present position, whatever the drag or inertia worked out for
    // it.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) ct->SetAnchoredPosition(p);
}

void ScrollView::OnCreate() {
    EnsureRect(object());
}

void ScrollView::OnEnabled() {
    // The first late frame then only records a baseline: it updates the bars but raises no event
    // and derives no velocity from an outdated position.
    hasPrev_ = false;
    HookScrollbars();
}

void ScrollView::OnDisabled() {
    dragging_ = false;
    velocity_ = Vector2(0);
    UnhookScrollbars();
}

void ScrollView::HookScrollbars() {
    // Unhooking first keeps a repeated call from leaving two listeners on one bar.
    UnhookScrollbars();
    Ref<ScrollView> self(this);
    if (Scrollbar* h = horizontalScrollbar.get()) {
        // Remembers which bar holds the listener, because the public reference may point to
        // another bar by the time it is removed.
        hookedH_ = h;
        hookH_ = h->onValueChanged.AddListener([self](float v) {
            if (ScrollView* s = self.get()) s->SetHorizontalNormalizedPosition(v);
        });
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        hookedV_ = v;
        hookV_ = v->onValueChanged.AddListener([self](float x) {
            if (ScrollView* s = self.get()) s->SetVerticalNormalizedPosition(x);
        });
    }
}

void ScrollView::UnhookScrollbars() {
    if (Scrollbar* h = hookedH_.get()) h->onValueChanged.RemoveListener(hookH_);
    if (Scrollbar* v = hookedV_.get()) v->onValueChanged.RemoveListener(hookV_);
    hookedH_.reset();
    hookedV_.reset();
}

void ScrollView::UpdateScrollbars(const Span& v, const Span& c) {
    if (Scrollbar* h = horizontalScrollbar.get()) {
        h->SetSize(c.size().x > 0 ? math::Clamp01(v.size().x / c.size().x) : 1.0f);
        // Set without notifying, or the bar's listener would move the content in turn, and a bar
        // with steps would snap it to a rounded position.
        h->SetValueWithoutNotify(NormalizedOn(0));
    }
    if (Scrollbar* s = verticalScrollbar.get()) {
        s->SetSize(c.size().y > 0 ? math::Clamp01(v.size().y / c.size().y) : 1.0f);
        s->SetValueWithoutNotify(NormalizedOn(1));
    }
}

void ScrollView::OnBeginDrag(PointerEvent& e) {
    UiRect* ct = content.get();
    if (!ct) return;
    dragging_ = true;
    velocity_ = Vector2(0);
    pointerStart_ = e.pressPosition / PixelsPerUnit(*this);  // the content stays under the finger
    contentStart_ = ct->anchoredPosition();
}

void ScrollView::OnDrag(PointerEvent& e) {
    UiRect* ct = content.get();
    if (!dragging_ || !ct) return;
    const Vector2 scale = ContentParentScale();
    if (scale.x == 0 || scale.y == 0) return;
    const Vector2 pointer = e.position / PixelsPerUnit(*this);
    // Worked out from the start of the drag, not added up from event to event, so the edge
    // correction of one event does not build up in the next.
    Vector2 p = contentStart_ + (pointer - pointerStart_) / scale;
    const Vector2 now = ct->anchoredPosition();
    const Vector2 off = Offset((p - now) * scale) / scale;
    p += off;  // at the edge
    // p now sits exactly at the edge; the elastic mode gives back a reduced part of the overshoot.
    // An offset of -100 in a view of 200 leaves the content about 43 past the edge.
    if (movementType == MovementType::Elastic) {
        Span v, c;
        Measure(v, c);
        for (int i = 0; i < 2; ++i)
            if (off[i] != 0) p[i] -= RubberDelta(off[i] * scale[i], v.size()[i]) / scale[i];
    }
    SetContentPosition(p);
}

void ScrollView::OnEndDrag(PointerEvent&) {
    // The velocity is kept, so OnLateFrame can carry the movement on.
    dragging_ = false;
}

void ScrollView::OnLateFrame() {
    // The bar references can be changed while the view is enabled; this moves the listeners over
    // to the new bars.
    const bool rehook =
        horizontalScrollbar.get() != hookedH_.get() || verticalScrollbar.get() != hookedV_.get();
    if (rehook) HookScrollbars();
    UiRect* ct = content.get();
    if (!ct) return;
    const float dt = Engine::Current().clock.RealFrameTime();
    const Vector2 scale = ContentParentScale();
    if (scale.x == 0 || scale.y == 0) return;
    if (dt > 0 && !dragging_) {
        const Vector2 off = Offset(Vector2(0)) / scale;
        if (off != Vector2(0) || velocity_ != Vector2(0)) {
            const Vector2 now = ct->anchoredPosition();
            Vector2 p = now;
            for (int i = 0; i < 2; ++i) {
                // Past an edge the spring takes over from inertia on that axis, starting from the
                // current velocity so that a fling runs on smoothly.
                if (movementType == MovementType::Elastic && off[i] != 0) {
                    float speed = velocity_[i];
                    p[i] = math::SpringTowards(p[i], p[i] + off[i], speed, elasticity, dt);
                    // A remainder below one unit per second counts as rest, so the movement ends
                    // instead of creeping on.
                    if (std::fabs(speed) < 1) speed = 0;
                    velocity_[i] = speed;
                } else if (inertia) {
                    // The power makes the slowing independent of the frame rate: at 0.135, a speed
                    // of 1000 falls to about 367 after half a second, in however many frames.
                    velocity_[i] *= std::pow(decelerationRate, dt);
                    if (std::fabs(velocity_[i]) < 1) velocity_[i] = 0;
                    p[i] += velocity_[i] * dt;
                } else {
                    velocity_[i] = 0;
                }
            }
            // Offset is asked about the planned step, so the content is pulled back to the edge
            // before it is placed.
            if (movementType == MovementType::Clamped) p += Offset((p - now) * scale) / scale;
            SetContentPosition(p);
        }
    }
    const Vector2 pos = ct->anchoredPosition();
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        const Vector2 newVelocity = (pos - prevPosition_) / dt;
        // Blending evens out jerky frames: at dt = 0.02 the weight is 0.2, so a steady drag at 500
        // yields 100 after the first frame. Holding still before release lets the speed fade
        // again.
        velocity_ = math::Lerp(velocity_, newVelocity, dt * 10);
    }
    Span v, c;
    if (!Measure(v, c)) return;
    const bool changed = !hasPrev_ || v != prevView_ || c != prevContent_ || pos != prevPosition_;
    if (changed || rehook) UpdateScrollbars(v, c);
    if (changed) {
        // The bars are already up to date when listeners run. pos was read before them, so a move
        // made by a listener counts as a change in the next frame.
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevView_ = v;
        prevContent_ = c;
        prevPosition_ = pos;
        hasPrev_ = true;
    }
}

}  // namespace sv
