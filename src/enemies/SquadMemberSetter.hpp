#pragma once
// Scene wiring of a squad: hands the captain its formation followers when the scene is made.
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/kits/squad/SquadCaptain.hpp"

class SquadMemberSetter : public sv::Component {
  public:
    sv::Ref<sv::squad::SquadCaptain> captain;
    std::vector<sv::Ref<sv::squad::FormationFollower>> squadMembers;

    void OnCreate() override;
};
