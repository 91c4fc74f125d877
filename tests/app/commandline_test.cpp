/*
 * Checks the command line at two levels. Most tests pass argument lists to app::ParseOptions and
 * compare the error text or the parsed options, with no process started. The Executable tests run
 * the built program through a shell and look at its exit status and output. The larger tables hold
 * one command line per row, and the joined line is printed with a failure to show which row it
 * was.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "app/CommandLine.hpp"
#include "support/RunCommand.hpp"
#include "support/TestWorld.hpp"

namespace {
// The real executable; stderr is dropped.
svtest::CommandRun RunBinary(const std::string& args) {
    // Leaves only standard output in the result, so that log text on stderr cannot end up as the
    // last line. The redirection does not change the exit status.
    return svtest::RunCommand(std::string(SV_BINARY) + " " + args + " 2>/dev/null");
}
using svtest::LastLine;
}  // namespace

TEST(CommandLine, ParsesOptionsAndRejectsBadOnes) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // The good line must stay first: it is parsed again after the loop through cases[0]. The
    // others each break one rule, such as a missing value, a number with trailing letters, a
    // negative count or an empty folder name.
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
    // The loop only tells accepted from refused, so the values themselves are checked here.
    auto r = app::ParseOptions(cases[0].args);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(*r.options.frames, 10u);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(*r.options.dataDir, "/tmp/x");
}

TEST(Executable, HeadlessFramesPrintsJsonSummaryLast) {
    const auto dir = svtest::MakeTempFolder("sv-exe");
    auto r = RunBinary("--headless --frames 600 --seed 5 --quiet --data-dir " + dir.string());
    // A failed run may have printed no JSON, and parsing that would throw, so the test ends here
    // and shows the output instead.
    ASSERT_EQ(r.status, 0) << r.out;
    // The summary is read from the last line, which leaves room for other output before it.
    auto j = nlohmann::json::parse(LastLine(r.out));
    EXPECT_EQ(j["frames"], 600);
    EXPECT_EQ(j["seed"], 5);
    std::filesystem::remove_all(dir);
}

// Before any window opens, so nobody plays a run whose replay cannot be kept.
TEST(Executable, AWindowRecordingThatCannotBeSavedIsRefusedAtTheStart) {
    const auto dir = svtest::MakeTempFolder("sv-exe-record");
    // RunBinary would throw the message away, so this command is built by hand with stderr joined
    // to the output. The folder in the --record path is never created, which is what makes the
    // recording impossible to save.
    auto r = svtest::RunCommand(std::string(SV_BINARY) + " --frames 1 --data-dir " + dir.string() +
                                " --record " + (dir / "no-such-folder" / "run.replay").string() + " 2>&1");
    // Status 1, not the 2 of a bad command line: the options are well formed, but the run cannot
    // go ahead.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("--record: no folder"), std::string::npos) << r.out;
    std::filesystem::remove_all(dir);
}

TEST(Executable, UnknownOptionExitsWithStatusTwo) {
    EXPECT_EQ(RunBinary("--no-such-option").status, 2);
    // A known option without its value ends the same way as an unknown one.
    EXPECT_EQ(RunBinary("--headless --frames").status, 2);
}

TEST(CommandLine, AutoplayRoutes) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // part of the message; empty when the line is fine
        bool matchChosen = false;
        // Zero can stand for "not given" because --campaign-run itself refuses 0.
        int campaignRun = 0;  // 0: not given
    };
    // In the accepted rows, matchChosen is true where --mode or --level picks a match. A campaign
    // run, plain autoplay and a replay leave it false. --loadout takes three numbers: the backup
    // first, where 0 and 2 pass as pistols and 3 does not, then two different main weapons. It
    // also needs a match that starts directly, so it is refused with no match chosen and in
    // practice mode. A replay brings its own run, so options that would change that run, such as a
    // seed or a loadout, are refused with it.
    const std::vector<Case> cases = {
        {{"--headless", "--autoplay"}, ""},
        {{"--headless", "--autoplay", "--campaign-run", "3"}, "", false, 3},
        {{"--headless", "--autoplay", "--mode", "endless"}, "", true},
        {{"--headless", "--autoplay", "--level", "7"}, "", true},
        {{"--headless", "--autoplay", "--mode", "tdm"}, "", true},
        {{"--headless", "--autoplay", "--mode", "tdm", "--env", "4", "--via-menu"}, "", true},
        {{"--headless", "--autoplay", "--via-menu"}, "--via-menu is for"},
        {{"--headless", "--autoplay", "--mode", "endless", "--via-menu"}, "--via-menu is for"},
        {{"--headless", "--mode", "tdm", "--via-menu"}, "--via-menu is for"},
        {{"--headless", "--autoplay", "--mode", "arena"}, "campaign, endless, practice or tdm"},
        {{"--headless", "--autoplay", "--campaign-run", "0"}, "from 1 to 100"},
        {{"--headless", "--autoplay", "--campaign-run", "101"}, "from 1 to 100"},
        {{"--headless", "--autoplay", "--campaign-run", "two"}, "from 1 to 100"},
        {{"--headless", "--autoplay", "--campaign-run"}, "needs a value"},
        {{"--headless", "--campaign-run", "2"}, "--headless --autoplay"},
        {{"--autoplay", "--campaign-run", "2"}, "--headless --autoplay"},
        {{"--headless", "--autoplay", "--campaign-run", "2", "--level", "4"}, "cannot be used with --mode"},
        {{"--headless", "--autoplay", "--pilot", "expert", "--record", "r.replay"}, ""},
        {{"--headless", "--autoplay", "--pilot", "rookie"}, "novice, average or expert"},
        {{"--headless", "--pilot", "expert"}, "needs --autoplay"},
        {{"--headless", "--record", "r.replay"}, "the pilot plays it (--headless --autoplay)"},
        {{"--autoplay", "--record", "r.replay"}, ""},
        {{"--mode", "endless", "--record", "r.replay"}, "", true},
        {{"--record", "r.replay", "--menu-panel", "Campaign"}, "cannot be used with --menu-panel"},
        {{"--headless", "--autoplay", "--record", ""}, "needs a file name"},
        {{"--headless", "--replay", "r.replay"}, ""},
        {{"--replay", "r.replay"}, ""},
        {{"--replay", "r.replay", "--frames", "30", "--screenshot", "r.png"}, ""},
        {{"--headless", "--replay", "r.replay", "--frames", "30"}, "plays the recorded run as it was"},
        {{"--replay", "r.replay", "--width", "800"}, "cannot be used with --width"},
        {{"--replay", "r.replay", "--safe-area", "1,2,3,4"}, "cannot be used with --safe-area"},
        {{"--headless", "--replay", "r.replay", "--seed", "3"}, "plays the recorded run as it was"},
        {{"--headless", "--replay", "r.replay", "--data-dir", "/tmp/x"}, "plays the recorded run as it was"},
        {{"--headless", "--autoplay", "--level", "72", "--loadout", "0,12,7"}, "", true},
        {{"--headless", "--autoplay", "--mode", "endless", "--loadout", "2,13,14"}, "", true},
        {{"--headless", "--autoplay", "--level", "72", "--loadout", "0,12"}, "three weapon numbers"},
        {{"--headless", "--autoplay", "--level", "72", "--loadout", "0,12,7,3"}, "three weapon numbers"},
        {{"--headless", "--autoplay", "--level", "72", "--loadout", "0,-1,7"}, "three weapon numbers"},
        {{"--headless", "--autoplay", "--level", "72", "--loadout", "3,12,7"}, "the backup is a pistol"},
        {{"--headless", "--autoplay", "--level", "72", "--loadout", "0,12,12"}, "two different main"},
        {{"--headless", "--autoplay", "--level", "72", "--loadout", "0,15,7"}, "two different main"},
        {{"--headless", "--autoplay", "--loadout", "0,12,7"}, "a match the pilot starts directly"},
        {{"--headless", "--autoplay", "--mode", "practice", "--loadout", "0,12,7"}, "starts directly"},
        {{"--headless", "--replay", "r.replay", "--loadout", "0,12,7"}, "plays the recorded run as it was"},
        {{"--headless", "--replay", "r.replay", "--autoplay", "--level", "2"},
         "plays the recorded run as it was"},
    };
    for (const auto& c : cases) {
        auto r = app::ParseOptions(c.args);
        std::string line;
        for (auto& a : c.args) line += a + " ";
        // An empty string marks a row that must be accepted. Only then are the options compared,
        // since a refused line promises nothing about them.
        if (*c.error == 0) {
            EXPECT_EQ(r.error, "") << line;
            EXPECT_EQ(r.options.matchChosen, c.matchChosen) << line;
            EXPECT_EQ(r.options.campaignRun.value_or(0), c.campaignRun) << line;
        } else {
            // The tables give just a telling part of each message, so that its full wording stays
            // free to change.
            EXPECT_NE(r.error.find(c.error), std::string::npos) << line << ": " << r.error;
        }
    }
}

TEST(CommandLine, MenuPanelRoute) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // part of the message; empty when the line is fine
        // Has a default so that refused rows can leave it out; it is compared for accepted rows
        // only.
        std::vector<std::string> steps = {};
    };
    // The value is a path of menu steps split at commas and kept in order, so
    // "Campaign,Chapter1,Level3" gives three. An empty step is refused at the start, in the middle
    // and at the end alike, and so is an empty value. The route needs the window and a free menu,
    // hence the refusals with --headless and --autoplay, while --level may go with it.
    const std::vector<Case> cases = {
        {{"--menu-panel", "Campaign"}, "", {"Campaign"}},
        {{"--menu-panel", "Campaign,Chapter1,Level3", "--frames", "9", "--screenshot", "x.png"},
         "",
         {"Campaign", "Chapter1", "Level3"}},
        {{"--menu-panel", ""}, "separated by commas"},
        {{"--menu-panel", "Campaign,"}, "separated by commas"},
        {{"--menu-panel", ",Campaign"}, "separated by commas"},
        {{"--menu-panel", "Campaign,,Combat"}, "separated by commas"},
        {{"--menu-panel"}, "needs a value"},
        {{"--menu-panel", "Campaign", "--headless"}, "is for the window"},
        {{"--menu-panel", "Pause", "--level", "3"}, "", {"Pause"}},
        {{"--menu-panel", "Campaign", "--autoplay"}, "cannot be used with --autoplay"},
    };
    for (const auto& c : cases) {
        auto r = app::ParseOptions(c.args);
        std::string line;
        for (auto& a : c.args) line += a + " ";
        if (*c.error == 0) {
            EXPECT_EQ(r.error, "") << line;
            // Compares the whole list, so a lost, added or reordered step fails.
            EXPECT_EQ(r.options.menuPanel, c.steps) << line;
        } else {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << line << ": " << r.error;
        }
    }
    // The help text has to name the option as well as the parser accepting it.
    EXPECT_NE(app::Usage().find("--menu-panel"), std::string::npos);
}
