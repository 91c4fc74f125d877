/*
 * Works out where interface rectangles lie on their canvas and keeps each one's anchored position
 * in step with its Transform. A query climbs the parents through FrameOf and ComputeFrame, while a
 * walk down a tree hands each parent's frame to ChildFrame. Except on a root canvas, ChildFrame
 * runs Sync, so even const queries may write to the Transform. SetAnchoredPosition, SetOffsets and
 * Stretch run it once before their change, to take in a move made through the Transform, and once
 * after.
 */
#include "platform/ui/UiRect.hpp"

#include "platform/core/Engine.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"

namespace sv {

namespace {
Vector2 XY(const Vector3& v) {
    return {v.x, v.y};
}
}  // namespace

Rect UiRect::Frame::ToCanvas(const Rect& r) const {
    const Vector2 a = origin + scale * r.min();
    const Vector2 b = origin + scale * r.max();
    return Rect::MinMax(glm::min(a, b), glm::max(a, b));  // a negative scale mirrors
}

UiRect::Frame FrameOf(const Transform& t) {
    if (auto* rt = t.object().Get<UiRect>()) return rt->ComputeFrame();
    UiRect::Frame f;
    if (!t.parent()) return f;
    const UiRect::Frame p = FrameOf(*t.parent());
    const Vector2 local = XY(t.localPosition());
    f.origin = p.origin + p.scale * local;
    f.scale = p.scale * XY(t.localScale());
    // The parent's rectangle seen from this object: with a left edge at -50 and a local x of 10 it
    // starts at -60.
    f.local = Rect(p.local.x - local.x, p.local.y - local.y, p.local.width, p.local.height);
    return f;
}

Vector2 UiRect::AnchorReference(const Rect& parentRect) const {
    const Vector2 a = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentRect.min() + parentRect.size() * a;
}

void UiRect::Sync(const Rect& parentRect) const {
    const Vector3 lp = transform().localPosition();
    const Vector2 ref = AnchorReference(parentRect);
    // A position other than the one last written is an outside move, and it has to be taken in
    // before want is worked out, or the next write would undo it. When only the parent changed,
    // anchored_ stays and the Transform follows.
    if (XY(lp) != lastLocal_) anchored_ = XY(lp) - ref;  // moved through its Transform
    const Vector2 want = ref + anchored_;
    if (want != XY(lp)) transform().SetLocalPosition({want.x, want.y, lp.z});
    lastLocal_ = want;
}

Rect UiRect::RectIn(const Rect& parentRect) const {
    if (canvasRoot_) {
        if (auto* c = Get<Canvas>()) {
            const Vector2 s = c->size();
            return Rect(-pivot.x * s.x, -pivot.y * s.y, s.x, s.y);
        }
    }
    // A parent 400 wide, anchors at 0 and 1 and a sizeDelta of -20 give 380; a pivot of 0.5 puts
    // the left edge at -190.
    const Vector2 s = parentRect.size() * (anchorMax - anchorMin) + sizeDelta;
    return Rect(-pivot.x * s.x, -pivot.y * s.y, s.x, s.y);
}

Rect UiRect::ParentRect() const {
    const Transform* p = transform().parent();
    return p ? FrameOf(*p).local : Rect();
}

Rect UiRect::rect() const {
    return RectIn(ParentRect());
}

Vector2 UiRect::anchoredPosition() const {
    if (!canvasRoot_) Sync(ParentRect());
    return anchored_;
}

void UiRect::SetAnchoredPosition(const Vector2& p) {
    if (canvasRoot_) return;  // a root canvas covers the screen
    const Rect parent = ParentRect();
    // Takes in any outside move first. Otherwise the second Sync would notice it and overwrite the
    // new anchored_.
    Sync(parent);
    anchored_ = p;
    Sync(parent);
}

void UiRect::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect parent = ParentRect();
    Sync(parent);
    // RectIn solved for sizeDelta: 300 wide in a parent 400 wide, with anchors at 0 and 1, gives
    // -100. The pivot does not move, so no second Sync is needed.
    sizeDelta[i] = size - parent.size()[i] * (anchorMax[i] - anchorMin[i]);
}

