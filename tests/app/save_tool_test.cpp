// sarvorak save: show, stars, set-star and reset on a data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/SaveTool.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/StarFileCodec.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/core/Engine.hpp"
#include "platform/services/Analytics.hpp"
#include "support/RunCommand.hpp"
#include "support/TestWorld.hpp"

namespace {
namespace fs = std::filesystem;

// What one run of the tool leaves behind. The tests expect status 0 for success, 1 for a save file
// it cannot use and 2 for a wrong command line.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// Gives each test its own temporary folder and calls the tool inside the test process, with string
// streams in place of the console. Nothing is in the folder until a test calls Played or a command
// writes there.
class SaveToolTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = svtest::MakeTempFolder("sv-save-tool"); }
    void TearDown() override { fs::remove_all(dir); }

    // The folder goes at the end of the arguments, so every call stays inside the test's own
    // folder. A command line that must end in a bare --data-dir, or name another folder, has to
    // call RunSaveTool directly.
    Result Run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(dir.string());
        std::ostringstream out, err;
        const int status = app::RunSaveTool(args, out, err);
        return {status, out.str(), err.str()};
    }
    fs::path prefsFile() const { return dir / sv::kPrefsFileName; }
    fs::path starFile() const { return dir / menus::kStarFileName; }
    // A played game: some keys and a star file.
    void Played() {
        // Nothing here asks for a save, yet the tests read the preferences file as soon as Played
        // returns. It has to be on disk by the time this local engine is destroyed.
        sv::EngineOptions o;
        o.dataFolder = dir;
        sv::Engine engine(o);
        engine.prefs.SetInt(menus::prefkey::Cash, 12345);
        engine.prefs.SetFloat(menus::prefkey::MusicVolume, 0.6f);
        // The quotes and the line break are there to make show prove that it escapes text.
        engine.prefs.SetString(menus::prefkey::PlayerName, "Ada \"Ace\"\n");
        GamaData d;
        // The array counts from 0 and levels from 1, so these are levels 1 and 20, the two ends of
        // chapter 1.
        d.Stars[0] = 3;
        d.Stars[19] = 1;
        ASSERT_TRUE(sv::WriteFileAtomic(starFile(), menus::EncodeStarFile(d)));
    }
    // Goes into subfolders too, so a backup or a stray temporary file would show up. The paths are
    // sorted because directory iteration has no fixed order, and two listings are compared as a
    // whole.
    std::vector<std::string> Listing() const {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(dir))
            out.push_back(fs::relative(e.path(), dir).string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Splits on any whitespace, so the star checks don't depend on how the numbers are spaced.
    static std::vector<std::string> Words(const std::string& line) {
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string s; in >> s;) w.push_back(s);
        return w;
    }

    fs::path dir;
};

