/*
 * Exercises saved preferences, the atomic file writer beneath them and the choice of the data
 * folder. The preference tests change values in memory, let a frame end, a quit or a flush write
 * prefs.json, then start a new engine on the same folder and read it back. Damaged input gets the
 * closest look: a file that cannot be used at all is moved aside, while single bad keys are
 * dropped and the rest kept, and in both cases the original bytes must survive in a copy. Tests
 * that write files do so in temporary folders, and those that change environment variables restore
 * them.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/AtomicFile.hpp"
#include "platform/core/DataFolder.hpp"
#include "platform/core/Log.hpp"
#include "support/TestWorld.hpp"

using namespace svtest;
namespace fs = std::filesystem;

class PrefsTest : public TestWorld {
protected:
    fs::path file() const { return dataDir / "prefs.json"; }
};

TEST_F(PrefsTest, AbsentAndMistypedReadsGiveDefaults) {
    auto& p = engine->prefs;
    EXPECT_EQ(p.GetInt("Cash"), 0);
    EXPECT_EQ(p.GetFloat("Sensitivity"), 0.0f);
    EXPECT_EQ(p.GetString("PlayerName"), "");
    EXPECT_FALSE(p.Has("Cash"));
    // A key has one typed value at a time. Has reports the key whatever its type, reading it as
    // another type gives that type's default with no conversion, and setting it as an int replaces
    // the float.
    p.SetFloat("Cash", 2.5f);
    EXPECT_TRUE(p.Has("Cash"));
    EXPECT_EQ(p.GetInt("Cash"), 0) << "a key stored as float reads 0 as an integer";
    p.SetInt("Cash", 10000);
    EXPECT_EQ(p.GetInt("Cash"), 10000);
    EXPECT_EQ(p.GetFloat("Cash"), 0.0f);
}

TEST_F(PrefsTest, RoundTripAcrossTwoProcesses) {
    // The child is a separate run of the game that saves and exits.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        {
            sv::EngineOptions o;
            o.dataFolder = dataDir;
            sv::Engine child(o);
            child.prefs.SetInt("Cash", 12345);
            child.prefs.SetFloat("MusicVolume", 0.6f);
            // The quotes need escaping in the file and the last two bytes are one UTF-8 character,
            // so both have to survive the round trip.
            child.prefs.SetString("PlayerName", "Ana \"Ace\" \xC3\xA9");
            child.prefs.SetInt("Min", INT32_MIN);
            child.Step();  // end of frame writes the file
        }
        // Ends the child without running the fixture's teardown or exit handlers that it inherited
        // from the test process. The inner block above has already destroyed the child's engine.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit status has meaning only after a normal exit, so WIFEXITED is tested first. Without
    // this check a crashed child would show up merely as missing values.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The parent's engine was started before the child saved, so a new one is needed to read the
    // file.
    Restart();
    auto& p = engine->prefs;
    EXPECT_EQ(p.GetInt("Cash"), 12345);
    EXPECT_EQ(p.GetFloat("MusicVolume"), 0.6f);
    EXPECT_EQ(p.GetString("PlayerName"), "Ana \"Ace\" \xC3\xA9");
    EXPECT_EQ(p.GetInt("Min"), INT32_MIN);
}

TEST_F(PrefsTest, SavedAtFrameEndAndOnQuit) {
    engine->prefs.SetInt("A", 1);
    // Setting a value changes memory alone; the file first appears when the frame ends.
    EXPECT_FALSE(fs::exists(file()));
    engine->Step();
    EXPECT_TRUE(fs::exists(file()));
    engine->prefs.SetInt("A", 2);
    // No frame runs after the second change, so the value 2 can reach the file through Quit alone.
    engine->Quit();
    EXPECT_FALSE(engine->prefs.dirty());
    auto parsed = sv::Prefs::Parse(*sv::ReadFile(file()));
    EXPECT_EQ(std::get<int32_t>(parsed.at("A")), 2);
}

// JSON has no number for NaN or infinity, so these values need a form of their own in the file and
// must come back as floats.
TEST_F(PrefsTest, NonFiniteFloatsSurvive) {
    engine->prefs.SetFloat("n", NAN);
    engine->prefs.SetFloat("i", -INFINITY);
    engine->prefs.Flush();
    Restart();
    EXPECT_TRUE(std::isnan(engine->prefs.GetFloat("n")));
    EXPECT_EQ(engine->prefs.GetFloat("i"), -INFINITY);
}

TEST_F(PrefsTest, DamagedFileIsSetAsideAndGameStartsFromDefaults) {
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"{not json", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1,2,3]", "not a preferences file"},
        {R"({"format":"other","version":1,"keys":{}})", "not a preferences file"},
        // A newer game's file is not read as ours: kept aside whole for that game.
        {R"({"format":"sarvorak-prefs","version":9,"keys":{"Cash":{"int":5}}})",
         "unknown preferences version"},
        {R"({"format":"sarvorak-prefs","version":1,"keys":[1]})", "no key table"},
    };
    for (const auto& [text, why] : damaged) {
        // The engine is shut down before the folder is emptied, so each case starts with the
        // damaged file alone and with nothing running on it.
        engine.reset();
        for (auto& e : fs::directory_iterator(dataDir)) fs::remove_all(e.path());
        { std::ofstream(file()) << text; }
        // Capturing has to begin before Restart, as the warning is given while the engine loads
        // the file.
        sv::LogCapture log;
        Restart();
        EXPECT_EQ(engine->prefs.GetInt("Cash"), 0) << text;
        EXPECT_EQ(log.CountAt(sv::LogLevel::Warning), 1u) << text;
        EXPECT_TRUE(log.Contains(why)) << text;
        ASSERT_FALSE(engine->prefs.setAside().empty()) << text;
        EXPECT_EQ(*sv::ReadFile(engine->prefs.setAside()), text) << "the damaged file is kept as it was";
        // A file that is unusable as a whole is moved, not copied: nothing is left under the
        // normal name until the next save.
        EXPECT_FALSE(fs::exists(file()));
        engine->prefs.SetInt("Cash", 7);
        EXPECT_TRUE(engine->prefs.Flush());
        EXPECT_TRUE(fs::exists(engine->prefs.setAside())) << "saving again never deletes the kept copy";
    }
}

// One bad key costs that key alone: coins, unlocks and settings beside it survive.
TEST_F(PrefsTest, MalformedKeysAreDroppedAndTheRestKept) {
    struct Case {
        std::string entry;  // the bad "Bad" key's entry
        std::string why;
    };
    // The integers probe different limits: 99999999999 is too large for 32 bits,
    // 18446744073709551615 is the largest unsigned 64-bit value and overflows a signed one, and
    // -2147483649 is one below the smallest 32-bit integer. The row with both "int" and "text" is
    // refused even though each part is fine by itself.
    const std::vector<Case> cases = {
        {R"({"int":"lots"})", "bad entry"},
        {R"({"int":99999999999})", "integer out of range"},
        {R"({"int":18446744073709551615})", "integer out of range"},
        {R"({"int":-2147483649})", "integer out of range"},
        {R"({"float":"many"})", "bad float"},
        {R"({"text":5})", "bad entry"},
        {R"({"int":1,"text":"x"})", "not a single typed value"},
        {R"(7)", "not a single typed value"},
    };
    for (const auto& c : cases) {
        engine.reset();
        for (auto& e : fs::directory_iterator(dataDir)) fs::remove_all(e.path());
        // Bad sits between good keys and Worse comes after them, so the reader has to carry on
        // past a fault to find Weapon5 and Sensitivity.
        const std::string text =
            R"({"format":"sarvorak-prefs","version":1,"keys":{"Cash":{"int":4200},"Bad":)" + c.entry +
            R"(,"Weapon5":{"text":"Unlocked"},"Sensitivity":{"float":0.5},)" + R"("Worse":{"float":[]}}})";
        { std::ofstream(file()) << text; }
        sv::LogCapture log;
        Restart();
        auto& p = engine->prefs;
        EXPECT_EQ(p.GetInt("Cash"), 4200) << c.entry;
        EXPECT_EQ(p.GetString("Weapon5"), "Unlocked") << c.entry;
        EXPECT_EQ(p.GetFloat("Sensitivity"), 0.5f) << c.entry;
        EXPECT_FALSE(p.Has("Bad")) << c.entry;
        EXPECT_FALSE(p.Has("Worse")) << c.entry;
        // One warning covers the whole file and lists both bad keys with their reasons.
        ASSERT_EQ(log.CountAt(sv::LogLevel::Warning), 1u) << c.entry;
        EXPECT_TRUE(log.Contains("Bad (" + c.why + ")")) << log.lines().back().text;
        EXPECT_TRUE(log.Contains("Worse (bad entry)")) << log.lines().back().text;
        EXPECT_FALSE(log.Contains("Cash")) << "only the bad keys are named";
        // The original is copied aside untouched and stays in place until the next save.
        ASSERT_FALSE(p.setAside().empty()) << c.entry;
        EXPECT_EQ(*sv::ReadFile(p.setAside()), text);
        EXPECT_EQ(*sv::ReadFile(file()), text);
        // Nothing was set in this run, yet the frame must write: dropping keys alone counts as a
        // change to be saved.
        engine->Step();  // the end of the frame writes the good keys
        auto saved = sv::Prefs::Parse(*sv::ReadFile(file()));
        // Cash, Weapon5 and Sensitivity.
        EXPECT_EQ(saved.size(), 3u) << c.entry;
        EXPECT_EQ(std::get<int32_t>(saved.at("Cash")), 4200);
        EXPECT_EQ(*sv::ReadFile(p.setAside()), text) << "saving never touches the kept copy";
        // The next run reads a clean file: no warning, nothing more set aside.
        log.Clear();
        Restart();
        EXPECT_EQ(engine->prefs.GetInt("Cash"), 4200);
        EXPECT_EQ(log.CountAt(sv::LogLevel::Warning), 0u);
        EXPECT_TRUE(engine->prefs.setAside().empty());
    }
}

TEST(AtomicFile, ReplacesWholeAndLeavesNoTemporaries) {
    auto dir = MakeTempFolder("sv-atomic");
    const auto f = dir / "x.dat";
    ASSERT_TRUE(sv::WriteFileAtomic(f, "first"));
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // 3 + 1 + 3 = 7 bytes.
    ASSERT_TRUE(sv::WriteFileAtomic(f, std::string("sec\0ond", 7)));
    EXPECT_EQ(*sv::ReadFile(f), std::string("sec\0ond", 7));
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++files;
    // Just x.dat may remain after two writes; a second entry would be a leftover temporary file.
    EXPECT_EQ(files, 1);
    // A path under a plain file cannot be written: a clear error, nothing reported as saved.
    { std::ofstream(dir / "blocker") << "x"; }
    std::string err;
    EXPECT_FALSE(sv::WriteFileAtomic(dir / "blocker" / "y", "z", &err));
    EXPECT_NE(err.find("blocker"), std::string::npos) << err;
    fs::remove_all(dir);
}

// Sets an environment variable for one test and puts back what was there (or its absence).
class ScopedEnv {
  public:
    explicit ScopedEnv(const char* name) : name_(name) {
        // The value is copied into a string, since a later setenv may invalidate the pointer that
        // getenv returned.
        if (const char* v = std::getenv(name)) was_ = v;
    }
    ~ScopedEnv() {
        // An empty optional means that the variable did not exist, which is not the same as its
        // being set to an empty text.
        if (was_)
            setenv(name_, was_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, at a moment nobody chose.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Just the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> was_;
};

TEST(DataFolderTest, ResolutionOrder) {
    // All three are saved before the first change below, and their destructors put them back on
    // any way out of the test.
    const ScopedEnv keepData("SARVORAK_DATA_DIR"), keepXdg("XDG_DATA_HOME"), keepHome("HOME");
    setenv("SARVORAK_DATA_DIR", "/tmp/from-env", 1);
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    // Works down the order of precedence by taking away the winner each time: the given folder,
    // then SARVORAK_DATA_DIR, then XDG_DATA_HOME, then HOME.
    EXPECT_EQ(sv::ResolveDataFolder(std::string("/tmp/cli")), fs::path("/tmp/cli"));
    EXPECT_EQ(sv::ResolveDataFolder(std::nullopt), fs::path("/tmp/from-env"));
    unsetenv("SARVORAK_DATA_DIR");
    // The first two sources are used exactly as given, whereas the shared XDG folder gets a
    // subfolder for the game.
    EXPECT_EQ(sv::ResolveDataFolder(std::nullopt), fs::path("/tmp/xdg/sarvorak"));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/tmp/home", 1);
    EXPECT_EQ(sv::ResolveDataFolder(std::nullopt), fs::path("/tmp/home/.local/share/sarvorak"));
}
