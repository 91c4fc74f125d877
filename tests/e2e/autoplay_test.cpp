#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/RunCommand.hpp"
#include "support/TestWorld.hpp"

namespace {
struct PlayedMatch {
    int status = -1;
    nlohmann::json summary;
};

// Plays one match with the real executable on the given data folder; stderr is dropped.
PlayedMatch Autoplay(const std::string& args, const std::filesystem::path& dataDir, const std::string& env = "") {
    auto run = svtest::RunCommand(env + std::string(SV_BINARY) + " --headless --autoplay --quiet --data-dir " +
                                  dataDir.string() + " " + args + " 2>/dev/null");
    PlayedMatch m;
    m.status = run.status;
    const std::string last = svtest::LastLine(run.out);
    if (!last.empty()) m.summary = nlohmann::json::parse(last, nullptr, false);
    return m;
}
}  // namespace

TEST(Autoplay, SameSeedPlaysTheSameMatch) {
    auto a = svtest::MakeTempFolder("sv-e2e-a");
    auto b = svtest::MakeTempFolder("sv-e2e-b");
    PlayedMatch first = Autoplay("--mode campaign --level 1 --seed 7 --max-seconds 90", a);
    PlayedMatch second = Autoplay("--mode campaign --level 1 --seed 7 --max-seconds 90", b);
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(second.status, 0);
    ASSERT_TRUE(first.summary.is_object());
    first.summary.erase("wall_seconds");
    second.summary.erase("wall_seconds");
    EXPECT_EQ(first.summary, second.summary);
    std::filesystem::remove_all(a);
    std::filesystem::remove_all(b);
}

TEST(Autoplay, BadOptionsAndBadTablesAreRefused) {
    auto dir = svtest::MakeTempFolder("sv-e2e-bad");
    EXPECT_EQ(Autoplay("--level 101", dir).status, 2);
    EXPECT_EQ(Autoplay("--mode arena", dir).status, 2);
    EXPECT_EQ(Autoplay("--env 0", dir).status, 2);
    // A damaged level table stops start-up with a clear message and status 1.
    auto tables = svtest::MakeTempFolder("sv-e2e-tables");
    std::filesystem::copy(std::filesystem::path(SV_SOURCE_DIR) / "data", tables,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    if (std::FILE* f = std::fopen((tables / "levels.json").c_str(), "w")) {
        std::fputs("{", f);
        std::fclose(f);
    }
    auto run = svtest::RunCommand("SARVORAK_GAME_DATA=" + tables.string() + " " + SV_BINARY +
                                  " --headless --autoplay --quiet --data-dir " + dir.string() + " 2>&1");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("levels.json"), std::string::npos) << run.out;
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(tables);
}

TEST(Autoplay, CampaignLevelOneIsWonAndRecorded) {
    auto dir = svtest::MakeTempFolder("sv-e2e-win");
    PlayedMatch m = Autoplay("--mode campaign --level 1 --seed 1", dir);
    ASSERT_EQ(m.status, 0);
    ASSERT_TRUE(m.summary.is_object());
    EXPECT_EQ(m.summary["result"], "won") << m.summary.dump();
    const int kills = m.summary["kills"], heads = m.summary["headshots"];
    const int before = m.summary["coins_before"], after = m.summary["coins_after"];
    // The victory pay-out: 300 a kill, 150 a headshot, plus the whole seconds left.
    EXPECT_GE(after - before, kills * 300 + heads * 150);
    EXPECT_LT(after - before, kills * 300 + heads * 150 + 3600);
    EXPECT_GE(m.summary["stars"].get<int>(), 1);
    // What the game saved, read back through the save tool.
    auto stars = svtest::RunCommand(std::string(SV_BINARY) + " save stars --data-dir " + dir.string());
    ASSERT_EQ(stars.status, 0);
    EXPECT_GE(std::stoi(stars.out.substr(0, stars.out.find(' '))), 1) << stars.out;
    auto show = svtest::RunCommand(std::string(SV_BINARY) + " save show --data-dir " + dir.string());
    // "  Env1   int   2": the next level of chapter 1 is open.
    const size_t at = show.out.find("Env1 ");
    ASSERT_NE(at, std::string::npos) << show.out;
    std::istringstream line(show.out.substr(at, show.out.find('\n', at) - at));
    std::string name, type;
    int value = 0;
    line >> name >> type >> value;
    EXPECT_EQ(type, "int");
    EXPECT_EQ(value, 2);
    std::filesystem::remove_all(dir);
}