TEST_F(SaveToolTest, SetStarThenStarsShowsItAtItsPosition) {
    // The folder is still empty, so the old value of 0 in the message comes from a star file that
    // doesn't exist yet.
    Result r = Run({"set-star", "5", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("level 5 (chapter 1, level 5): stars 0 -> 2"), std::string::npos) << r.out;

    // Level 100 and value 8 are the highest the tool takes; the usage test has 101 and 9 refused.
    r = Run({"set-star", "100", "8"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = Run({"stars"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto w = Words(r.out);
    ASSERT_EQ(w.size(), 100u) << r.out;
    // Level 5 is at index 4 and level 100 at index 99. Every other position must still be 0, which
    // catches a value written one place off.
    for (size_t i = 0; i < 100; ++i) EXPECT_EQ(w[i], i == 4 ? "2" : i == 99 ? "8" : "0") << i;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);

    // Only the star file was written: no preferences appear from nowhere.
    EXPECT_EQ(Listing(), std::vector<std::string>{std::string(menus::kStarFileName)});
}

TEST_F(SaveToolTest, SetStarKeepsEverythingElse) {
    Played();
    // The whole file is compared byte for byte, so even rewriting the same keys in another layout
    // would fail.
    const std::string prefsBefore = *sv::ReadFile(prefsFile());
    // Level 21 is index 20, right after the star Played put at index 19, and the first level of
    // chapter 2. A slip of one place would overwrite that neighbour or leave index 20 at 0.
    ASSERT_EQ(Run({"set-star", "21", "2"}).status, 0);
    EXPECT_EQ(*sv::ReadFile(prefsFile()), prefsBefore);
    const auto w = Words(Run({"stars"}).out);
    ASSERT_EQ(w.size(), 100u);
    EXPECT_EQ(w[0], "3");
    EXPECT_EQ(w[19], "1");
    EXPECT_EQ(w[20], "2");
}

TEST_F(SaveToolTest, ShowListsEveryKeyWithTypeAndValueAndTheStars) {
    Played();
    const Result r = Run({"show"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The three keys are the ones Played sets. The lines below are matched with their exact
    // spaces, so a change to the column widths in show breaks them.
    EXPECT_NE(r.out.find("preferences: " + prefsFile().string() + " (3 keys)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Cash         int    12345\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("MusicVolume  float  0.6\n"), std::string::npos) << r.out;
    // The value must come out in its escaped form, with the line break as a backslash and an n, so
    // that each key stays on one line.
    EXPECT_NE(r.out.find("PlayerName   text   \"Ada \\\"Ace\\\"\\n\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("not set (read as 0, 0.0 or empty): Sensitivity"), std::string::npos) << r.out;
    // The display options are saved keys too.
    EXPECT_NE(r.out.find(" RateCount ColorBlindMode InterfaceScale\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("chapter 1 (levels   1- 20): 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("chapter 5 (levels  81-100): 0"), std::string::npos) << r.out;
}

TEST_F(SaveToolTest, ShowOnAFreshFolderChangesNothing) {
    // The folder itself is missing here, not just its files, and a command that only reads must
    // not create it.
    const fs::path missing = dir / "never-played";
    std::ostringstream out, err;
    ASSERT_EQ(app::RunSaveTool({"show", "--data-dir", missing.string()}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("not saved yet"), std::string::npos);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(SaveToolTest, DamagedFilesAreReportedAndLeftAsTheyAre) {
    struct Case {
        const char* file;
        std::vector<std::string> command;
    };
    // Either damaged file stops set-star and reset, even where the damage is not in the file the
    // command is about: set-star writes only stars, yet refuses when the preferences are damaged.
    const Case cases[] = {
        {"prefs", {"show"}},           {"prefs", {"set-star", "1", "1"}},
        {"prefs", {"reset", "--yes"}}, {"stars", {"show"}},
        {"stars", {"stars"}},          {"stars", {"set-star", "1", "1"}},
        {"stars", {"reset", "--yes"}},
    };
    for (const Case& c : cases) {
        // Each case starts from an intact save, so damage from the case before cannot cause the
        // failure it expects.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Played();
        const bool prefs = std::string(c.file) == "prefs";
        const fs::path damaged = prefs ? prefsFile() : starFile();
        // The preferences are JSON that breaks off after "keys", and the star file is replaced by
        // a few characters of plain text.
        const std::string junk = prefs ? "{\"format\": \"sarvorak-prefs\", \"keys\": " : "GamaData?";
        ASSERT_TRUE(sv::WriteFileAtomic(damaged, junk));
        const auto before = Listing();
        const std::string otherBefore = *sv::ReadFile(prefs ? starFile() : prefsFile());

        const Result r = Run(c.command);
        EXPECT_EQ(r.status, 1) << c.file << " " << c.command[0];
        EXPECT_NE(r.err.find(damaged.string() + " is damaged"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("left as it is"), std::string::npos) << r.err;
        EXPECT_EQ(*sv::ReadFile(damaged), junk) << c.command[0];
        EXPECT_EQ(*sv::ReadFile(prefs ? starFile() : prefsFile()), otherBefore) << c.command[0];
        // The same listing as before means no backup, no renamed copy and no temporary file was
        // left by the refused command.
        EXPECT_EQ(Listing(), before) << c.file << " " << c.command[0];
    }
}

TEST_F(SaveToolTest, ResetKeepsABackupThenRemovesBothFiles) {
    Played();
    // Both files are read before the reset, since afterwards these bytes can only be compared with
    // the backup.
    const std::string prefsBytes = *sv::ReadFile(prefsFile());
    const std::string starBytes = *sv::ReadFile(starFile());
    // The consented player's event record is listed with its size and goes with the rest.
    const fs::path events = dir / sv::LocalAnalytics::kFileName;
    const std::string line = "{\"event\":\"User_Entered_MainMenu\"}\n";
    ASSERT_TRUE(sv::WriteFileAtomic(events, line));
    const std::string shown = Run({"show"}).out;
    EXPECT_NE(shown.find("analytics: " + events.string() + " (" + std::to_string(line.size()) + " bytes"),
              std::string::npos)
        << shown;

    // Without --yes the command counts as a usage error and must delete nothing.
    Result r = Run({"reset"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--yes"), std::string::npos);
    EXPECT_TRUE(fs::exists(prefsFile()));

    r = Run({"reset", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(prefsFile()));
    EXPECT_FALSE(fs::exists(starFile()));
    EXPECT_FALSE(fs::exists(events));
    const std::string marker = "backup kept in ";
    const auto at = r.out.find(marker);
    ASSERT_NE(at, std::string::npos) << r.out;
    // Takes the path from the end of the marker to the end of that line. The marker is 15
    // characters long, so with the marker at 0 and the line break at 40 the path is the 25
    // characters from 15 on.
    const fs::path backup = r.out.substr(at + marker.size(), r.out.find('\n', at) - at - marker.size());
    EXPECT_EQ(backup.parent_path(), dir / "backups");
    EXPECT_EQ(*sv::ReadFile(backup / sv::kPrefsFileName), prefsBytes);
    EXPECT_EQ(*sv::ReadFile(backup / menus::kStarFileName), starBytes);
    EXPECT_TRUE(fs::exists(backup / sv::LocalAnalytics::kFileName));

    // A fresh start now, and a second reset has nothing to do.
    EXPECT_EQ(Words(Run({"stars"}).out), std::vector<std::string>(100, "0"));
    // The backups folder from the first reset is still there, and it must not count as something
    // to reset.
    r = Run({"reset", "--yes"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("nothing to reset"), std::string::npos) << r.out;
}

TEST_F(SaveToolTest, UsageErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Run still adds --data-dir and the folder, so the first case is a line with options but no
    // command. The numeric cases lie just outside the limits, 0 and 101 for the level and -1 and 9
    // for the value, or have a letter after the digits.
    const Case cases[] = {
        {{}, "which save command"},
        {{"load"}, "unknown save command 'load'"},
        {{"show", "--verbose"}, "unknown option '--verbose'"},
        {{"show", "extra"}, "not an option of save show"},
        {{"show", "--yes"}, "--yes belongs to save reset"},
        {{"set-star", "5"}, "needs GLOBAL_LEVEL and VALUE"},
        {{"set-star", "0", "1"}, "GLOBAL_LEVEL must be a whole number from 1 to 100, got '0'"},
        {{"set-star", "101", "1"}, "got '101'"},
        {{"set-star", "5x", "1"}, "got '5x'"},
        {{"set-star", "5", "-1"}, "VALUE must be a whole number from 0 to 8, got '-1'"},
        {{"set-star", "5", "9"}, "got '9'"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    std::ostringstream out, err;
    // Called directly because Run would append more arguments, and --data-dir would no longer be
    // last and without its folder.
    EXPECT_EQ(app::RunSaveTool({"stars", "--data-dir"}, out, err), 2);
    EXPECT_NE(err.str().find("--data-dir needs a folder"), std::string::npos);
    // After all the refused commands the folder is still empty, so none of them wrote before
    // finding its mistake.
    EXPECT_TRUE(Listing().empty());
    // Asking for help is a success: status 0, with the text on the normal output instead of the
    // error stream.
    EXPECT_EQ(app::RunSaveTool({"--help"}, out, err), 0);
    EXPECT_NE(out.str().find("usage: sarvorak save"), std::string::npos);
}

TEST_F(SaveToolTest, TheGameBinaryHandsSaveOverToTheTool) {
    // The single quotes keep a path with spaces together as one word in the shell.
    const std::string base = std::string("'") + SV_BINARY + "' save ";
    const std::string where = " --data-dir '" + dir.string() + "'";
    // The two commands are separate processes, so the 2 read back below can only have come through
    // the star file on disk.
    ASSERT_EQ(svtest::RunCommand(base + "set-star 5 2" + where).status, 0);
    const auto run = svtest::RunCommand(base + "stars" + where);
    EXPECT_EQ(run.status, 0);
    const std::string& out = run.out;
    const auto w = Words(out);
    ASSERT_EQ(w.size(), 100u) << out;
    EXPECT_EQ(w[4], "2");
}

}  // namespace
