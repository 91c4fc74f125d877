#pragma once
// The soldier's steering: hands the wanted position to the navigation agent and the agent's
// wish to the locomotion motor. A soldier whose agent is off the nav mesh removes itself and
// asks the match for a replacement at once.
#include "platform/core/Object.hpp"

class NPC;
namespace sv {
class NavAgent;
}

// A motor for enemies that walk without the soldier's root motion (zombie models).
class ZombieMotor {
  public:
    virtual ~ZombieMotor() = default;
    virtual void Move(sv::Vector3 move, bool crouch, bool jump) = 0;
    virtual void DestoryThis() = 0;
};

class AIControl : public sv::Component {
  public:
    bool usedByZombie = false;
    bool playOnce = true;
    sv::Ref<sv::NavAgent> agent;
    sv::Ref<NPC> character;
    sv::Ref<ZombieMotor> z_character;
    sv::Vector3 target{0};

    void SetTarget(const sv::Vector3& v) { target = v; }

    void OnStart() override;
    void OnFrame() override;

  private:
    void MoveCharacter(const sv::Vector3& move);
    void RemoveCharacter();
};
