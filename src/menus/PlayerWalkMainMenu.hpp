#pragma once
// The figure walking in the menu's background: it idles for about a second in each of three
// marker volumes, then walks on the navigation mesh to the next one, round and round.
#include "platform/core/Object.hpp"

namespace sv {
class Animator;
class NavAgent;
}  // namespace sv

class PlayerWalkMainMenu : public sv::Component {
  public:
    sv::Ref<sv::Transform> cube1, cube2, cube3;
    sv::Ref<sv::NavAgent> agent;
    sv::Ref<sv::Animator> animator;
    // Frames spent in the current marker, up to 61.
    int time = 0;
    // The marker being walked to; none at the start.
    sv::Ref<sv::Transform> target;

    void OnCreate() override;
    void OnFrame() override;
    void OnTriggerBegin(sv::Collider& other) override;
    void OnTriggerStay(sv::Collider& other) override;

  private:
    void SetWalking(bool walking);
};
