/*
 * Runs the game's executable through the shell, headless, and judges it by exit status and printed
 * output alone. The round-trip test records a piloted run to a file in a temporary folder, replays
 * that file in a second process, and compares the JSON summaries the two print last. The refusal
 * test makes one short recording, then replays it against altered tables and in several corrupted
 * forms, expecting status 1 and a specific message each time. Recording has to come first in both,
 * since everything after it reads the recorded file.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/RunCommand.hpp"
#include "support/TestWorld.hpp"

namespace fs = std::filesystem;

namespace {
nlohmann::json SummaryOf(const svtest::CommandRun& run) {
    // With exceptions turned off, a last line that isn't JSON gives a discarded value instead of
    // throwing, so callers must check is_object() before looking up keys.
    nlohmann::json j = nlohmann::json::parse(svtest::LastLine(run.out), nullptr, false);
    // Wall time differs from one process to the next even when the frames are identical, so it is
    // dropped before comparing.
    if (j.is_object()) j.erase("wall_seconds");
    return j;
}
}  // namespace

// A recorded run played back reaches the same result frame for frame: the same summary line,
// whatever route and mode it took. One test a route, so that they run side by side.
struct ReplayRoute {
    const char* name;
    const char* args;
};

class ReplayRoundTrip : public ::testing::TestWithParam<ReplayRoute> {};

TEST_P(ReplayRoundTrip, PlaysBackToTheSameSummary) {
    const ReplayRoute& c = GetParam();
    const auto dir = svtest::MakeTempFolder("sv-e2e-replay");
    const fs::path file = dir / "run.replay";
    const auto recorded = svtest::RunCommand(
        std::string(SV_BINARY) + " --headless --autoplay --quiet --data-dir " + (dir / "save").string() +
        " " + c.args + " --record " + file.string() + " 2>/dev/null");
    ASSERT_EQ(recorded.status, 0) << c.name;
    const auto replayed = svtest::RunCommand(std::string(SV_BINARY) + " --headless --quiet --replay " +
                                             file.string() + " 2>&1");
    ASSERT_EQ(replayed.status, 0) << c.name << "\n" << replayed.out;
    const nlohmann::json a = SummaryOf(recorded), b = SummaryOf(replayed);
    ASSERT_TRUE(a.is_object()) << c.name;
    // Guards against a hollow match, in which both runs stop almost at once and agree on nearly
    // nothing.
    EXPECT_GT(a["frames"].get<int>(), 100) << c.name;
    EXPECT_EQ(a, b) << c.name;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, ReplayRoundTrip,
    ::testing::Values(ReplayRoute{"campaign_direct_with_a_loadout",
                                  "--mode campaign --level 3 --seed 5 --max-seconds 40 --loadout 0,12,7"},
                      ReplayRoute{"endless", "--mode endless --seed 2 --max-seconds 25"},
                      ReplayRoute{"through_the_menu", "--seed 3 --max-seconds 40"},
                      ReplayRoute{"team_deathmatch", "--mode tdm --seed 3 --max-seconds 25"}),
    [](const ::testing::TestParamInfo<ReplayRoute>& i) { return std::string(i.param.name); });

TEST(Replay, ARunFromOtherTablesOrADamagedFileIsRefused) {
    const auto dir = svtest::MakeTempFolder("sv-e2e-replay-bad");
    const fs::path file = dir / "run.replay";
    ASSERT_EQ(
        svtest::RunCommand(std::string(SV_BINARY) + " --headless --autoplay --quiet --data-dir " +
                           (dir / "save").string() + " --mode campaign --level 1 --max-seconds 5 --record " +
                           file.string() + " >/dev/null 2>&1")
            .status,
        0);
    // Other tables: one of them a byte longer.
    const fs::path tables = dir / "tables";
    fs::copy(fs::path(SV_SOURCE_DIR) / "data", tables, fs::copy_options::recursive);
    {
        // A trailing newline leaves the JSON's values unchanged, so the refusal has to come from
        // the raw content. The inner scope closes the file before the game reads it.
        std::ofstream f(tables / "tips.json", std::ios::app);
        f << "\n";
    }
    auto other = svtest::RunCommand("SARVORAK_GAME_DATA=" + tables.string() + " " + SV_BINARY +
                                    " --headless --quiet --replay " + file.string() + " 2>&1");
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.out.find("recorded with other data tables"), std::string::npos) << other.out;

    // Cut short, or not a replay at all.
    std::string text;
    {
        std::ifstream f(file);
        text.assign(std::istreambuf_iterator<char>(f), {});
    }
    struct Bad {
        std::string content, why;
    };
    // Each entry pairs file content with the message it must produce. The third keeps only the
    // first line, so the header survives without any tape. The last two rewrite the host in place;
    // if the pattern matched nothing, the recording would stay intact and the status check below
    // would fail.
    const Bad bad[] = {
        {text.substr(0, text.size() / 2), "its input tape is damaged"},
        {"{\"format\":\"something else\"}\n", "not a replay file"},
        {text.substr(0, text.find('\n')), "its input tape is damaged"},
        // A window run's header without the window's start.
        {std::regex_replace(text, std::regex("\"host\":\"pilot\""), "\"host\":\"window\""),
         "its header is damaged"},
        {std::regex_replace(text, std::regex("\"host\":\"pilot\""), "\"host\":\"phone\""),
         "a run of unknown kind"},
    };
    for (const Bad& b : bad) {
        {
            // The same path is overwritten for each case, and the scope flushes it before the
            // command starts.
            std::ofstream f(dir / "bad.replay", std::ios::trunc);
            f << b.content;
        }
        auto run = svtest::RunCommand(std::string(SV_BINARY) + " --headless --quiet --replay " +
                                      (dir / "bad.replay").string() + " 2>&1");
        EXPECT_EQ(run.status, 1) << b.why;
        EXPECT_NE(run.out.find(b.why), std::string::npos) << run.out;
    }
    auto missing = svtest::RunCommand(std::string(SV_BINARY) + " --headless --replay " +
                                      (dir / "none").string() + " 2>&1");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("no replay file"), std::string::npos) << missing.out;
    fs::remove_all(dir);
}
