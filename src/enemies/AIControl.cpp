/*
 * Drives one enemy per frame: the stored target goes to the navigation agent, and the agent's
 * desired velocity, or zero once it is within stopping distance, goes to the motor. usedByZombie
 * picks which motor gets the call. OnStart looks up only the NPC, so z_character has to be set
 * from elsewhere.
 */
#include "enemies/AIControl.hpp"

#include "enemies/NPC.hpp"
#include "match/GameManager.hpp"
#include "platform/nav/NavAgent.hpp"

void AIControl::OnStart() {
    agent = GetInChildren<sv::NavAgent>();
    if (!usedByZombie) character = Get<NPC>();
    if (sv::NavAgent* a = agent.get()) {
        a->updateRotation = false;
        a->updatePosition = true;
    }
    playOnce = true;
}

void AIControl::MoveCharacter(const sv::Vector3& move) {
    if (usedByZombie) {
        if (ZombieMotor* z = z_character.get()) z->Move(move, false, false);
    } else if (NPC* c = character.get()) {
        c->Move(move, false, false);
    }
}

void AIControl::RemoveCharacter() {
    if (usedByZombie) {
        if (ZombieMotor* z = z_character.get()) z->DestoryThis();
    } else if (NPC* c = character.get()) {
        c->DestoryThis();
    }
}

void AIControl::OnFrame() {
    sv::NavAgent* a = agent.get();
    if (!a) return;
    if (!a->isOnNavMesh()) {
        // The removal comes first: NPC::DestoryThis hands back the live count, so the replacement
        // is requested with this soldier no longer counted.
        RemoveCharacter();
        if (GameManager* gm = GameManager::instance.get()) gm->EnemySpawnAtRightPlace();
        // Once: the soldier is gone at the end of this frame.
        SetEnabled(false);
        return;
    }
    if (playOnce) playOnce = false;
    // A target of exactly (0, 0, 0) means none: the agent then keeps the destination it had.
    if (target != sv::Vector3(0)) a->HeadFor(target);
    if (a->remainingDistance() > a->stoppingDistance)
        MoveCharacter(a->desiredVelocity());
    else
        MoveCharacter(sv::Vector3(0));
}
