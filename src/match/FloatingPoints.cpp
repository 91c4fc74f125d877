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
    if (instance.get() == this) instance = nullptr;
}

void FloatingPoints::FloatPoints(int points, const std::string& clrName) {
    if (!FloatingPointPrefab.valid()) return;
    sv::Transform* under = parent ? &parent->transform() : nullptr;
    sv::SceneObject& copy =
        sv::Spawn(FloatingPointPrefab, FloatingPointPrefab.position, FloatingPointPrefab.rotation, under);
    if (auto* text = copy.GetInChildren<sv::Text>()) {
        text->SetText(std::to_string(std::min(points, 100)));
        if (clrName == "Orange")
            text->color = Orange;
        else if (clrName == "Red")
            text->color = Red;
    }
    const int blend = sv::Rng().Range(0, 2);
    if (auto* anim = copy.GetInChildren<sv::Animator>()) anim->Set("Blend", static_cast<float>(blend));
    if (auto* away = copy.Get<FloatAway>()) {
        // Off the crosshair, left or right, on a free row.
        away->drift = blend == 0 ? -45.0f : 45.0f;
        if (auto* r = copy.Get<sv::UiRect>()) r->SetAnchoredPosition(r->anchoredPosition() + FreeRow(copy));
    }
}

sv::Vector2 FloatingPoints::FreeRow(const sv::SceneObject& fresh) {
    // The numbers still showing, oldest first.
    std::vector<FloatAway*> live;
    if (sv::SceneObject* p = parent.get())
        for (sv::Transform* c : p->transform().children())
            if (auto* a = c->object().Get<FloatAway>();
                a && &c->object() != &fresh && c->object().activeSelf() && !c->object().destroyQueued())
                live.push_back(a);
    std::stable_sort(live.begin(), live.end(),
                     [](const FloatAway* a, const FloatAway* b) { return a->age() > b->age(); });
    for (size_t i = 0; i + kMaxNumbers <= live.size(); ++i) sv::Destroy(live[i]->object());
    if (live.size() >= size_t(kMaxNumbers)) live.erase(live.begin(), live.end() - (kMaxNumbers - 1));
    for (int row = 0; row < kMaxNumbers; ++row) {
        const float y = kFirstRow + kRowHeight * float(row);
        const bool taken = std::any_of(live.begin(), live.end(), [&](const FloatAway* a) {
            const auto* r = a->Get<sv::UiRect>();
            return r && std::abs(r->anchoredPosition().y - y) < kRowHeight;
        });
        if (!taken) return {0, y};
    }
    return {0, kFirstRow + kRowHeight * float(kMaxNumbers)};
}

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
    copy.transform().SetLocalPosition({0, 80, 0});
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
    if (age_ >= life) {
        sv::Destroy(object());
        return;
    }
    if (auto* r = Get<sv::UiRect>())
        r->SetAnchoredPosition(r->anchoredPosition() + sv::Vector2(drift * dt, rise * dt));
    if (auto* text = Get<sv::Text>()) text->color.a = alpha_ * (1.0f - age_ / life);
}