void UiRect::SetSize(const Vector2& size) {
    SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

Vector2 UiRect::offsetMin() const {
    return anchoredPosition() - sizeDelta * pivot;
}
Vector2 UiRect::offsetMax() const {
    return anchoredPosition() + sizeDelta * (Vector2(1) - pivot);
}

void UiRect::SetOffsets(const Vector2& lo, const Vector2& hi) {
    const Rect parent = ParentRect();
    Sync(parent);
    sizeDelta = hi - lo;
    anchored_ = lo + sizeDelta * pivot;
    Sync(parent);
}

UiRect& UiRect::PinTo(const Vector2& anchor, const Vector2& position, const Vector2& size) {
    anchorMin = anchorMax = anchor;
    // The box's own matching corner is pinned: anchor (1, 1) at (-10, -10) keeps its upper-right
    // corner 10 units inside the parent's.
    pivot = anchor;
    SetSize(size);
    SetAnchoredPosition(position);
    return *this;
}

void UiRect::Stretch() {
    const Rect parent = ParentRect();
    Sync(parent);
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchored_ = {0, 0};
    Sync(parent);
}

UiRect::Frame UiRect::ChildFrame(const Frame& parent) const {
    Frame f;
    if (canvasRoot_) {
        f.local = RectIn(Rect());
        // Puts the lower-left corner at zero: 800 by 600 with a centred pivot gives (400, 300).
        // The screen origin is in pixels, hence the division.
        f.origin = -f.local.min();
        if (const Canvas* c = Get<Canvas>()) f.origin += c->screenOrigin() / c->ScaleFactor();
        f.scale = Vector2(1);
        return f;
    }
    // Must precede the origin below, which reads anchored_.
    Sync(parent.local);
    f.local = RectIn(parent.local);
    f.origin = parent.origin + parent.scale * (AnchorReference(parent.local) + anchored_);
    f.scale = parent.scale * XY(transform().localScale());
    return f;
}

UiRect::Frame UiRect::ComputeFrame() const {
    const Transform* p = transform().parent();
    return ChildFrame(p && !canvasRoot_ ? FrameOf(*p) : Frame());
}

const UiRect::Parts& UiRect::parts() const {
    const auto& comps = object().components();
    if (comps.size() == partsCount_) return parts_;
    partsCount_ = comps.size();
    parts_ = Parts();
    for (auto& c : comps) {
        Component* p = c.get();
        // Graphics are all kept, in component order; of groups and masks only the first counts.
        if (auto* g = dynamic_cast<Graphic*>(p))
            parts_.graphics.emplace_back(g);
        else if (auto* cg = dynamic_cast<UiGroup*>(p); cg && !parts_.group)
            parts_.group = cg;
        else if (auto* m = dynamic_cast<RectMask*>(p); m && !parts_.mask)
            parts_.mask = m;
    }
    return parts_;
}

Canvas* UiRect::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->object().Get<Canvas>()) found = c;
    return found;
}

Rect UiRect::CanvasRect() const {
    return ComputeFrame().canvasRect();
}

Rect UiRect::ScreenRect() const {
    const Canvas* c = canvas();
    const float k = c ? c->ScaleFactor() : 1.0f;
    const Rect r = CanvasRect();
    return Rect(r.x * k, r.y * k, r.width * k, r.height * k);
}

bool UiRect::ScreenToParentLocal(const Vector2& screen, Vector2& local) const {
    const Canvas* c = canvas();
    if (!c) return false;
    const Vector2 p = screen / c->ScaleFactor();
    const Transform* parent = transform().parent();
    if (!parent || canvasRoot_) {
        local = p - c->screenOrigin() / c->ScaleFactor();
        return true;
    }
    const Frame f = FrameOf(*parent);
    // A zero scale has no inverse.
    if (f.scale.x == 0 || f.scale.y == 0) return false;
    local = (p - f.origin) / f.scale;
    return true;
}

UiRect& EnsureRect(SceneObject& obj) {
    if (auto* rt = obj.Get<UiRect>()) return *rt;
    return obj.AddComponent<UiRect>();
}

UiRect& CreateRect(std::string name, Transform& parent, const Vector2& size) {
    SceneObject& obj = parent.object().world().Create(std::move(name), &parent);
    obj.SetLayer(5);  // the "UI" layer
    UiRect& rt = obj.AddComponent<UiRect>();
    // The default anchors coincide, so sizeDelta is the full size.
    rt.sizeDelta = size;
    return rt;
}

}  // namespace sv
