/*
 * Spawns short-lived score numbers and pickup texts under a common parent. FloatPoints fills in a
 * copy of the prefab, gives it a sideways drift and has MakeRoom stack it with the numbers still
 * showing; from then on each FloatAway moves, fades and destroys its own object. Callers share the
 * first live FloatingPoints through instance.
 */
#include "match/FloatingPoints.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "match/GameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

void FloatingPoints::OnCreate() {
    if (!instance) instance = this;
}

void FloatingPoints::OnDestroyed() {
    // Only the holder clears the shared reference; a second copy going away must not take it from
    // the first.
    if (instance.get() == this) instance = nullptr;
}

void FloatingPoints::FloatPoints(int points, const std::string& clrName) {
    if (!FloatingPointPrefab.valid()) return;
    sv::Transform* under = parent ? &parent->transform() : nullptr;
    sv::SceneObject& copy =
        sv::Spawn(FloatingPointPrefab, FloatingPointPrefab.position, FloatingPointPrefab.rotation, under);
    if (auto* text = copy.GetInChildren<sv::Text>()) {
        // The number shown stops at 100: 250 points read as 100.
        text->SetText(std::to_string(std::min(points, 100)));
        // Any other colour name keeps the prefab's own colour.
        if (clrName == "Orange")
            text->color = Orange;
        else if (clrName == "Red")
            text->color = Red;
    }
    // One draw of 0 or 1 serves both the animator's blend and the side of the drift, so the two
    // agree.
    const int blend = sv::Rng().Range(0, 2);
    if (auto* anim = copy.GetInChildren<sv::Animator>()) anim->Set("Blend", static_cast<float>(blend));
    if (auto* away = copy.Get<FloatAway>()) {
        // Off the crosshair, left or right, under the numbers still showing.
        away->drift = blend == 0 ? -45.0f : 45.0f;
        if (auto* r = copy.Get<sv::UiRect>())
            r->SetAnchoredPosition(r->anchoredPosition() + sv::Vector2(0, kFirstRow));
        // Comes after the shift to the first row, because MakeRoom measures the other numbers from
        // this one's position.
        MakeRoom(copy);
    }
}

// Works in two passes: first it destroys the oldest numbers over the cap, then it spreads the
// remaining ones upward from the new number.
void FloatingPoints::MakeRoom(sv::SceneObject& fresh) {
    // The numbers still showing, oldest first; beyond the cap the oldest go.
    std::vector<FloatAway*> live;
    if (sv::SceneObject* p = parent.get())
        for (sv::Transform* c : p->transform().children())
            if (auto* a = c->object().Get<FloatAway>();
                a && &c->object() != &fresh && c->object().activeSelf() && !c->object().destroyQueued())
                live.push_back(a);
    std::stable_sort(live.begin(), live.end(),
                     [](const FloatAway* a, const FloatAway* b) { return a->age() > b->age(); });
    // One place is held for the new number, which is not in live. With a cap of 4 and 5 showing,
    // keep is 3 and the two oldest go.
    const size_t keep = size_t(kMaxNumbers - 1);
    for (size_t i = 0; i + keep < live.size(); ++i) sv::Destroy(live[i]->object());
    // The destroyed numbers leave the list too, so they take up no row below.
    if (live.size() > keep) live.erase(live.begin(), live.end() - std::ptrdiff_t(keep));
    // The new one takes the lowest row; the others stand at least a row above the one under
    // them, pushed up where they are closer (they rise anyway).
    std::vector<sv::UiRect*> stack;
    if (auto* r = fresh.Get<sv::UiRect>()) stack.push_back(r);
    for (FloatAway* a : live)
        if (auto* r = a->Get<sv::UiRect>()) stack.push_back(r);
    // Sorting starts at the second entry, which keeps the new number at the bottom; the rest go
    // from lowest to highest. The check for an empty stack keeps the start from passing the end.
    std::stable_sort(stack.begin() + (stack.empty() ? 0 : 1), stack.end(),
                     [](const sv::UiRect* a, const sv::UiRect* b) {
                         return a->anchoredPosition().y < b->anchoredPosition().y;
                     });
    // Going upward lets a push carry on, since each number is compared with the already moved one
    // below. With a row height of 30, heights 0, 10 and 25 become 0, 30 and 60. Only the height
    // changes, so the sideways drift is kept.
    for (size_t i = 1; i < stack.size(); ++i) {
        const sv::Vector2 below = stack[i - 1]->anchoredPosition(), at = stack[i]->anchoredPosition();
        if (at.y < below.y + kRowHeight) stack[i]->SetAnchoredPosition({at.x, below.y + kRowHeight});
    }
}

// num picks the template: 0 to 2 use the prefab of that index, 3 uses prefab 1 and 4 uses prefab
// 3. Cases 3 and 4 each set a flag that stops later calls, and any other number does nothing.
void FloatingPoints::floatingPickupTexts(const std::string& text, int num) {
    const sv::Prefab* tmpl = nullptr;
    const sv::Prefab* placeFrom = nullptr;
    switch (num) {
        case 0:
        case 1:
        case 2:
            tmpl = &PickupTextPrefabs[static_cast<size_t>(num)];
            break;
        case 3:
            if (InstantiateOnceMedkit) return;
            InstantiateOnceMedkit = true;
            tmpl = &PickupTextPrefabs[1];
            break;
        case 4:
            if (InstantiateOnceGrenade) return;
            InstantiateOnceGrenade = true;
            tmpl = &PickupTextPrefabs[3];
            placeFrom = &PickupTextPrefabs[1];
            break;
        default:
            return;
    }
    if (!tmpl->valid()) return;
    if (!placeFrom) placeFrom = tmpl;
    sv::Transform* under = parent ? &parent->transform() : nullptr;
    sv::SceneObject& copy = sv::Spawn(*tmpl, placeFrom->position, placeFrom->rotation, under);
    // Replaces the position given at the spawn; the rotation from placeFrom stays.
    copy.transform().SetLocalPosition({0, 80, 0});
    // The text is expected on the copy's first child; without one the prefab's wording remains.
    if (sv::Transform* first = copy.transform().GetChild(0))
        if (auto* t = first->object().Get<sv::Text>()) t->SetText(text);
}

void FloatAway::OnStart() {
    // The colour the hit gave it, taken once it is set.
    if (auto* text = Get<sv::Text>()) alpha_ = text->color.a;
}

void FloatAway::OnFrame() {
    if (const GameManager* gm = GameManager::instance.get(); gm && gm->levelFinished) {
        sv::Destroy(object());
        return;
    }
    // Real time: a number never hangs on screen while the match stands still.
    const float dt = sv::Time().RealFrameTime();
    age_ += dt;
    // Leaving here keeps age_ below life, so the fade factor further down stays above zero.
    if (age_ >= life) {
        sv::Destroy(object());
        return;
    }
    if (auto* r = Get<sv::UiRect>())
        r->SetAnchoredPosition(r->anchoredPosition() + sv::Vector2(drift * dt, rise * dt));
    // Scales the stored starting opacity, not the current one, which would compound the fade each
    // frame. A quarter of the way through life, 75% is left.
    if (auto* text = Get<sv::Text>()) text->color.a = alpha_ * (1.0f - age_ / life);
}
