// What the preferences store and the file helpers do with hostile files, failing disks and
// extreme values: nothing that cannot be read is ever overwritten or lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/AtomicFile.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Prefs.hpp"
#include "support/TestWorld.hpp"

namespace {
namespace fs = std::filesystem;

class SaveSafety : public ::testing::Test {
  protected:
    void SetUp() override { dir = svtest::MakeTempFolder("sv-save-safety"); }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    fs::path file() const { return dir / "prefs.json"; }
    void Write(const std::string& text) const { ASSERT_TRUE(sv::WriteFileAtomic(file(), text)); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string Doc(const std::string& keys, const std::string& version = "1") {
        return R"({"format":"sarvorak-prefs","version":)" + version + R"(,"keys":{)" + keys + "}}";
    }
    fs::path dir;
};

// Out-of-range numbers are damage, never wrapped or rounded into something else.
TEST_F(SaveSafety, NumbersBeyondTheirTypeAreDamage) {
    struct Case {
        const char* name;
        std::string doc;
        bool wholeFile;  // unusable as a whole (else only the key is dropped)
    };
    const Case cases[] = {
        {"int beyond 64 bits", Doc(R"("Cash":{"int":18446744073709551516})"), false},
        {"int beyond int32", Doc(R"("Cash":{"int":2147483648})"), false},
        {"int below int32", Doc(R"("Cash":{"int":-2147483649})"), false},
        {"float beyond float", Doc(R"("Sensitivity":{"float":1e39})"), false},
        {"version that wraps to 1", Doc("", "4294967297"), true},
        {"version beyond 64 bits", Doc("", "18446744073709551617"), true},
        {"version 0", Doc("", "0"), true},
        {"format a number", R"({"format":3,"version":1,"keys":{}})", true},
        {"format null", R"({"format":null,"version":1,"keys":{}})", true},
    };
    for (const Case& c : cases) {
        if (c.wholeFile) {
            EXPECT_THROW(sv::Prefs::ParseKeepingGoodKeys(c.doc), std::runtime_error) << c.name;
        } else {
            auto r = sv::Prefs::ParseKeepingGoodKeys(c.doc);
            EXPECT_TRUE(r.values.empty()) << c.name;
            ASSERT_EQ(r.dropped.size(), 1u) << c.name;
            EXPECT_NE(r.dropped[0].find("out of range"), std::string::npos) << c.name << ": " << r.dropped[0];
        }
    }
    // The extremes themselves are fine.
    auto r = sv::Prefs::ParseKeepingGoodKeys(
        Doc(R"("A":{"int":2147483647},"B":{"int":-2147483648},"C":{"float":3.4028234e38})"));
    EXPECT_EQ(std::get<int32_t>(r.values.at("A")), INT32_MAX);
    EXPECT_EQ(std::get<int32_t>(r.values.at("B")), INT32_MIN);
    EXPECT_TRUE(std::isfinite(std::get<float>(r.values.at("C"))));
}

TEST_F(SaveSafety, SumsOfSavedNumbersSaturate) {
    struct Case {
        int32_t stored;
        int64_t delta;
        int32_t expected;
    };
    const Case cases[] = {{INT32_MAX, 1210, INT32_MAX}, {INT32_MAX - 5, 10, INT32_MAX},
                          {INT32_MIN, -1, INT32_MIN},   {INT32_MIN, 1, INT32_MIN + 1},
                          {12575, 1212, 13787},         {0, INT64_MAX, INT32_MAX},
                          {5, INT64_MIN, INT32_MIN}};
    sv::Prefs p;
    for (const Case& c : cases) {
        p.SetInt("Cash", c.stored);
        EXPECT_EQ(p.AddInt("Cash", c.delta), c.expected) << c.stored << " + " << c.delta;
        EXPECT_EQ(p.GetInt("Cash"), c.expected);
    }
    p.DeleteKey("Cash");
    EXPECT_EQ(p.AddInt("Cash", 7), 7) << "an absent key counts as 0";
}

// A key of another type reads as the store's default, with a warning naming it; the first
// save that replaces it keeps the file as it was beside it.
TEST_F(SaveSafety, AValueOfAnotherTypeIsNeverReplacedWithoutACopy) {
    const std::string original = Doc(R"("Cash":{"float":12575.0},"PlayerName":{"text":"Ada"})");
    Write(original);
    sv::LogCapture log(sv::LogLevel::Warning);
    {
        sv::Prefs p;
        p.Open(file());
        EXPECT_EQ(p.GetInt("Cash"), 0) << "the read stays the store's rule";
        EXPECT_EQ(p.GetInt("Cash"), 0);
        EXPECT_EQ(log.Count("preference Cash: holds a float (12575)"), 1u) << "warned once, naming the key";
        p.AddInt("Cash", 1212);
        ASSERT_TRUE(p.Flush());
        p.SetInt("Cash", 20000);
        ASSERT_TRUE(p.Flush());
    }
    std::vector<fs::path> copies;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.retyped-", 0) == 0) copies.push_back(e.path());
    ASSERT_EQ(copies.size(), 1u) << "one copy, before the first save that replaced the float";
    EXPECT_EQ(*sv::ReadFile(copies[0]), original);
    EXPECT_EQ(std::get<int32_t>(sv::Prefs::Parse(*sv::ReadFile(file())).at("Cash")), 20000);
}

// Files the store cannot read are errors to report, never damage to set aside or overwrite.
TEST_F(SaveSafety, AFileThatCannotBeReadIsLeftAloneAndNeverOverwritten) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file"},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "not a regular file"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "not a regular file"},
        {"too large",
         [](const fs::path& f) {
             std::ofstream(f) << "x";
             fs::resize_file(f, sv::kMaxReadBytes + 1);
         },
         "more than"},
    };
    for (const Case& c : cases) {
        fs::remove_all(file());
        c.make(file());
        const auto before = Names();
        sv::Prefs p;
        p.Open(file());
        EXPECT_NE(p.openError().find(c.says), std::string::npos) << c.name << ": " << p.openError();
        EXPECT_TRUE(p.setAside().empty()) << c.name;
        p.SetInt("Cash", 5);
        EXPECT_FALSE(p.Flush()) << c.name << ": saving over it is refused";
        EXPECT_TRUE(p.saveFailed()) << c.name;
        EXPECT_EQ(Names(), before) << c.name << ": nothing renamed, nothing written";
    }
}

