#include "enemies/NPCStates.hpp"

#include "enemies/NPC.hpp"
#include "match/GameManager.hpp"
#include "platform/nav/NavAgent.hpp"

void NPCStates::OnStart() {
    npc = Get<NPC>();
    if (const GameManager* gm = GameManager::instance.get()) targetToFollow = gm->Player;
}

void NPCStates::OnFrame() {
    const NPC* n = npc.get();
    if (!n) return;
    if (n->alarmed) {
        switch (enemyTactics) {
            case EnemyTactics::Tactical:
                Tactical();
                break;
            case EnemyTactics::Seeker:
                Seeker();
                break;
            case EnemyTactics::Idle:
                break;
        }
        return;
    }
    switch (defaultBehavior) {
        case DefaultBehavior::Patrol:
            Patrol();
            break;
        case DefaultBehavior::FollowToTarget:
            Follow();
            break;
        case DefaultBehavior::Wander:
            Wander();
            break;
        case DefaultBehavior::Idle:
            break;
    }
}

void NPCStates::Follow() {
    NPC* n = npc.get();
    sv::NavAgent* a = n ? n->agent.get() : nullptr;
    if (!a) return;
    a->speed = followSpeed;
    if (const sv::Transform* t = targetToFollow.get()) n->desiredPosition = t->position();
}

void NPCStates::Patrol() {
    NPC* n = npc.get();
    sv::NavAgent* a = n ? n->agent.get() : nullptr;
    if (!a || patrolPoints.empty()) return;
    a->speed = patrolSpeed;
    a->stoppingDistance = 1;
    if (wayPointIndex < 0 || wayPointIndex >= static_cast<int>(patrolPoints.size())) wayPointIndex = 0;
    const sv::Transform* p = patrolPoints[static_cast<size_t>(wayPointIndex)].get();
    if (!p) return;
    n->desiredPosition = p->position();
    // The wish reaches the agent a frame or two later; until the agent heads for this point its
    // remaining distance is still that of the last one, which must not count as arriving here.
    const sv::Vector3 goal = a->destination();
    const sv::Vector3 point = p->position();
    const bool headingHere =
        sv::math::Distance({goal.x, 0, goal.z}, {point.x, 0, point.z}) <= a->stoppingDistance;
    if (headingHere && a->remainingDistance() <= a->stoppingDistance)
        wayPointIndex = (wayPointIndex + 1) % static_cast<int>(patrolPoints.size());
}

void NPCStates::Wander() {
    NPC* n = npc.get();
    sv::NavAgent* a = n ? n->agent.get() : nullptr;
    if (!a) return;
    a->speed = wanderingSpeed;
    a->stoppingDistance = 1;
    if (a->remainingDistance() <= a->stoppingDistance)
        n->desiredPosition = n->GetRandomPosition(n->transform().position(), radiusToTakeRandomPosition, 1);
}

void NPCStates::Tactical() {
    NPC* n = npc.get();
    sv::NavAgent* a = n ? n->agent.get() : nullptr;
    if (!a) return;
    a->speed = 1;
    // On its way to where the player was reported it goes as near as the mesh lets it (a player
    // stands off the mesh now and then): a partial path is no reason to give up the search.
    const bool partial = a->pathStatus() == sv::NavPathStatus::Partial && !n->investigating();
    if ((n->alarmed && n->destinationReached) || partial) {
        n->lookAtTarget = true;
        n->GetRandomPositonOutsidePlayerFOV(n->transform().position(), 6);
        n->destinationReached = false;
    }
    // Sent to look, its goal is the reported place: the agent may still be on its old way there.
    const sv::Vector3 goal = n->investigating() ? n->newPosition : a->destination();
    if (sv::math::Distance(n->transform().position(), goal) < a->stoppingDistance) {
        n->destinationReached = true;
        n->EndSearch();
    }
}

void NPCStates::Seeker() {
    NPC* n = npc.get();
    sv::NavAgent* a = n ? n->agent.get() : nullptr;
    if (!a) return;
    a->speed = 1;
    n->alarmed = true;
    if (const sv::SceneObject* p = n->player.get()) n->desiredPosition = p->transform().position();
    a->stoppingDistance = seekerStopingDistance;
}
