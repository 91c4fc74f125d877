#pragma once
// What a basic agent sees: targets on the target layers within the view radius and angle with
// nothing of the obstacle layers in between, refreshed a few times a second. The dead are not
// targets.
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/math/Math.hpp"

namespace sv {
class Collider;
}

// One ray of a view sweep (for drawing the view cone).
struct ViewCastInfo {
    ViewCastInfo(bool hit, const sv::Vector3& point, float dst, float angle)
        : hit(hit), point(point), dst(dst), angle(angle) {}
    bool hit;
    sv::Vector3 point;
    float dst;
    float angle;
};

class FieldOfView : public sv::Component {
  public:
    float viewRadius = 30;
    float viewAngle = 120;  // degrees, the whole cone
    uint32_t targetMask = 0;
    uint32_t obstacleMask = 1;
    float refreshInterval = 0.2f;  // seconds
    sv::Ref<sv::Transform> eyes;   // where sight starts; the object's position raised 1.6 m without

    std::vector<sv::Ref<sv::Transform>> visibleTargets;

    // Looks now (the routine does it every refreshInterval).
    void FindVisibleTargets();
    // A ray along the horizontal angle (degrees from world forward), viewRadius long.
    ViewCastInfo ViewCast(float globalAngle) const;

    void OnStart() override;

  private:
    sv::Routine Refresh();
    sv::Vector3 EyePosition() const;
    std::vector<sv::Collider*> found_;
};
