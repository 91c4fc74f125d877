#pragma once
// The pause panel's objective display: the level's kill target and two of its star challenges,
// each as an objective line, a label and the value reached so far.
#include <string>

#include "match/LevelStats.hpp"

namespace match {

// What the player has done so far in the match.
struct ObjectiveProgress {
    int killed = 0;
    int headShots = 0;
    float timeConsumed = 0;  // seconds
    int health = 0;
    int usedGrenades = 0, usedMedkits = 0, usedLauncher = 0, usedSRS = 0;
};

struct ObjectiveTexts {
    std::string objective, achieved, killed;
};

// Slot 1 takes the first challenge the level sets, slot 2 the last one (a later challenge
// overwrites an earlier one there); Priorities shows slot 2 first. An empty slot still keeps its
// line break, so the three texts always line up.
ObjectiveTexts BuildObjectives(const LevelStatsValues& level, const ObjectiveProgress& done);

}  // namespace match