TEST_F(SaveSafety, AFileWithoutReadPermissionIsNotDamage) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const std::string text = Doc(R"("Cash":{"int":12575})");
    Write(text);
    fs::permissions(file(), fs::perms::none);
    sv::Prefs p;
    p.Open(file());
    EXPECT_FALSE(p.openError().empty());
    p.SetInt("Cash", 1);
    EXPECT_FALSE(p.Flush());
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(*sv::ReadFile(file()), text);
}

// When a damaged file cannot be moved aside, a copy is kept instead; when not even that can be
// written, saving is refused rather than writing over it.
TEST_F(SaveSafety, ADamagedFileIsNeverOverwrittenWithoutBeingKept) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may rename in a read-only folder";
    Write("{ not json");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    sv::Prefs p;
    p.Open(file());
    p.SetInt("Cash", 1);
    EXPECT_FALSE(p.Flush());
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(*sv::ReadFile(file()), "{ not json");
    EXPECT_NE(p.saveError().find("not overwritten"), std::string::npos) << p.saveError();
}

// The name a damaged file would be set aside under is longer than its own: in a folder near the
// system's path limit it cannot be moved or copied aside, and then it is not overwritten either.
TEST_F(SaveSafety, ADamagedFileThatCannotBeKeptAsideIsNotOverwritten) {
    fs::path deep = dir;
    const size_t wanted = 4065;  // prefs.json and its temporary fit, "prefs.json.damaged-..." does not
    while (deep.string().size() + 201 < wanted) deep /= std::string(200, 'p');
    deep /= std::string(wanted - deep.string().size() - 1, 'q');
    ASSERT_EQ(deep.string().size(), wanted);
    fs::create_directories(deep);
    const fs::path f = deep / "prefs.json";
    ASSERT_TRUE(sv::WriteFileAtomic(f, "{ damaged but precious"));
    sv::Prefs p;
    p.Open(f);
    p.SetInt("Cash", 1);
    EXPECT_FALSE(p.Flush());
    EXPECT_NE(p.saveError().find("not overwritten"), std::string::npos) << p.saveError();
    EXPECT_EQ(*sv::ReadFile(f), "{ damaged but precious");
}

