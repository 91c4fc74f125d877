/*
 * OnFrame picks one behaviour method from the two enums, the tactic taking over while the NPC is
 * alarmed; each method sets the speed of the NPC's agent and does nothing without one. Both Idle
 * values leave agent and goal alone.
 */
#pragma once
// Where the soldier wants to go, decided every frame: its default behaviour while calm, its
// tactic once alarmed.
#include <vector>

#include "platform/core/Object.hpp"

class NPC;

enum class EnemyTactics { Tactical = 0, Seeker = 1, Idle = 2 };
enum class DefaultBehavior { Idle = 0, Patrol = 1, FollowToTarget = 2, Wander = 3 };

class NPCStates : public sv::Component {
  public:
    EnemyTactics enemyTactics = EnemyTactics::Tactical;
    DefaultBehavior defaultBehavior = DefaultBehavior::Idle;
    std::vector<sv::Ref<sv::Transform>> patrolPoints;
    float patrolSpeed = 0.5f;
    sv::Ref<sv::Transform> targetToFollow;
    float followSpeed = 0.5f;
    float radiusToTakeRandomPosition = 15;
    float wanderingSpeed = 0.5f;
    float seekerStopingDistance = 1;
    sv::Ref<NPC> npc;
    float tacticalSpeed = 10;
    float time = 10;
    // Patrol puts an out-of-range index back to 0 and wraps after the last point.
    int wayPointIndex = 0;

    void Follow();
    void Patrol();
    void Wander();
    void Tactical();
    void Seeker();

    void OnStart() override;
    void OnFrame() override;
};
