/*
 * Turns the live root canvases into a draw list and sends pointer, hover and typing input to the
 * interface components. Walk lays out a canvas tree and can list its graphics from back to front;
 * CastRay reads that list backwards, so what is drawn on top is hit first. A press runs through
 * PointerDown, PointerMove and PointerUp under one id, with its handlers picked at the press and
 * checked by Live before each call. Handlers may call back into this class, which is why pointer
 * records are copied or looked up again around those calls. Typing goes to the one field SetFocus
 * stored.
 */
#include "platform/ui/UiSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextField.hpp"

namespace sv {

namespace {

// Pointer id of taps made by Click(), apart from real fingers and the mouse.
constexpr int kSyntheticPointerId = -1000;

PointerListener* AsListener(Component* c, PointerKind kind) {
    auto* l = dynamic_cast<PointerListener*>(c);
    return (l && l->Takes(kind)) ? l : nullptr;
}

// The first enabled component at or above the object that takes events of this kind.
Component* FindHandler(SceneObject* start, PointerKind kind) {
    // Starting at the object hit and climbing lets a press on a button's label reach the button.
    // Disabled components are passed over and the climb goes on.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->object().components()) {
            if (c->isActiveAndEnabled() && AsListener(c.get(), kind)) return c.get();
        }
    }
    return nullptr;
}

// The listener behind a stored reference, if it is still there and enabled.
PointerListener* Live(const Ref<Component>& ref, PointerKind kind) {
    Component* c = ref.get();
    return (c && c->isActiveAndEnabled()) ? AsListener(c, kind) : nullptr;
}

// Passed down by value: what a group or mask changes reaches its descendants and not its siblings.
struct WalkState {
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    float pixels = 1;  // pixels per canvas unit
    int order = 0;
};

Rect ToScreen(const Rect& r, float k) {
    return Rect(r.x * k, r.y * k, r.width * k, r.height * k);
}

// Goes depth first with a parent ahead of its children, so later items lie on top. Without out it
// still lays out the tree, because ChildFrame writes positions to the Transforms. An inactive
// object ends its whole branch.
void Walk(const Transform& t, const UiRect::Frame* parentFrame, WalkState st, std::vector<DrawItem>* out) {
    const SceneObject& obj = t.object();
    if (!obj.activeInHierarchy()) return;
    UiRect::Frame frame;
    const auto* rt = obj.Get<UiRect>();
    if (rt) {
        frame = parentFrame ? rt->ChildFrame(*parentFrame) : rt->ComputeFrame();
    } else if (parentFrame) {
        const Vector2 local(t.localPosition().x, t.localPosition().y);
        frame.origin = parentFrame->origin + parentFrame->scale * local;
        frame.scale = parentFrame->scale * Vector2(t.localScale().x, t.localScale().y);
        const Rect& p = parentFrame->local;
        frame.local = Rect(p.x - local.x, p.y - local.y, p.width, p.height);
    } else {
        frame = FrameOf(t);
    }
    const Rect screen = ToScreen(frame.canvasRect(), st.pixels);
    if (rt) {  // objects without a rectangle hold no interface parts
        const UiRect::Parts& parts = rt->parts();
        if (const UiGroup* g = parts.group.get(); g && g->enabled()) {
            // Alphas multiply: 0.5 inside 0.5 gives 0.25, or 0.5 when the inner group ignores its
            // parents. This precedes the graphics, so the group covers those on its own object
            // too.
            st.alpha = (g->ignoreParentGroups ? 1.0f : st.alpha) * g->alpha;
            st.blocks = (g->ignoreParentGroups ? true : st.blocks) && g->blocksPointer;
        }
        if (out) {
            for (const Ref<Graphic>& ref : parts.graphics) {
                Graphic* gr = ref.get();
                if (!gr || !gr->isActiveAndEnabled()) continue;
                DrawItem item;
                item.graphic = gr;
                item.screenRect = screen;
                item.clipped = st.clipped;
                item.clip = st.clip;
                item.alpha = st.alpha;
                item.blocksPointer = st.blocks;
                item.sortingOrder = st.order;
                out->push_back(item);
            }
        }
        // Comes after the graphics, so a mask clips its descendants but not the graphics on its
        // own object. Nested masks leave the overlap.
        if (const RectMask* m = parts.mask.get(); m && m->enabled()) {
            st.clip = st.clipped ? st.clip.Intersect(screen) : screen;
            st.clipped = true;
        }
    }
    for (const Transform* child : t.children()) Walk(*child, &frame, st, out);
}

}  // namespace