TEST(Autoplay, EndlessEndsWithThePlayersDeathAndItsPayOut) {
    auto dir = svtest::MakeTempFolder("sv-e2e-endless");
    // The novice pilot: the pay-out is the same sum whoever plays, and he falls sooner (in this
    // arena with this seed, within about two minutes).
    PlayedMatch m = Autoplay("--mode endless --env 1 --seed 6 --pilot novice", dir);
    ASSERT_EQ(m.status, 0);
    EXPECT_EQ(m.summary["result"], "died") << m.summary.dump();
    const int kills = m.summary["kills"], heads = m.summary["headshots"];
    const int gained = m.summary["coins_after"].get<int>() - m.summary["coins_before"].get<int>();
    // The death pay-out: 70 a kill or coin picked up on the way, 35 a headshot; in endless each
    // coin picked up also paid 300 at once.
    const int pickups = m.summary["cash_pickups"];
    EXPECT_EQ(gained, (kills + pickups) * 70 + heads * 35 + pickups * 300) << m.summary.dump();
    std::filesystem::remove_all(dir);
}

// A level started directly in another chapter's arena: only the arena changes; the win goes on
// the level's own star and its own chapter's progress.
TEST(Autoplay, ALevelInAnotherArenaKeepsItsOwnRecord) {
    auto dir = svtest::MakeTempFolder("sv-e2e-env");
    PlayedMatch m = Autoplay("--mode campaign --level 1 --env 3 --seed 1", dir);
    ASSERT_EQ(m.status, 0);
    ASSERT_EQ(m.summary["result"], "won") << m.summary.dump();
    EXPECT_EQ(m.summary["environment"], 3);
    auto show = svtest::RunCommand(std::string(SV_BINARY) + " save show --data-dir " + dir.string());
    ASSERT_EQ(show.status, 0);
    auto keyLine = [&](const std::string& key) {
        std::istringstream in(show.out);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string name, type, value;
            if (words >> name >> type >> value && name == key) return type + " " + value;
        }
        return std::string("absent");
    };
    EXPECT_EQ(keyLine("Env1"), "int 2") << show.out;
    EXPECT_EQ(keyLine("Env3"), "int 1") << "the arena's chapter is untouched\n" << show.out;
    auto stars = svtest::RunCommand(std::string(SV_BINARY) + " save stars --data-dir " + dir.string());
    ASSERT_EQ(stars.status, 0);
    std::istringstream in(stars.out);
    std::vector<int> all{std::istream_iterator<int>(in), std::istream_iterator<int>()};
    ASSERT_EQ(all.size(), 100u) << stars.out;
    EXPECT_EQ(all[0], m.summary["stars"].get<int>());
    EXPECT_EQ(all[40], 0) << "chapter 3's level 1 was not played";
    std::filesystem::remove_all(dir);
}

// Long levels used to run out the clock one kill short: the weapon in hand spent to its last
// round, the pilot played on with it while its other loadout weapons still had rounds. Now a
// spent weapon gives way to a loaded one and the match is decided.
TEST(Autoplay, ALongLevelIsDecidedNotTimedOutWithAnEmptyWeapon) {
    struct Case {
        int level, seed;
    };
    for (const Case c : {Case{41, 1}, Case{41, 2}, Case{50, 1}}) {
        SCOPED_TRACE(std::to_string(c.level) + " seed " + std::to_string(c.seed));
        auto dir = svtest::MakeTempFolder("sv-e2e-long");
        PlayedMatch m = Autoplay(
            "--mode campaign --level " + std::to_string(c.level) + " --seed " + std::to_string(c.seed), dir);
        ASSERT_EQ(m.status, 0);
        ASSERT_TRUE(m.summary.is_object());
        EXPECT_NE(m.summary["result"], "time_out") << m.summary.dump();
    }
}
