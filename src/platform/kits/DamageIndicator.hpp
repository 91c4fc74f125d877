#pragma once
// The damage-indicator HUD's state: one hit-direction marker per attacker, at the angle of the
// attacker around the player's view, fading out after each hit. A window draws each marker as
// an arrow around the screen centre, rotated by -angle, with its colour at alpha. Markers fade
// on game time, so they hold still while the game is paused.
#include <optional>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Signal.hpp"
#include "platform/kits/DamageEvents.hpp"
#include "platform/math/Math.hpp"

namespace sv {

struct HitDirectionMarker {
    Ref<SceneObject> attacker;
    Vector3 source{0};  // where the hit came from (follows a live attacker)
    Color color;
    float age = 0;    // seconds since the last hit from this attacker
    float alpha = 1;  // 1 while fresh, falling to 0
    float angle = 0;  // degrees around the view: 0 ahead, 90 right, -90 left, 180 behind
};

class DamageIndicator : public Component {
  public:
    Ref<Transform> target;  // whose view the angle is measured in; empty: the main camera
    Color defaultColor{1, 0, 0, 1};
    float holdTime = 0.5f;  // seconds at full strength
    float fadeTime = 1.0f;  // seconds to fade out after that
    bool followAttacker = true;
    int maxMarkers = 8;

    // Marks the attacker (a second hit from the same attacker refreshes its marker).
    void Show(SceneObject& attacker);
    void Show(SceneObject& attacker, const Color& color);
    const std::vector<HitDirectionMarker>& markers() const { return markers_; }
    const HitDirectionMarker* MarkerFor(const SceneObject& attacker) const;

    // The last hit on the player and how many there were while this HUD listened.
    const DamageEventInfo& lastHit() const { return lastHit_; }
    int hitCount() const { return hits_; }

    // Angle of source around the viewer on the horizontal plane, as in HitDirectionMarker.
    static float DirectionAngle(const Transform& viewer, const Vector3& source);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

  private:
    void Aim(HitDirectionMarker& m) const;
    const Transform* View() const;

    std::vector<HitDirectionMarker> markers_;
    DamageEventInfo lastHit_;
    int hits_ = 0;
    ListenerId damageListener_ = 0;
    ListenerId indicatorListener_ = 0;
};

}  // namespace sv
