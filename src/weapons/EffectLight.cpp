/*
 * Fades a light linearly from peak to zero over length, timed by the followed effect's clock or,
 * without one, by its own age.
 */
#include "weapons/EffectLight.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/ParticleSystem.hpp"

bool EffectLight::lit() const {
    const sv::Light* l = light.get();
    return l && l->isActiveAndEnabled() && l->intensity > 0;
}

void EffectLight::OnEnabled() {
    age_ = 0;
    OnLateFrame();
}

void EffectLight::OnLateFrame() {
    sv::Light* l = light.get();
    if (!l) return;
    float t = 0;
    if (const sv::ParticleSystem* ps = follow.get()) {
        // The effect's own clock restarts with every Play.
        if (!ps->isPlaying()) {
            if (l->enabled()) l->SetEnabled(false);
            return;
        }
        t = ps->time();
    } else {
        t = age_;
        // Advanced after being read, so the call from OnEnabled shows the full peak.
        age_ += sv::Time().FrameTime();
    }
    const bool on = t < length;
    if (l->enabled() != on) l->SetEnabled(on);
    // Halfway through the defaults, t = 0.03 of 0.06 gives 3 * 0.5 = 1.5.
    l->intensity = on ? peak * (1.0f - t / std::max(length, 1e-3f)) : 0.0f;
}