// Failing writes are reported and remembered; a later save that works clears the failure.
TEST_F(SaveSafety, AFailedSaveIsReportedUntilASaveWorks) {
    sv::Prefs p;
    p.Open(file());
    fs::remove_all(dir);
    std::ofstream(dir.string()) << "a file where the folder was";
    sv::LogCapture log(sv::LogLevel::Error);
    p.SetInt("Cash", 1);
    EXPECT_FALSE(p.Flush());
    EXPECT_TRUE(p.saveFailed());
    p.SetInt("Cash", 2);
    EXPECT_FALSE(p.Flush());
    EXPECT_EQ(log.Count("could not save preferences"), 1u) << "the same fault is logged once";
    fs::remove(dir);
    fs::create_directory(dir);
    EXPECT_TRUE(p.Flush());
    EXPECT_FALSE(p.saveFailed());
}

TEST_F(SaveSafety, StaleTemporariesOfAKilledRunAreRemovedAndLiveOnesKept) {
    std::ofstream(dir / ".prefs.json.tmp-Ab12Cd") << "half";
    std::ofstream(dir / ".gameinfostars.dat.tmp-zz99ZZ") << "half";
    std::ofstream(dir / "notes.tmp-abcdef") << "not ours";
    std::ofstream(dir / ".prefs.json.tmp-toolong1") << "not ours";
    // A save under way in another process holds its lock.
    const fs::path live = dir / ".prefs.json.tmp-LIVE01";
    std::ofstream(live) << "writing";
    const int fd = ::open(live.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const pid_t child = fork();
    if (child == 0) {
        ::flock(fd, LOCK_EX);
        ::pause();
        _exit(0);
    }
    ::close(fd);
    for (int i = 0; i < 200; ++i) {  // until the child holds the lock
        const int probe = ::open(live.c_str(), O_RDONLY);
        const bool held = ::flock(probe, LOCK_EX | LOCK_NB) != 0;
        if (!held) ::flock(probe, LOCK_UN);
        ::close(probe);
        if (held) break;
        ::usleep(5000);
    }
    EXPECT_EQ(sv::RemoveStaleTemporaries(dir), 2);
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{".prefs.json.tmp-LIVE01", ".prefs.json.tmp-toolong1",
                                                 "notes.tmp-abcdef"}));
    // And the engine does it when it opens the data folder.
    std::ofstream(dir / ".prefs.json.tmp-Ab12Cd") << "half";
    sv::EngineOptions o;
    o.dataFolder = dir;
    { sv::Engine e(o); }
    EXPECT_FALSE(fs::exists(dir / ".prefs.json.tmp-Ab12Cd"));
    EXPECT_FALSE(fs::exists(live)) << "its writer is gone now";
}

TEST_F(SaveSafety, AFolderPathNearTheSystemLimitIsAnErrorNotACrash) {
    fs::path deep = dir;
    while (deep.string().size() < PATH_MAX - 20) deep /= std::string(200, 'd');
    std::string s = deep.string().substr(0, PATH_MAX - 12);
    sv::Prefs p;
    p.Open(fs::path(s) / "prefs.json");
    p.SetInt("Cash", 1);
    EXPECT_FALSE(p.Flush());
    EXPECT_FALSE(sv::ReadFile(fs::path(s) / "prefs.json"));
    EXPECT_FALSE(sv::SetAside(fs::path(s) / "prefs.json", "damaged"));
}

}  // namespace