void UiSystem::SetScreenSize(int width, int height) {
    screen_ = Vector2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
    SyncLayout();
}

void UiSystem::SetSafeInsets(float left, float top, float right, float bottom) {
    // NaN, infinity and negative values become 0.
    auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    insetLeft_ = clean(left);
    insetTop_ = clean(top);
    insetRight_ = clean(right);
    insetBottom_ = clean(bottom);
    SyncLayout();
}

Rect UiSystem::safeArea() const {
    // Insets wider than the screen leave a sliver rather than nothing to lay out in.
    const float x = std::min(insetLeft_, screen_.x - 1), y = std::min(insetBottom_, screen_.y - 1);
    // On a screen 100 wide with a left inset of 120, x is 99 and the width 1. y counts upwards, so
    // the bottom inset moves the origin and the top one takes only height.
    const float w = std::max(1.0f, screen_.x - x - insetRight_),
                h = std::max(1.0f, screen_.y - y - insetTop_);
    return Rect(x, y, w, h);
}

void UiSystem::RegisterCanvas(Canvas& c) {
    // Registering twice keeps the first entry and its sequence number, and so its place among
    // canvases of equal order.
    for (auto& e : canvases_)
        if (e.canvas.get() == &c) return;
    canvases_.push_back({Ref<Canvas>(&c), nextSequence_++});
}

void UiSystem::UnregisterCanvas(Canvas& c) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const CanvasEntry& e) { return !e.canvas || e.canvas.get() == &c; }),
                    canvases_.end());
}

std::vector<Control*> UiSystem::ScreenControls(std::string_view name) const {
    std::vector<Control*> out;
    auto walk = [&](auto&& self, const Transform& t) -> void {
        const SceneObject& o = t.object();
        if (!o.activeSelf()) return;
        if (name.empty() || o.name() == name)
            if (auto* c = o.Get<Control>()) out.push_back(c);
        for (int i = 0; i < t.childCount(); ++i) self(self, *t.GetChild(i));
    };
    for (Canvas* c : SortedCanvases()) walk(walk, c->transform());
    return out;
}

std::vector<Canvas*> UiSystem::SortedCanvases() const {
    std::vector<const CanvasEntry*> live;
    for (auto& e : canvases_) {
        Canvas* c = e.canvas.get();
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) live.push_back(&e);
    }
    // Equal sorting orders fall back on registration, the later canvas on top.
    std::stable_sort(live.begin(), live.end(), [](const CanvasEntry* a, const CanvasEntry* b) {
        const int oa = a->canvas->sortingOrder, ob = b->canvas->sortingOrder;
        return oa != ob ? oa < ob : a->sequence < b->sequence;
    });
    std::vector<Canvas*> out;
    out.reserve(live.size());
    for (auto* e : live) out.push_back(e->canvas.get());
    return out;
}

void UiSystem::BuildDrawList(std::vector<DrawItem>& out) const {
    out.clear();
    for (Canvas* c : SortedCanvases()) {
        WalkState st;
        st.pixels = c->ScaleFactor();
        st.order = c->sortingOrder;
        Walk(c->transform(), nullptr, st, &out);
    }
}

std::vector<DrawItem> UiSystem::DrawList() const {
    std::vector<DrawItem> out;
    BuildDrawList(out);
    return out;
}

void UiSystem::SyncLayout() const {
    for (Canvas* c : SortedCanvases()) {
        WalkState st;
        st.pixels = c->ScaleFactor();
        Walk(c->transform(), nullptr, st, nullptr);
    }
}

std::vector<Graphic*> UiSystem::CastRayAll(const Vector2& p) const {
    std::vector<DrawItem> items;
    BuildDrawList(items);
    std::vector<Graphic*> hits;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const DrawItem& d = *it;
        if (!d.graphic->catchesPointer || !d.blocksPointer) continue;
        // A graphic takes no hits outside its mask, even where its rectangle contains the point.
        if (d.clipped && !d.clip.Contains(p)) continue;
        if (!d.screenRect.Contains(p) || !d.graphic->HitTest(p, d.screenRect)) continue;
        hits.push_back(d.graphic);
    }
    return hits;
}

