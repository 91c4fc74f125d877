/*
 * Checks the match arithmetic on fixed inputs: level numbering, clock text, pay, experience,
 * stars, chapter progress and difficulty tiers. The tests call plain functions directly and share
 * no state, so their order does not matter. The limits are tested on both sides, because that is
 * where a changed comparison would show.
 */
#include <gtest/gtest.h>

#include "match/LevelStats.hpp"
#include "match/MatchRules.hpp"

using namespace match;

TEST(MatchRules, LevelNumberFromLastPlayedLevel) {
    // Levels run from 1 to 20 and repeat. A multiple of 20 gives 20 instead of the remainder 0, so
    // 40 gives 20 and 39 gives 19.
    const std::vector<std::pair<int, int>> cases = {{20, 20}, {40, 20}, {60, 20}, {80, 20}, {100, 20},
                                                    {21, 1},  {1, 1},   {39, 19}, {0, 20}};
    for (auto [global, level] : cases) EXPECT_EQ(LevelNumberFromGlobal(global), level) << global;
}

TEST(MatchRules, ClockText) {
    const std::vector<std::pair<float, const char*>> cases = {
        {59.6f, "00:60"}, {9.0f, "00:09"}, {0.0f, "00:00"}, {127.0f, "02:07"},
        {600.0f, "10:00"}, {9.6f, "00:10"}, {65.4f, "01:05"}, {3599.0f, "59:59"},
    };
    for (auto [t, text] : cases) EXPECT_EQ(ClockText(t), text) << t;
}

TEST(MatchRules, PayOuts) {
    // 4 kills, 1 pickup, 2 headshots
    EXPECT_EQ(TimeOutPay(4, 1, 2), 5 * 300 + 2 * 150) << "no time bonus on a time-out";
    EXPECT_EQ(DeathPay(4, 1, 2), 5 * 70 + 2 * 35);
    EXPECT_EQ(VictoryPay(4, 1, 2, 37.9f), 5 * 300 + 2 * 150 + 37) << "whole seconds left, truncated";
}

TEST(MatchRules, ExperienceGainsAtMostOneLevel) {
    struct Case {
        int level, progress, kills, heads, newLevel, newProgress;
    };
    // The rows fix 60 points a kill and 25 a headshot: 2 kills and 4 headshots give 120 + 100 =
    // 220.
    const std::vector<Case> cases = {
        {1, 1000, 3, 0, 1, 1180},   // below the 1,210 threshold
        {1, 1000, 4, 0, 2, 30},     // 1,240 - 1,210
        {1, 1030, 3, 0, 1, 1210},   // exactly the threshold does not level up
        {0, 5000, 0, 0, 1, 4120},   // surplus above the next threshold carries over
        {0, 0, 2, 4, 0, 220},
    };
    for (const auto& c : cases) {
        auto e = AwardExperience(c.level, c.progress, c.kills, c.heads);
        EXPECT_EQ(e.level, c.newLevel) << c.progress;
        EXPECT_EQ(e.progress, c.newProgress) << c.progress;
    }
}

TEST(MatchRules, StarsCountOnlyChallengesTheLevelSets) {
    LevelStats level;
    level.HeadShots = 2;
    level.ChanllengeTime = 100;
    level.WinHealth = 50;
    MatchTally t;
    EXPECT_EQ(CountStars(level, t), 2) << "only the time challenge is met (0 s used)";
    t.timeUsed = 101;
    EXPECT_EQ(CountStars(level, t), 1);
    t.headShots = 2;
    t.health = 50;
    // Using exactly the 100 s allowed still counts, so win, headshots, health and time make 4.
    t.timeUsed = 100;
    EXPECT_EQ(CountStars(level, t), 4);
    LevelStats all;
    all.HeadShots = all.WinHealth = all.UseGrenades = all.UseMedKit = all.UseLaunchers = all.UseSRS = 1;
    all.ChanllengeTime = 1;
    MatchTally max{5, 0, 100, 5, 5, 5, 5};
    EXPECT_EQ(CountStars(all, max), 8);
    EXPECT_EQ(CountStars(LevelStats{}, max), 1) << "no challenges: one star for the win";
}

TEST(MatchRules, ChapterProgressRisesOnlyFromTheNewestLevel) {
    // The arguments are the level won and the saved one; the result is the larger of level + 1 and
    // saved, capped at 20.
    EXPECT_EQ(RaisedEnv(1, 1), 2);
    EXPECT_EQ(RaisedEnv(5, 3), 6) << "a level past the saved one raises it too";
    EXPECT_EQ(RaisedEnv(2, 7), 7) << "replaying an older level leaves it";
    EXPECT_EQ(RaisedEnv(19, 19), 20);
    EXPECT_EQ(RaisedEnv(20, 20), 20) << "the last level opens no level 21";
}

TEST(MatchRules, DifficultyTiers) {
    EXPECT_EQ(DifficultyTier(0), 0);
    EXPECT_EQ(DifficultyTier(5), 1);
    EXPECT_EQ(DifficultyTier(95), 19);
    // Only a multiple of 5 kills picks a tier; -1 means no change.
    EXPECT_EQ(DifficultyTier(7), -1);
    EXPECT_EQ(DifficultyTier(100), -1) << "kill 100 and beyond keep tier 19";
}
