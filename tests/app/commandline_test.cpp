#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "app/CommandLine.hpp"
#include "support/TestWorld.hpp"

namespace {
struct RunResult {
    int status;
    std::string out;
};
// Runs the real executable; stderr is dropped.
RunResult RunBinary(const std::string& args) {
    const std::string cmd = std::string(SV_BINARY) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}
std::string LastLine(const std::string& s) {
    std::string t = s;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    const size_t nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
}
}  // namespace

TEST(CommandLine, ParsesOptionsAndRejectsBadOnes) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--frames", "10", "--seed", "7", "--data-dir", "/tmp/x"}, true},
        {{"--frames"}, false},
        {{"--frames", "ten"}, false},
        {{"--frames", "-1"}, false},
        {{"--seed", "1x"}, false},
        {{"--data-dir", ""}, false},
        {{"--wat"}, false},
    };
    for (const auto& c : cases) {
        auto r = app::ParseOptions(c.args);
        EXPECT_EQ(r.error.empty(), c.ok) << c.args[0] << ": " << r.error;
    }
    auto r = app::ParseOptions(cases[0].args);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(*r.options.frames, 10u);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(*r.options.dataDir, "/tmp/x");
}

TEST(Executable, HeadlessFramesPrintsJsonSummaryLast) {
    const auto dir = svtest::MakeTempFolder("sv-exe");
    auto r = RunBinary("--headless --frames 600 --seed 5 --quiet --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.out;
    auto j = nlohmann::json::parse(LastLine(r.out));
    EXPECT_EQ(j["frames"], 600);
    EXPECT_EQ(j["seed"], 5);
    std::filesystem::remove_all(dir);
}

TEST(Executable, UnknownOptionExitsWithStatusTwo) {
    EXPECT_EQ(RunBinary("--no-such-option").status, 2);
    EXPECT_EQ(RunBinary("--headless --frames").status, 2);
}
