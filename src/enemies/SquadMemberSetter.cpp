/*
 * Passes squadMembers to the captain at creation; without a captain nothing happens.
 */
#include "enemies/SquadMemberSetter.hpp"

void SquadMemberSetter::OnCreate() {
    if (sv::squad::SquadCaptain* c = captain.get()) c->SetMembers(squadMembers);
}
