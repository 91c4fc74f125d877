#pragma once
// Team deathmatch: the green team (with the player) against the red team of bots.
#include "platform/core/Object.hpp"

class MultiplayerMode : public sv::Component {
public:
    // The mode is running; set by the match manager at start, cleared when a team wins.
    bool IshouldFunction = false;
    int greenKills = 0;  // kills scored by the green team
    int redKills = 0;    // kills scored by the red team
    int playerKills = 0;

    // A bot died: isGreenKill when it was on team 1 (so the red side scored).
    void UpdatePlayerKills(bool isGreenKill, bool KilledByPlayer);
};
