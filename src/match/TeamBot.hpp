#pragma once
// Game-side settings and plan of a squad-kit bot. At start its aim box follows the aim-assist
// setting as every soldier's does. In team deathmatch it also gives the bot match-level goals
// when it has no enemy: hunt where a team mate last saw one, else advance on the enemy's end,
// work round a flank, or hold the middle, so bots cross the map instead of idling at home.
#include "platform/core/Object.hpp"

class TeamBot : public sv::Component {
  public:
    // Walking speeds of the plan (m/s): moving up fast, holding at a walk.
    float advanceSpeed = 2.8f;
    float holdSpeed = 1.6f;

    // The next goal of a bot with nothing to fight; false when there is no plan (not a team
    // match, no spawn groups, no nav mesh).
    bool PickGoal(sv::Vector3& goal, float& speed) const;

    void OnStart() override;
};
