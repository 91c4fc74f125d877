// The pause panel's objective lines: which two challenges are shown, in which order, and that
// the three columns keep their line breaks.
#include <gtest/gtest.h>

#include "match/HUDManager.hpp"
#include "match/Objectives.hpp"

namespace {

// Leaves every challenge at its default, and a defaulted challenge counts as not set: Level(3) on
// its own yields just the kill line and two empty slots.
LevelStatsValues Level(int kills) {
    LevelStatsValues s;
    s.LevelTotalEnemies = kills;
    return s;
}

TEST(Objectives, FirstAndLastSetChallengeInSlotOrderOrSwapped) {
    // The counters differ from one another, so a value printed in the wrong row shows up. Health
    // 80 must not appear in any expected text, because the one case with a health challenge drops
    // it.
    match::ObjectiveProgress d;
    d.killed = 2;
    d.headShots = 1;
    d.health = 80;
    d.usedSRS = 3;
    struct Case {
        const char* what;
        LevelStatsValues level;
        const char* objective;
        const char* achieved;
        const char* killed;
    };
    // Headshots come before the sniper rifle in slot order, so this pair also fixes the unswapped
    // order that the Priorities case reverses.
    LevelStatsValues headAndSniper = Level(5);
    headAndSniper.HeadShots = 2;
    headAndSniper.UseSRS = 4;
    LevelStatsValues swapped = headAndSniper;
    swapped.Priorities = true;
    LevelStatsValues three = headAndSniper;
    three.WinHealth = 40;  // between the two: overwritten by the sniper challenge
    LevelStatsValues none = Level(3);
    LevelStatsValues oneOnly = Level(3);
    // This slot's progress text reads 0(s), since d sets no time.
    oneOnly.ChanllengeTime = 90.5f;
    const std::string k5 = "      Kill 5 enemies\n";
    // Each expected text holds exactly two line breaks: after the kill line and between the two
    // challenge slots. An empty slot keeps its break, so the three columns stay level row by row.
    const Case cases[] = {
        {"two challenges, in order", headAndSniper,
         "      Kill 5 enemies\n      Headshot 2 enemies\n      Use SRS-A1 Sniper to kill 4 enemies",
         "      Enemies Killed\n      Headshots\n      Enemies killed with SRS-A1 sniper",
         "      2\n      1\n      3"},
        {"Priorities lists the sniper first", swapped,
         "      Kill 5 enemies\n      Use SRS-A1 Sniper to kill 4 enemies\n      Headshot 2 enemies",
         "      Enemies Killed\n      Enemies killed with SRS-A1 sniper\n      Headshots",
         "      2\n      3\n      1"},
        {"three challenges show the first and the last", three,
         "      Kill 5 enemies\n      Headshot 2 enemies\n      Use SRS-A1 Sniper to kill 4 enemies",
         "      Enemies Killed\n      Headshots\n      Enemies killed with SRS-A1 sniper",
         "      2\n      1\n      3"},
        {"no challenge keeps both empty lines", none, "      Kill 3 enemies\n\n", "      Enemies Killed\n\n",
         "      2\n\n"},
        {"one challenge, Priorities off", oneOnly, "      Kill 3 enemies\n      Win within 90.5 seconds\n",
         "      Enemies Killed\n      Time consumed\n", "      2\n      0(s)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const match::ObjectiveTexts t = match::BuildObjectives(c.level, d);
        EXPECT_EQ(t.objective, c.objective);
        EXPECT_EQ(t.achieved, c.achieved);
        EXPECT_EQ(t.killed, c.killed);
    }
    // With Priorities on and only one challenge, the empty slot comes first.
    oneOnly.Priorities = true;
    // Same two breaks as with Priorities off, but the empty slot now sits in the middle instead of
    // at the end, so the text no longer ends in a line break.
    EXPECT_EQ(match::BuildObjectives(oneOnly, d).objective,
              "      Kill 3 enemies\n\n      Win within 90.5 seconds");
}

// Index 0 holds from 0.65 up, 1 from 0.3 to just under 0.65, and 2 below that. The bounds have to
// be compared as floats: 0.65f is slightly less than the double 0.65, so a double bound would push
// the second case to index 1.
TEST(HudHealthBar, ColourBoundsTakeTheHigherColour) {
    struct Case {
        float fill;
        int colour;
    };
    for (const Case& c :
         {Case{1.0f, 0}, Case{0.65f, 0}, Case{0.649f, 1}, Case{0.3f, 1}, Case{0.299f, 2}, Case{0, 2}}) {
        SCOPED_TRACE(c.fill);
        EXPECT_EQ(HUDManager::HealthColorIndex(c.fill), c.colour);
    }
}

}  // namespace
