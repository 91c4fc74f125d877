#pragma once
// A walker that leaves its navigation agent to go round whatever stands in its way: three probe
// rays ahead; when one hits, the agent is stopped and the object steers away from the surface
// by itself until the obstacle lies behind it, then the agent takes over again.
#include "platform/core/Object.hpp"

namespace sv {
class NavAgent;
}

class MoveAgent : public sv::Component {
  public:
    sv::Ref<sv::Transform> target;
    sv::Ref<sv::NavAgent> nma;
    float probeRange = 1;
    bool obstacleAvoid = false;
    float turnSpeed = 50;
    sv::Ref<sv::Transform> probePoint, leftR, rightR;
    sv::Ref<sv::Transform> obstacleInPath;

    void SetTarget(sv::Transform* tIn);

    void OnStart() override;
    void OnFrame() override;

  private:
    // A side probe; true when it found an obstacle to steer around.
    bool SideProbe(const sv::Transform& from, const sv::Color& color, sv::Vector3& dir);
};
