/*
 * Checks the balance sweep stage by stage: reading its options, turning a worker's output into a
 * row, summing rows per level, writing them as CSV and choosing a level's loadout. Each stage is
 * called directly with hand-made input, so no match is played here. BalanceRow is what ties the
 * middle stages together: it is built from worker text, then summarised or printed.
 */
#include "app/Balance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
using app::BalanceRow;

TEST(BalanceOptions, ParsesTheSweepAndRefusesWhatItCannotRun) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // nullptr: accepted
        int first, last;
    };
    // Without --levels the range depends on the mode: 1 to 100 by default and 1 to 5 in endless. A
    // range past the endless limit is refused, not cut down to fit. The zeros in refused rows are
    // fillers, since the level range is compared for accepted rows only.
    const Case cases[] = {
        {{}, nullptr, 1, 100},
        {{"--levels", "3-7", "--seeds", "4"}, nullptr, 3, 7},
        {{"--levels", "12"}, nullptr, 12, 12},
        {{"--mode", "endless"}, nullptr, 1, 5},
        {{"--mode", "endless", "--levels", "2-9"}, "--levels goes up to 5", 0, 0},
        {{"--levels", "7-3"}, "--levels needs A-B", 0, 0},
        {{"--levels", "0-3"}, "--levels needs A-B", 0, 0},
        {{"--levels", "1-101"}, "--levels needs A-B", 0, 0},
        {{"--seeds", "0"}, "--seeds needs", 0, 0},
        {{"--pilot", "godlike"}, "--pilot is novice, average or expert", 0, 0},
        {{"--mode", "arcade"}, "--mode is campaign, endless or tdm", 0, 0},
        {{"--jobs"}, "option --jobs needs a value", 0, 0},
        {{"--colour", "red"}, "unknown option '--colour'", 0, 0},
        {{"--challenge-weapons", "--levels", "70-75"}, nullptr, 70, 75},
        {{"--mode", "tdm", "--challenge-weapons"}, "--challenge-weapons is for campaign", 0, 0},
    };
    for (const Case& c : cases) {
        const app::BalanceParse p = app::ParseBalanceOptions(c.args);
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        if (!c.error) {
            EXPECT_EQ(p.error, "") << line;
            EXPECT_EQ(p.options.firstLevel, c.first) << line;
            EXPECT_EQ(p.options.lastLevel, c.last) << line;
        } else {
            // Looks for a part of the message, so the wording around it may change without
            // breaking the case.
            EXPECT_NE(p.error.find(c.error), std::string::npos) << line << " -> " << p.error;
        }
    }
}

// A campaign sweep brings the star weapons unless told not to; the other modes never do.
TEST(BalanceOptions, TheStarWeaponsComeAlongInTheCampaignByDefault) {
    struct Case {
        std::vector<std::string> args;
        bool gear;
    };
    // The last row shows that switching the weapons off is accepted in tdm, although asking for
    // them there is an error in the sweep test above.
    const Case cases[] = {
        {{}, true},
        {{"--challenge-weapons"}, true},
        {{"--no-challenge-weapons"}, false},
        {{"--mode", "endless"}, false},
        {{"--mode", "tdm", "--no-challenge-weapons"}, false},
    };
    for (const Case& c : cases) {
        const app::BalanceParse p = app::ParseBalanceOptions(c.args);
        EXPECT_EQ(p.error, "");
        EXPECT_EQ(p.options.challengeWeapons, c.gear) << (c.args.empty() ? "" : c.args[0]);
    }
}

TEST(BalanceRows, AWorkerLineBecomesARowAndABrokenWorkerAFailedOne) {
    // The run's time and the match's time differ on purpose, and so does the order of the
    // challenges from the one expected in the row. A parser that took the outer time or kept the
    // JSON order would fail below.
    const std::string line =
        R"({"result":"won","kills":12,"headshots":4,"stars":2,"simulated_seconds":300.5,)"
        R"("matches":[{"simulated_seconds":95.25,"damage_taken":41.5,"shots":80,"hits":30,)"
        R"("challenges":[{"kind":"health","met":false},{"kind":"headshots","met":true}]}]})";
    // The progress line stands before the summary, as a worker may print other text first.
    const BalanceRow r = app::RowFromWorker(5, 3, "expert", 0, "progress\n" + line + "\n", "");
    EXPECT_EQ(r.result, "won");
    EXPECT_EQ(r.kills, 12);
    EXPECT_EQ(r.stars, 2);
    EXPECT_DOUBLE_EQ(r.seconds, 95.25) << "the match's own time, not the run's";
    EXPECT_DOUBLE_EQ(r.damageTaken, 41.5);
    EXPECT_EQ(r.shots, 80);
    EXPECT_EQ(r.hits, 30);
    // Stops the test here if the size is wrong, because the next lines index both entries.
    ASSERT_EQ(r.challenges.size(), 2u);
    EXPECT_EQ(r.challenges[0].first, "headshots") << "in the level table's order";
    EXPECT_TRUE(r.challenges[0].second);
    EXPECT_FALSE(r.challenges[1].second);

    struct Broken {
        int status;
        std::string out, err, why;
    };
    // Four ways to fail: an error exit whose stderr text must reach the message, output that is no
    // JSON, a field of the wrong type, and a good summary with a bad exit status. In the last one
    // the status wins over the summary.
    const Broken broken[] = {
        {1, "", "sarvorak: levels.json: entry 3: bad", "exit status 1: sarvorak: levels.json: entry 3: bad"},
        {0, "not json", "", "no summary line"},
        {0, R"({"result":"won","kills":"many"})", "", "wrong type"},
        {139, line, "", "exit status 139"},
    };
    for (const Broken& b : broken) {
        const BalanceRow f = app::RowFromWorker(1, 1, "average", b.status, b.out, b.err);
        EXPECT_EQ(f.result, "failed") << b.out;
        EXPECT_NE(f.error.find(b.why), std::string::npos) << f.error;
        // The last case's summary holds 2 stars, so this also shows that a failed row takes none
        // of them over.
        EXPECT_EQ(f.stars, 0);
    }
}

