/*
 * Runs the built program's balance command as a separate process and judges it by its exit status,
 * its printed text and the files it leaves. The sweep test adds up the rows of balance.json
 * itself, then holds the per-level summary, the CSV and the kept replays against those sums, so
 * the tally has to come before the comparisons. The other test gives a backwards level range and
 * expects a refusal with the usage text.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/RunCommand.hpp"
#include "support/TestWorld.hpp"

namespace {
// A file that can't be opened gives an empty string, not an error; the caller's next check has to
// catch it.
std::string Read(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
}  // namespace

// The sweep of two levels and two seeds in two worker processes: four rows, and a summary that
// is what the rows add up to.
TEST(Balance, TwoLevelsTwoSeedsWriteRowsAndASummaryThatAgree) {
    const auto out = svtest::MakeTempFolder("sv-e2e-balance");
    auto run = svtest::RunCommand(std::string(SV_BINARY) + " balance --levels 1-2 --seeds 2 --jobs 2 --out " +
                                  out.string() + " --max-seconds 240 --keep-lost " + (out / "lost").string() + " 2>&1");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("4/4 matches"), std::string::npos) << "the progress reaches the end\n" << run.out;
    // Parsing with exceptions off turns missing or broken JSON into a value that isn't an object,
    // which the next line stops on.
    const nlohmann::json j = nlohmann::json::parse(Read(out / "balance.json"), nullptr, false);
    ASSERT_TRUE(j.is_object());
    ASSERT_EQ(j["rows"].size(), 4u);
    std::map<int, int> played, won, stars;
    size_t lost = 0;
    for (const auto& r : j["rows"]) {
        const int level = r["level"];
        EXPECT_NE(r["result"], "failed") << r.dump();
        EXPECT_EQ(r["pilot"], "average");
        ++played[level];
        // Anything but a win counts as lost, a time-out as much as a death.
        if (r["result"] == "won") ++won[level];
        else ++lost;
        stars[level] += r["stars"].get<int>();
        EXPECT_GT(r["shots"].get<int>(), 0) << "the pilot fired: " << r.dump();
        if (r["result"] == "won") {
            EXPECT_GE(r["hits"].get<int>(), r["kills"].get<int>()) << "every kill took a hit";
        }
    }
    EXPECT_EQ(played, (std::map<int, int>{{1, 2}, {2, 2}}));
    ASSERT_EQ(j["levels"].size(), 2u);
    for (const auto& s : j["levels"]) {
        const int level = s["level"];
        EXPECT_EQ(s["matches"], played[level]);
        // A level without a win has no entry in the map yet; the lookup adds it as 0.
        EXPECT_EQ(s["wins"], won[level]);
        // The divisor is the two seeds per level, so it must follow --seeds: one win gives 0.5.
        EXPECT_DOUBLE_EQ(s["win_rate"].get<double>(), won[level] / 2.0);
        EXPECT_DOUBLE_EQ(s["mean_stars"].get<double>(), stars[level] / 2.0);
        EXPECT_LE(s["win_rate_low"].get<double>(), s["win_rate"].get<double>());
        EXPECT_GE(s["win_rate_high"].get<double>(), s["win_rate"].get<double>());
    }
    EXPECT_EQ(j["totals"]["matches"], 4);
    const std::string csv = Read(out / "balance.csv");
    // Four rows and one line besides.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5) << csv;
    EXPECT_FALSE(std::filesystem::exists(out / ".matches")) << "the workers' data folders are cleaned up";
    size_t kept = 0;
    // Listing a missing folder throws, so the folder must exist even when all four matches are
    // won.
    for (const auto& e : std::filesystem::directory_iterator(out / "lost")) kept += e.path().extension() == ".replay";
    EXPECT_EQ(kept, lost) << "a replay for each lost match, none for the won ones";
    std::filesystem::remove_all(out);
}

TEST(Balance, BadOptionsExitWithUsage) {
    auto run = svtest::RunCommand(std::string(SV_BINARY) + " balance --levels 9-3 2>&1");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("--levels needs A-B"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("usage: sarvorak balance"), std::string::npos) << run.out;
}
