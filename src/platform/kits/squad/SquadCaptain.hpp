#pragma once
// Squads: a captain and the formation followers that keep their slots around it while the
// squad is not fighting. A follower whose captain is gone simply fights on its own.
#include <vector>

#include "platform/core/Object.hpp"

namespace sv::squad {

class FormationFollower;

class SquadCaptain : public Component {
  public:
    std::vector<Ref<FormationFollower>> members;
    // Metres between neighbouring slots of the wedge.
    float spacing = 2.5f;

    // Replaces the member list and points every member at this captain.
    void SetMembers(std::vector<Ref<FormationFollower>> list);
    // Member index, or -1 when the follower is not in this squad.
    int IndexOf(const FormationFollower& follower) const;
    // World position of member slot i: a wedge opening behind the captain, alternating sides.
    Vector3 SlotPosition(int index) const;
};

class FormationFollower : public Component {
  public:
    Ref<SquadCaptain> captain;

    // True while the captain lives and lists this follower.
    bool inSquad() const;
    // The follower's slot now; its own position when it is not in a squad.
    Vector3 SlotPosition() const;
};

}  // namespace sv::squad