TEST(BalanceSummary, CountsWinsStarsAndChallengesPerLevelWithAWilsonInterval) {
    auto row = [](int level, const char* result, int stars, bool headshots) {
        BalanceRow r;
        r.level = level;
        r.result = result;
        r.stars = stars;
        r.seconds = 100;
        r.challenges = {{"headshots", headshots}};
        return r;
    };
    BalanceRow failed;
    failed.level = 2;
    failed.result = "failed";
    // Level 2 comes before level 1 here, while the summary is expected in level order.
    const std::vector<BalanceRow> rows = {row(2, "won", 3, true), row(2, "died", 0, false), row(2, "won", 1, false),
                                          row(2, "time_out", 0, false), failed, row(1, "won", 2, true)};
    const auto s = app::Summarise(rows);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].level, 1);
    const app::LevelSummary& two = s[1];
    EXPECT_EQ(two.matches, 4) << "a failed worker is not a played match";
    EXPECT_EQ(two.failures, 1);
    EXPECT_EQ(two.wins, 2);
    EXPECT_DOUBLE_EQ(two.winRate, 0.5);
    // Over the four played matches: (3 + 0 + 1 + 0) / 4 = 1 star. The headshots challenge was met
    // in one of them, hence 0.25 below. Counting the failed worker would give 0.8 and 0.2.
    EXPECT_DOUBLE_EQ(two.meanStars, 1.0);
    ASSERT_EQ(two.challengeRates.size(), 1u);
    EXPECT_DOUBLE_EQ(two.challengeRates[0].second, 0.25);
    // For 2 wins in 4 at 95 percent the interval is centred on 0.5 and reaches about 0.35 to each
    // side.
    EXPECT_NEAR(two.winLow, 0.1500, 1e-4);
    EXPECT_NEAR(two.winHigh, 0.8500, 1e-4);

    // Known values of the interval, and its ends stay inside 0..1.
    auto [lo, hi] = app::WilsonInterval(5, 10);
    EXPECT_NEAR(lo, 0.2366, 1e-4);
    EXPECT_NEAR(hi, 0.7634, 1e-4);
    // All wins still leave a lower end well below 1, because ten matches prove little. No wins,
    // further down, is the mirror image: 1 - 0.7225 = 0.2775.
    std::tie(lo, hi) = app::WilsonInterval(10, 10);
    EXPECT_NEAR(lo, 0.7225, 1e-4);
    EXPECT_DOUBLE_EQ(hi, 1.0);
    std::tie(lo, hi) = app::WilsonInterval(0, 10);
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_NEAR(hi, 0.2775, 1e-4);
}

TEST(BalanceCsv, OneLinePerRowWithEveryChallengeColumn) {
    BalanceRow r;
    r.level = 4;
    r.seed = 2;
    r.pilot = "novice";
    r.result = "failed";
    // The double quotes inside the message must come out as single ones, since the whole field is
    // wrapped in double quotes.
    r.error = "exit status 1: \"levels.json\" is damaged";
    r.challenges = {{"time", true}};
    const std::string csv = app::BalanceCsv({r});
    const std::string header = csv.substr(0, csv.find('\n'));
    EXPECT_NE(header.find("challenge_headshots,challenge_time"), std::string::npos);
    const std::string line = csv.substr(csv.find('\n') + 1);
    // A search from the end limited to position 0 is a test for a prefix. The empty field before
    // "met" is the headshots column: a challenge the level does not have stays blank, which keeps
    // it apart from one that was not met.
    EXPECT_EQ(line.rfind("4,2,novice,failed,0,0,0,,met,,,,,,0,0,0,0,\"exit status 1: 'levels.json' is damaged\"", 0), 0u)
        << line;
}

}  // namespace

// A level that asks for launcher rockets or sniper kills is played with that weapon beside the
// M4 (both: the launcher, which the pilot swaps for the sniper after its rockets); the others
// with the new profile's own loadout.
TEST(BalanceLoadout, TheChallengesWeaponsComeAlong) {
    struct Case {
        int launchers, sniper;
        std::optional<std::array<int, 3>> want;
    };
    // The loadouts differ in their last number only: 12 when launchers are asked for, with or
    // without the sniper, and 13 for the sniper alone. An empty optional means the level names no
    // weapon, and it compares equal only to another empty one.
    const Case cases[] = {
        {0, 0, std::nullopt},
        {3, 0, std::array<int, 3>{0, 7, 12}},
        {0, 2, std::array<int, 3>{0, 7, 13}},
        {1, 1, std::array<int, 3>{0, 7, 12}},
    };
    for (const Case& c : cases) {
        LevelStatsValues level;
        level.UseLaunchers = c.launchers;
        level.UseSRS = c.sniper;
        EXPECT_EQ(app::ChallengeLoadout(level), c.want) << c.launchers << " " << c.sniper;
    }
}
