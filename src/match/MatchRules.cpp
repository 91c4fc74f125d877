/*
 * Computes match results from plain values: every function depends on its arguments alone and
 * changes nothing outside itself. CountStars builds on ChallengeMet, which first asks ChallengeSet
 * whether the level uses that challenge. AwardExperience measures progress against LevelThreshold,
 * and both do their sums in 64 bits before narrowing.
 */
#include "match/MatchRules.hpp"

#include <algorithm>
#include <cstdint>

#include <cmath>

#include "match/LevelStats.hpp"

namespace match {

// 21 gives 1 and 40 gives 20. The remainder of a negative number is negative in C++, hence the
// added 20: -3 gives 17.
int LevelNumberFromGlobal(int globalLevel) {
    const int r = globalLevel % 20;
    return r == 0 ? 20 : (r < 0 ? r + 20 : r);
}

std::string FormatF0(double v) {
    const double r = std::round(v);  // std::round is half away from zero
    return std::to_string(static_cast<long long>(r == 0 ? 0 : r));
}

std::string ClockText(float secondsLeft) {
    // Written as a negated test so that a NaN also becomes 0, which a plain "<= 0" would let
    // through.
    if (!(secondsLeft > 0)) secondsLeft = 0;
    // 125.4 s gives 2 minutes and 5.4 seconds, shown as "02:05". Rounded seconds are not carried
    // into the minutes.
    const double minutes = std::floor(secondsLeft / 60.0f);
    const double seconds = std::fmod(static_cast<double>(secondsLeft), 60.0);
    auto part = [](double v) {
        const std::string s = FormatF0(v);
        // The leading zero goes by the number shown, so 9.6 s reads "10", never "010".
        return std::round(v) < 10 ? "0" + s : s;
    };
    return part(minutes) + ":" + part(seconds);
}

int TimeOutPay(int kills, int cashPickUps, int headShots) { return (kills + cashPickUps) * 300 + headShots * 150; }

int DeathPay(int kills, int cashPickUps, int headShots) { return (kills + cashPickUps) * 70 + headShots * 35; }

// The cast drops the fraction: 10 kills, 2 pick-ups, 4 head shots and 35.8 s left pay 3600 + 600 +
// 35 = 4235.
int VictoryPay(int kills, int cashPickUps, int headShots, float secondsLeft) {
    return TimeOutPay(kills, cashPickUps, headShots) + static_cast<int>(secondsLeft);
}

namespace {
int Saturated(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

int LevelThreshold(int playerLevel) {
    return Saturated(int64_t{playerLevel} * 330 + 880);
}

// At level 1 the threshold is 1210. Progress 1000 with 5 kills and 2 head shots makes 1350, so the
// result is level 2 with 140 left over. Reaching exactly 1210 does not raise the level, and the
// INT32_MAX test keeps the level + 1 from overflowing.
Experience AwardExperience(int playerLevel, int progress, int kills, int headShots) {
    const int p = Saturated(int64_t{progress} + int64_t{kills} * 60 + int64_t{headShots} * 25);
    const int threshold = LevelThreshold(playerLevel);
    if (p > threshold && playerLevel < INT32_MAX) return {playerLevel + 1, Saturated(int64_t{p} - threshold)};
    return {playerLevel, p};
}

bool ChallengeSet(const LevelStats& l, Challenge c) {
    switch (c) {
        case Challenge::HeadShots: return l.HeadShots > 0;
        case Challenge::Time: return l.ChanllengeTime > 0;
        case Challenge::Health: return l.WinHealth > 0;
        case Challenge::Grenades: return l.UseGrenades > 0;
        case Challenge::Medkits: return l.UseMedKit > 0;
        case Challenge::Launchers: return l.UseLaunchers > 0;
        case Challenge::Sniper: return l.UseSRS > 0;
    }
    return false;
}

double ChallengeNeeded(const LevelStats& l, Challenge c) {
    switch (c) {
        case Challenge::HeadShots: return l.HeadShots;
        case Challenge::Time: return l.ChanllengeTime;
        case Challenge::Health: return l.WinHealth;
        case Challenge::Grenades: return l.UseGrenades;
        case Challenge::Medkits: return l.UseMedKit;
        case Challenge::Launchers: return l.UseLaunchers;
        case Challenge::Sniper: return l.UseSRS;
    }
    return 0;
}

double ChallengeDone(const MatchTally& t, Challenge c) {
    switch (c) {
        case Challenge::HeadShots: return t.headShots;
        case Challenge::Time: return t.timeUsed;
        case Challenge::Health: return t.health;
        case Challenge::Grenades: return t.usedGrenades;
        case Challenge::Medkits: return t.usedMedkits;
        case Challenge::Launchers: return t.usedLauncher;
        case Challenge::Sniper: return t.usedSRS;
    }
    return 0;
}

// Time is the one challenge met by staying at or below its value; the others need at least theirs.
// With a limit of 90 s, 90 passes and 91 fails.
bool ChallengeMet(const LevelStats& l, const MatchTally& t, Challenge c) {
    if (!ChallengeSet(l, c)) return false;
    switch (c) {
        case Challenge::HeadShots: return t.headShots >= l.HeadShots;
        case Challenge::Time: return t.timeUsed <= l.ChanllengeTime;
        case Challenge::Health: return t.health >= l.WinHealth;
        case Challenge::Grenades: return t.usedGrenades >= l.UseGrenades;
        case Challenge::Medkits: return t.usedMedkits >= l.UseMedKit;
        case Challenge::Launchers: return t.usedLauncher >= l.UseLaunchers;
        case Challenge::Sniper: return t.usedSRS >= l.UseSRS;
    }
    return false;
}

int CountStars(const LevelStats& l, const MatchTally& t) {
    int stars = 1;
    // Casts 0 to 6 to the enum, so kChallengeCount must change together with Challenge.
    for (int c = 0; c < kChallengeCount; ++c)
        if (ChallengeMet(l, t, static_cast<Challenge>(c))) ++stars;
    return stars;
}

// Subtracting 1 first keeps level 20 in chapter 1 and puts 21 in chapter 2.
int ChapterOfLevel(int globalLevel, int otherwise) {
    if (globalLevel < 1 || globalLevel > 100) return otherwise;
    return (globalLevel - 1) / 20 + 1;
}

// With 5 saved, winning level 5 gives 6 and replaying level 3 keeps 5. Level 20 has no successor
// in its chapter, so the saved value stays.
int RaisedEnv(int levelNum, int savedEnv) {
    if (levelNum >= savedEnv && levelNum <= 19) return levelNum + 1;
    return savedEnv;
}

// Changes at every fifth kill: 0 gives 0, 5 gives 1 and 95 gives 19, while 7 and 100 give -1.
int DifficultyTier(int kills) {
    if (kills < 0 || kills > 99 || kills % 5 != 0) return -1;
    return kills / 5;
}

}  // namespace match
