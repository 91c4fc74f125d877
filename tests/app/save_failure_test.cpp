// Unusable data folders, special files and failing disks, through the save tool and the game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/SaveTool.hpp"
#include "menus/StarFileCodec.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/core/Prefs.hpp"
#include "support/RunCommand.hpp"
#include "support/TestWorld.hpp"

namespace {
namespace fs = std::filesystem;

class SaveFailure : public ::testing::Test {
  protected:
    void SetUp() override { dir = svtest::MakeTempFolder("sv-save-failure"); }
    void TearDown() override { fs::remove_all(dir); }
    int Tool(std::vector<std::string> args, const std::string& folder, std::string& err) {
        args.push_back("--data-dir");
        args.push_back(folder);
        std::ostringstream out, e;
        const int status = app::RunSaveTool(args, out, e);
        err = e.str();
        return status;
    }
    static std::string Game() { return std::string("'") + SV_BINARY + "'"; }
    fs::path dir;
};

// The tool refuses a data folder the game refuses, for every command, instead of reporting
// an empty save as success.
TEST_F(SaveFailure, TheToolRefusesAnUnusableFolder) {
    std::ofstream(dir / "plain") << "not a folder";
    const std::string folders[] = {"/dev/null", (dir / "plain").string(), (dir / "plain" / "below").string()};
    const std::vector<std::string> commands[] = {
        {"show"}, {"stars"}, {"reset", "--yes"}, {"set-star", "1", "2"}};
    for (const std::string& folder : folders)
        for (const auto& c : commands) {
            std::string err;
            EXPECT_EQ(Tool(c, folder, err), 1) << c[0] << " on " << folder;
            EXPECT_NE(err.find(folder), std::string::npos) << err;
        }
    EXPECT_EQ(*sv::ReadFile(dir / "plain"), "not a folder");
}

// Pipes, devices and folders in place of a save file are refused at once, never read.
TEST_F(SaveFailure, SpecialFilesAreRefusedWithoutWaiting) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"prefs pipe", "prefs.json", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"stars pipe", "gameinfostars.dat",
         [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"prefs /dev/zero", "prefs.json", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"stars /dev/zero", "gameinfostars.dat",
         [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directory(dir);
        c.make(dir / c.file);
        for (const std::vector<std::string>& cmd :
             {std::vector<std::string>{"show"}, {"reset", "--yes"}, {"set-star", "1", "2"}}) {
            std::string err;
            EXPECT_EQ(Tool(cmd, dir.string(), err), 1) << c.name << " " << cmd[0];
            EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
        }
        // The game stops before it opens anything, and says why.
        const auto run = svtest::RunCommand("timeout 60 " + Game() + " --headless --frames 5 --data-dir '" +
                                            dir.string() + "' 2>&1");
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.out;
        EXPECT_NE(run.out.find("not a regular file"), std::string::npos) << run.out;
        const auto entries = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
        EXPECT_EQ(entries, 1) << c.name << ": nothing set aside or written";
    }
}

// A disk that takes no writes (every file limited to 0 bytes): the run says that saving
// failed, in its summary and its exit status, instead of reporting the coins as kept.
TEST_F(SaveFailure, AHeadlessRunThatCouldNotSaveSaysSo) {
    const std::string noWrites = "trap '' XFSZ; ulimit -f 0; exec ";
    const std::string runs[] = {
        // Through the consent form (whose answer is the first save) and the menu.
        Game() + " --headless --autoplay --max-seconds 3 --quiet",
        Game() + " --headless --autoplay --mode campaign --level 1 --max-seconds 3 --quiet",
    };
    for (const std::string& run : runs) {
        fs::remove_all(dir);
        const auto r =
            svtest::RunCommand("bash -c \"" + noWrites + run + " --data-dir '" + dir.string() + "'\"");
        EXPECT_EQ(r.status, 1) << run << "\n" << r.out;
        const auto j = nlohmann::json::parse(svtest::LastLine(r.out), nullptr, false);
        ASSERT_TRUE(j.is_object()) << r.out;
        EXPECT_EQ(j.value("saved", true), false) << r.out;
        EXPECT_NE(j.value("save_error", std::string()).find("preferences"), std::string::npos) << r.out;
    }
    // And the same run with a working disk keeps everything.
    fs::remove_all(dir);
    const auto ok = svtest::RunCommand(runs[0] + " --data-dir '" + dir.string() + "'");
    EXPECT_EQ(ok.status, 0);
    const auto j = nlohmann::json::parse(svtest::LastLine(ok.out), nullptr, false);
    EXPECT_EQ(j.value("saved", false), true) << ok.out;
    EXPECT_FALSE(j.contains("save_error"));
}

}  // namespace
