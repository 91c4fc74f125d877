#pragma once
// What the player sees of being hit: the red damage screen of the player's health, deepening as
// health falls, and the hit-direction markers of the damage-indicator kit, a red glow around the
// crosshair towards each attacker, fading after the hit.
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Ref.hpp"

class PlayerHealth;

namespace sv {
class DamageIndicator;
class Image;
}  // namespace sv

namespace content::battle {

struct Hud;

class DamageFeedback : public sv::Component {
  public:
    sv::Ref<PlayerHealth> health;
    sv::Ref<sv::DamageIndicator> indicator;
    std::vector<sv::Ref<sv::Image>> markers;  // one per marker the kit may keep
    float radius = 210;                       // canvas units from the centre

    void OnLateFrame() override;
};

// Puts the damage screen (under every other part of the HUD) and the direction markers on the
// HUD and hands the screen to the player's health.
void AttachDamageFeedback(Hud& hud, sv::SceneObject& player);

}  // namespace content::battle
