/*
 * Keeps a list of direction markers fed by two signals: a damage event only updates the last hit
 * and the count, while an indicator request goes through Show and creates or refreshes a marker.
 * The late frame ages the markers, works out alpha and angle again and then drops the faded ones.
 * Both signals are connected in OnEnabled and released in OnDisabled.
 */
#include "platform/kits/DamageIndicator.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"

namespace sv {

float DamageIndicator::DirectionAngle(const Transform& viewer, const Vector3& source) {
    Vector3 fwd = viewer.forward();
    Vector3 to = source - viewer.position();
    // Height is flattened away. A source straight overhead, or a viewer looking straight up,
    // leaves no usable direction and gives 0, the same as dead ahead.
    fwd.y = 0;
    to.y = 0;
    if (math::SqrMagnitude(fwd) < 1e-10f || math::SqrMagnitude(to) < 1e-10f) return 0;
    return math::SignedAngle(fwd, to, math::kUp);
}

void DamageIndicator::OnEnabled() {
    auto& events = object().world().engine().System<DamageEvents>();
    damageListener_ = events.onDamage.Connect(*this, [this](const DamageEventInfo& info) {
        lastHit_ = info;
        ++hits_;
    });
    indicatorListener_ =
        events.onIndicator.Connect(*this, [this](SceneObject& attacker, const std::optional<Color>& color) {
            Show(attacker, color.value_or(defaultColor));
        });
}

void DamageIndicator::OnDisabled() {
    if (auto* events = object().world().engine().FindSystem<DamageEvents>()) {
        events->onDamage.Disconnect(damageListener_);
        events->onIndicator.Disconnect(indicatorListener_);
    }
    damageListener_ = indicatorListener_ = 0;
}

const Transform* DamageIndicator::View() const {
    if (const Transform* t = target.get()) return t;
    if (const Camera* cam = Camera::Main()) return &cam->transform();
    return nullptr;
}

void DamageIndicator::Aim(HitDirectionMarker& m) const {
    // Once the attacker is gone, source keeps its last position, so the marker still turns
    // correctly as the view moves.
    if (followAttacker)
        if (SceneObject* a = m.attacker.get()) m.source = a->transform().position();
    if (const Transform* view = View()) m.angle = DirectionAngle(*view, m.source);
}

// The result points into markers_, so use it before the next Show or late frame changes the list.
const HitDirectionMarker* DamageIndicator::MarkerFor(const SceneObject& attacker) const {
    for (auto& m : markers_)
        if (m.attacker.get() == &attacker) return &m;
    return nullptr;
}

void DamageIndicator::Show(SceneObject& attacker) {
    Show(attacker, defaultColor);
}

void DamageIndicator::Show(SceneObject& attacker, const Color& color) {
    HitDirectionMarker* marker = nullptr;
    for (auto& m : markers_)
        if (m.attacker.get() == &attacker) marker = &m;
    if (!marker) {
        // A limit of zero or less blocks new markers only; an attacker that already has one is
        // still refreshed.
        if (maxMarkers <= 0) return;
        if (static_cast<int>(markers_.size()) >= maxMarkers) {
            // Make room by dropping the marker closest to fading out.
            auto oldest = std::max_element(markers_.begin(), markers_.end(),
                                           [](const auto& a, const auto& b) { return a.age < b.age; });
            markers_.erase(oldest);
        }
        marker = &markers_.emplace_back();
        marker->attacker = &attacker;
    }
    marker->source = attacker.transform().position();
    marker->color = color;
    marker->age = 0;
    marker->alpha = 1;
    Aim(*marker);
}

void DamageIndicator::OnLateFrame() {
    const float dt = object().world().engine().clock.FrameTime();
    for (auto& m : markers_) {
        m.age += dt;
        const float over = m.age - std::max(0.0f, holdTime);
        // With holdTime 0.5 and fadeTime 1, age 0.75 gives over 0.25 and alpha 0.75, and at age
        // 1.5 alpha is 0 and the marker is erased below. A fadeTime of zero skips the division and
        // ends the marker right after the hold.
        m.alpha = over <= 0 ? 1.0f : (fadeTime > 0 ? math::Clamp01(1 - over / fadeTime) : 0.0f);
        Aim(m);
    }
    std::erase_if(markers_, [](const HitDirectionMarker& m) { return m.alpha <= 0; });
}

}  // namespace sv
