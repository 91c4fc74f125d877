#pragma once
// The soldier's sight: every visibilityCheckInterval seconds a ray toward the player inside the
// sight cone. Once seen, the cone widens to 200 degrees until a wall blocks the ray again.
#include "platform/core/Object.hpp"

class NPCVision : public sv::Component {
  public:
    float visibilityCheckInterval = 0.1f;
    float FOV = 100;  // full opening angle, degrees
    float detectionRange = 30;
    sv::Ref<sv::Transform> player;
    float orgFOV = 0;
    bool isPlayerVisible = false;
    sv::Vector3 lastPlayerPosition{0};

    // One sight test (the routine runs it at start, then after every interval).
    void CheckVisibility();

    void OnStart() override;

  private:
    sv::Routine Watch(float interval);
};
