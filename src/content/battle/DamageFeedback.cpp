/*
 * Shows the player being hit. Attaching builds a full-screen image and a fixed set of hidden
 * marker images, once; each late frame then runs the health's screen handler and copies the kit's
 * current markers onto those images by index, hiding the rest.
 */
#include "content/battle/DamageFeedback.hpp"

#include <cmath>

#include "content/battle/BattleUi.hpp"
#include "content/battle/Hud.hpp"
#include "platform/kits/DamageIndicator.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "player/PlayerHealth.hpp"

namespace content::battle {

void DamageFeedback::OnLateFrame() {
    if (PlayerHealth* h = health.get()) h->DamageScreenHandler();
    const sv::DamageIndicator* kit = indicator.get();
    // The smaller count bounds both lists, and without a kit it is 0, so every marker image is
    // hidden.
    const size_t shown = kit ? std::min(kit->markers().size(), markers.size()) : 0;
    for (size_t i = 0; i < markers.size(); ++i) {
        sv::Image* img = markers[i].get();
        if (!img) continue;
        const bool on = i < shown;
        if (img->object().activeSelf() != on) img->object().SetActive(on);
        if (!on) continue;
        const sv::HitDirectionMarker& m = kit->markers()[i];
        // 0 degrees is ahead (above the crosshair), 90 to the right, 180 behind (below).
        const float a = m.angle * 3.14159265f / 180.0f;
        // With radius 210, an angle of 90 gives (210, 0), right of the centre, and 180 gives (0,
        // -210), below it.
        if (auto* r = img->object().Get<sv::UiRect>())
            r->SetAnchoredPosition({std::sin(a) * radius, std::cos(a) * radius});
        img->color = {m.color.r, m.color.g, m.color.b, 0.85f * m.alpha};
    }
}

void AttachDamageFeedback(Hud& hud, sv::SceneObject& player) {
    if (!hud.canvas) return;
    sv::Transform& c = hud.canvas->transform();
    // The red screen: a vignette over the whole play, clear at first.
    auto& screen =
        MakeImage(c, "DamageScreen", "vignette", {0.75f, 0.02f, 0.02f, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Stretching replaces the zero size given above, and the screen must not swallow presses meant
    // for the controls.
    screen.Get<sv::UiRect>()->Stretch();
    screen.Get<sv::Image>()->catchesPointer = false;
    screen.transform().SetAsFirstSibling();
    auto* health = player.Get<PlayerHealth>();
    if (health) health->damageImage = screen.Get<sv::Image>();

    auto& holder = sv::CreateRect("DamageIndicator", c);
    holder.Stretch();
    // Index 1 puts the markers just above the damage screen, which took index 0, and under the
    // rest of the HUD.
    holder.transform().SetSiblingIndex(1);
    auto& kit = holder.object().AddComponent<sv::DamageIndicator>();
    auto& feedback = holder.object().AddComponent<DamageFeedback>();
    feedback.health = health;
    feedback.indicator = &kit;
    for (int i = 0; i < kit.maxMarkers; ++i) {
        auto& m = MakeImage(holder.object().transform(), "HitDirection", "glow", {1, 0, 0, 0}, {0.5f, 0.5f},
                            {0, 0}, {110, 110});
        m.Get<sv::Image>()->catchesPointer = false;
        m.SetActive(false);
        feedback.markers.emplace_back(m.Get<sv::Image>());
    }
}

}  // namespace content::battle
