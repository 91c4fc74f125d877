#pragma once
// Per-level configuration of a campaign level (or an endless difficulty tier), carried by each
// child of a battle scene's player-spawn-point group. No behaviour.
#include "platform/core/Object.hpp"

// The values alone, as the level table holds them.
struct LevelStatsValues {
    int LevelTotalTime = 0;           // seconds
    int LevelTotalEnemies = 0;        // kills needed to win
    float EnemyBulletAccuracy = 0;    // per-axis spread of enemy shots; larger is less accurate
    int BulletMode = 0;               // enemy fire mode; 0 and 1 pick 1 or 2 shots at random
    float FireRate = 0;               // seconds between enemy volleys
    // Star challenges; 0 means the level does not set that challenge.
    int HeadShots = 0;
    float ChanllengeTime = 0;
    int WinHealth = 0;
    int UseGrenades = 0;
    int UseMedKit = 0;
    int UseLaunchers = 0;
    int UseSRS = 0;
    bool Priorities = false;          // order of the challenge lines on the pause panel
};

class LevelStats : public sv::Component, public LevelStatsValues {};
