/*
 * Fills aiHealth at creation from the object of myParent, if set.
 */
#include "enemies/AgentRefHolder.hpp"

void AgentRefHolder::OnCreate() {
    if (const sv::Transform* p = myParent.get()) aiHealth = p->object().Get<sv::squad::SoldierHealth>();
}
