#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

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
    EXPECT_EQ(Autoplay("--mode tdm", dir).status, 2);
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