// The tests match those of CastRayAll, and a change has to go into both so that this stays its
// first hit.
Graphic* UiSystem::CastRay(const Vector2& p) const {
    std::vector<DrawItem> items;
    BuildDrawList(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const DrawItem& d = *it;
        if (!d.graphic->catchesPointer || !d.blocksPointer) continue;
        if (d.clipped && !d.clip.Contains(p)) continue;
        if (d.screenRect.Contains(p) && d.graphic->HitTest(p, d.screenRect)) return d.graphic;
    }
    return nullptr;
}

UiSystem::Pointer* UiSystem::FindPointer(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

const UiSystem::Pointer* UiSystem::FindPointer(int id) const {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

bool UiSystem::IsPointerDown(int id) const {
    return FindPointer(id) != nullptr;
}

PointerEvent UiSystem::EventFor(const Pointer& p, const Vector2& delta) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.pressedObject = p.pressedObject;
    e.dragging = p.dragging;
    return e;
}

void UiSystem::PointerDown(int id, const Vector2& pos) {
    if (FindPointer(id)) PointerUp(id, pos);  // a lost release: finish the old press first
    Pointer p;
    p.id = id;
    p.position = p.pressPosition = pos;
    Graphic* g = CastRay(pos);
    SceneObject* hit = g ? &g->object() : nullptr;
    p.pressedObject = hit;
    Component* down = FindHandler(hit, PointerKind::Down);
    Component* click = FindHandler(hit, PointerKind::Click);
    p.down = down;
    p.click = click;
    p.drag = FindHandler(hit, PointerKind::Drag);
    // A press anywhere but on the field being typed into ends the typing.
    if (TextField* f = focused_.get()) {
        if (down != f && click != f) f->DeactivateInputField();
    }
    // Stored before the handler runs, so that a handler which asks about or releases this pointer
    // finds it. The calls below use the local copy, since pointers_ may change meanwhile.
    pointers_.push_back(p);
    PointerEvent e = EventFor(p, Vector2(0));
    if (auto* h = Live(p.down, PointerKind::Down)) h->OnPointerDown(e);
}

void UiSystem::BeginDrag(Pointer& p, PointerEvent& e) {
    p.dragging = true;
    e.dragging = true;
    // A drag taken by something other than the pressed control (a list scrolled by a drag
    // that began on one of its buttons) releases that control without a click.
    if (p.drag.get() != p.down.get()) {
        if (auto* h = Live(p.down, PointerKind::Up)) h->OnPointerUp(e);
        // Without this the release would send a second OnPointerUp. A component that takes both
        // press and drag keeps its press and never gets here.
        p.down.reset();
        p.eligibleForClick = false;
    }
    if (auto* h = Live(p.drag, PointerKind::Drag)) h->OnBeginDrag(e);
}

void UiSystem::PointerMove(int id, const Vector2& pos) {
    Pointer* p = FindPointer(id);
    if (!p) return;
    const Vector2 delta = pos - p->position;
    if (delta == Vector2(0)) return;
    // Updated even while the threshold holds the drag back, so the first OnDrag carries only the
    // latest step, not the way from the press.
    p->position = pos;
    PointerEvent e = EventFor(*p, delta);
    if (!p->dragging) {
        auto* h = Live(p->drag, PointerKind::Drag);
        if (!h) return;
        // Measured from the press point, so slow movement adds up: with a threshold of 10, three
        // steps of 4 in a line reach 12 and start the drag.
        if (h->UsesDragThreshold() && glm::length(pos - p->pressPosition) < dragThreshold) return;
        BeginDrag(*p, e);
        p = FindPointer(id);  // handlers may have pressed or released other pointers
        if (!p) return;
    }
    if (auto* h = Live(p->drag, PointerKind::Drag)) h->OnDrag(e);
}

SceneObject* UiSystem::PointerUp(int id, const Vector2& pos) {
    // The last stretch goes through PointerMove first, so a drag ends at the release point and a
    // release far from the press can still become a drag, losing its click when another component
    // takes it.
    PointerMove(id, pos);
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& q) { return q.id == id; });
    if (it == pointers_.end()) return nullptr;
    const Pointer p = *it;
    // Removed before the handlers run, which work from the copy: they see the pointer as up and
    // may press the same id again.
    pointers_.erase(it);
    PointerEvent e = EventFor(p, Vector2(0));
    if (auto* h = Live(p.down, PointerKind::Up)) h->OnPointerUp(e);
    SceneObject* clicked = nullptr;
    if (p.eligibleForClick && p.click) {
        // A click needs the release over the same control the press began on.
        Graphic* g = CastRay(pos);
        Component* under = FindHandler(g ? &g->object() : nullptr, PointerKind::Click);
        if (under && under == p.click.get()) {
            clicked = &under->object();
            if (auto* h = Live(p.click, PointerKind::Click)) h->OnPointerClick(e);
        }
    }
    if (p.dragging)
        if (auto* h = Live(p.drag, PointerKind::Drag)) h->OnEndDrag(e);
    return clicked;
}

