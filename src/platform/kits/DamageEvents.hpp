#pragma once
// The damage-indicator kit's global side: one event per hit on the player, carrying the hit,
// and requests to mark the direction of an attacker on whatever indicator HUD is showing.
#include <optional>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Signal.hpp"
#include "platform/math/Math.hpp"

namespace sv {

struct DamageEventInfo {
    int damage = 0;
    Ref<SceneObject> sender;  // who caused the hit; may be empty
};

class DamageEvents : public EngineSystem {
  public:
    // The kit of the running engine.
    static DamageEvents& Current();

    // Raised once per hit on the player.
    Signal<const DamageEventInfo&> onDamage;
    // Raised for each marker request; the colour is empty for the HUD's own default.
    Signal<SceneObject&, const std::optional<Color>&> onIndicator;

    void RaiseDamage(const DamageEventInfo& info);
    void ShowIndicator(SceneObject& attacker) { onIndicator.Invoke(attacker, std::nullopt); }
    void ShowIndicator(SceneObject& attacker, const Color& color) { onIndicator.Invoke(attacker, color); }

    int damageEventCount() const { return raised_; }

  private:
    int raised_ = 0;
};

}  // namespace sv
