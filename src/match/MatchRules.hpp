#pragma once
// The arithmetic of a match: level numbers, the clock text, pay-outs, experience and stars.
// Kept apart from GameManager so that every rule can be checked on its own.
#include <string>

class LevelStats;

namespace match {

// Level inside its chapter from a global level number: 1..20, where a remainder of 0 is 20.
int LevelNumberFromGlobal(int globalLevel);

// "mm:ss": minutes floored, seconds rounded to the nearest whole number (half away from
// zero), each with a leading 0 below 10. 59.6 s reads "00:60", 9 s reads "00:09"; no time
// left (or less) reads "00:00".
std::string ClockText(float secondsLeft);

// Coins for a decided match.
int TimeOutPay(int kills, int cashPickUps, int headShots);
int DeathPay(int kills, int cashPickUps, int headShots);
int VictoryPay(int kills, int cashPickUps, int headShots, float secondsLeft);

// Experience needed to leave a level. Saved levels may hold any int32 (a hand-edited file), so
// this and AwardExperience saturate at the int32 range instead of overflowing.
int LevelThreshold(int playerLevel);

struct Experience {
    int level;
    int progress;
};
// At most one level per match; the surplus carries over and may exceed the next threshold.
Experience AwardExperience(int playerLevel, int progress, int kills, int headShots);

// What the player did in the match, for the star challenges.
struct MatchTally {
    int headShots = 0;
    float timeUsed = 0;
    int health = 0;
    int usedGrenades = 0;
    int usedMedkits = 0;
    int usedLauncher = 0;
    int usedSRS = 0;
};
// The star challenges in the order the level table lists them.
enum class Challenge { HeadShots, Time, Health, Grenades, Medkits, Launchers, Sniper };
inline constexpr int kChallengeCount = 7;
inline constexpr const char* kChallengeNames[kChallengeCount] = {"headshots", "time",     "health",  "grenades",
                                                                 "medkits",   "launchers", "sniper"};
// Whether the level sets that challenge (its value is above 0).
bool ChallengeSet(const LevelStats& level, Challenge c);
// What the level asks for, and what the tally has done, in the challenge's own unit (kills,
// seconds, health, items).
double ChallengeNeeded(const LevelStats& level, Challenge c);
double ChallengeDone(const MatchTally& tally, Challenge c);
// Whether the tally meets a challenge the level sets (false for one it does not set).
bool ChallengeMet(const LevelStats& level, const MatchTally& tally, Challenge c);
// 1 for the win plus one per challenge the level sets (value above 0) and the player met.
int CountStars(const LevelStats& level, const MatchTally& tally);

// Chapter 1..5 of a global level number 1..100; any other number gives `otherwise`.
int ChapterOfLevel(int globalLevel, int otherwise);

// New value of the chapter's highest unlocked level after winning levelNum (1..20).
int RaisedEnv(int levelNum, int savedEnv);

// Index of the spawn-point child whose shooting parameters apply after `kills` kills, or -1
// when this kill count does not change them.
int DifficultyTier(int kills);

// .NET-style "f0": rounded to a whole number, half away from zero.
std::string FormatF0(double v);

}  // namespace match