void UiSystem::CancelAllPointers() {
    auto all = std::move(pointers_);
    // A moved-from vector is valid but not promised to be empty. The list is emptied before the
    // calls, so handlers find no pointer down.
    pointers_.clear();
    for (auto& p : all) {
        PointerEvent e = EventFor(p, Vector2(0));
        if (auto* h = Live(p.down, PointerKind::Up)) h->OnPointerUp(e);
        if (p.dragging)
            if (auto* h = Live(p.drag, PointerKind::Drag)) h->OnEndDrag(e);
    }
}

SceneObject* UiSystem::Click(const Vector2& p) {
    PointerDown(kSyntheticPointerId, p);
    return PointerUp(kSyntheticPointerId, p);
}

SceneObject* UiSystem::Click(const SceneObject& obj) {
    const auto* rt = obj.Get<UiRect>();
    if (!rt) return nullptr;
    Rect r = rt->ScreenRect();
    // Cuts the rectangle by each enabled mask above, so a half-scrolled control is tapped in the
    // middle of the part that shows. The tap hits whatever lies on top there, and the result is
    // null if no click came of it.
    for (const Transform* t = obj.transform().parent(); t; t = t->parent()) {
        const auto* m = t->object().Get<RectMask>();
        const auto* mrt = t->object().Get<UiRect>();
        if (m && m->enabled() && mrt) r = r.Intersect(mrt->ScreenRect());
    }
    // Scrolled out of its list: nothing of it can be touched (a tap there would hit the list).
    if (r.width <= 0 || r.height <= 0) return nullptr;
    return Click(r.center());
}

TextField* UiSystem::focusedField() const {
    return focused_.get();
}

void UiSystem::SetFocus(TextField* field) {
    TextField* old = focused_.get();
    if (old == field) return;
    // Stored before the old field is told, whose EndEdit then sees that the focus is no longer its
    // own and leaves the new field in place.
    focused_ = field;
    if (old) old->DeactivateInputField();
}

void UiSystem::TypeText(std::string_view utf8) {
    if (TextField* f = focused_.get()) f->AppendText(utf8);
}

void UiSystem::PressEditKey(EditKey key) {
    if (TextField* f = focused_.get()) f->ProcessEditKey(key);
}

void UiSystem::PointerHover(const Vector2& pos) {
    Graphic* g = CastRay(pos);
    Component* now = FindHandler(g ? &g->object() : nullptr, PointerKind::Hover);
    Component* before = hovered_.get();
    if (now == before) return;
    PointerEvent e;
    e.position = pos;
    // Set before the calls, so hoveredObject() already gives the new object in both handlers.
    hovered_ = now;
    // AsListener rather than Live: a component disabled under the pointer still gets its exit.
    if (auto* h = AsListener(before, PointerKind::Hover)) h->OnPointerExit(e);
    if (auto* h = AsListener(now, PointerKind::Hover)) h->OnPointerEnter(e);
}

void UiSystem::ClearHover() {
    Component* before = hovered_.get();
    hovered_.reset();
    PointerEvent e;
    if (auto* h = AsListener(before, PointerKind::Hover)) h->OnPointerExit(e);
}

SceneObject* UiSystem::hoveredObject() const {
    Component* c = hovered_.get();
    return c ? &c->object() : nullptr;
}

void UiSystem::OnSceneLoaded(int) {
    // All three go without OnPointerUp, OnPointerExit or onEndEdit being sent. Canvases that are
    // still alive keep their entries and sequence numbers.
    pointers_.clear();
    hovered_.reset();
    focused_.reset();
    canvases_.erase(
        std::remove_if(canvases_.begin(), canvases_.end(), [](const CanvasEntry& e) { return !e.canvas; }),
        canvases_.end());
}

}  // namespace sv
