/*
 * Keeps the two-way link between a captain and its followers and works out each follower's place
 * from its index in members.
 */
#include "platform/kits/squad/SquadCaptain.hpp"

namespace sv::squad {

void SquadCaptain::SetMembers(std::vector<Ref<FormationFollower>> list) {
    members = std::move(list);
    // Followers dropped from the list may still point here, so inSquad looks in the list as well.
    for (auto& m : members)
        if (FormationFollower* f = m.get()) f->captain = this;
}

int SquadCaptain::IndexOf(const FormationFollower& follower) const {
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].get() == &follower) return static_cast<int>(i);
    return -1;
}

Vector3 SquadCaptain::SlotPosition(int index) const {
    const Transform& t = transform();
    const float rank = static_cast<float>(index / 2 + 1);
    const float side = (index % 2 == 0) ? -1.0f : 1.0f;
    // At spacing 2.5, index 0 stands at (-2.5, 0, -2.5), index 1 at (2.5, 0, -2.5) and index 2 at
    // (-5, 0, -5), before the turn to the captain's heading.
    const Vector3 local(side * rank * spacing, 0, -rank * spacing);
    // Only the captain's heading counts: a captain looking up must not lift its squad.
    Vector3 fwd = t.forward();
    fwd.y = 0;
    const Quaternion heading = math::LookRotation(math::Normalized(fwd) == Vector3(0) ? math::kForward : fwd);
    return t.position() + heading * local;
}

bool FormationFollower::inSquad() const {
    const SquadCaptain* c = captain.get();
    return c && c->IndexOf(*this) >= 0;
}

Vector3 FormationFollower::SlotPosition() const {
    const SquadCaptain* c = captain.get();
    const int i = c ? c->IndexOf(*this) : -1;
    return i >= 0 ? c->SlotPosition(i) : transform().position();
}

}  // namespace sv::squad
