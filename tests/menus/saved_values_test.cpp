// Saved values that are well formed but unusable, and star files that hold ratings no level
// gives or cannot be read at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "menus/DataPersistance.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "menus/StarFileCodec.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/core/Log.hpp"
#include "support/TestWorld.hpp"

namespace {
namespace fs = std::filesystem;
namespace key = menus::prefkey;
// Puts unusable values into preferences and star files, reads them back through the menu's own
// readers, and checks both the result and what is left in storage. The preference tests store a
// raw value, compare the reader's answer with a table and count the warnings. The star tests
// encode ratings with the codec and pass them to ReadStarFile or to the DataPersistance service. A
// save through that service must set a damaged file aside, but must fail and touch nothing when
// the file cannot be read at all.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class SavedValues : public svtest::TestWorld {};

TEST_F(SavedValues, SettingsAreClampedOrResetWhenReadForUse) {
    struct Case {
        std::string_view key;
        float stored;
        float (*read)(const sv::Prefs&);
        float expected;
        bool warns;
    };
    // Finite values outside the range go to the nearest limit, while NaN and infinite ones fall
    // back to the default: an infinite sensitivity gives 1.0, not SensitivityMax, and a NaN music
    // volume gives 0.6.
    const Case cases[] = {
        {key::Sensitivity, 1.5f, menus::ReadSensitivity, 1.5f, false},
        {key::Sensitivity, kInf, menus::ReadSensitivity, 1.0f, true},
        {key::Sensitivity, -kInf, menus::ReadSensitivity, 1.0f, true},
        {key::Sensitivity, kNaN, menus::ReadSensitivity, 1.0f, true},
        {key::Sensitivity, 0.0f, menus::ReadSensitivity, menus::prefrange::SensitivityMin, true},
        {key::Sensitivity, 1e30f, menus::ReadSensitivity, menus::prefrange::SensitivityMax, true},
        {key::MusicVolume, 0.6f, menus::ReadMusicVolume, 0.6f, false},
        {key::MusicVolume, 7.0f, menus::ReadMusicVolume, 1.0f, true},
        {key::MusicVolume, kNaN, menus::ReadMusicVolume, 0.6f, true},
        {key::SoundVolume, -0.5f, menus::ReadSoundVolume, 0.0f, true},
        {key::SoundVolume, kInf, menus::ReadSoundVolume, 1.0f, true},
    };
    auto& prefs = engine->prefs;
    for (const Case& c : cases) {
        sv::LogCapture log(sv::LogLevel::Warning);
        prefs.SetFloat(c.key, c.stored);
        EXPECT_EQ(c.read(prefs), c.expected) << c.key << " = " << c.stored;
        c.read(prefs);
        // The value has been read twice by now, so a count of 1 also shows that the second read
        // stays quiet. A later row with another bad value for the same key must warn again.
        EXPECT_EQ(log.Count("preference " + std::string(c.key)), c.warns ? 1u : 0u)
            << c.key << " = " << c.stored << ": one warning naming the key";
        // NaN is not equal to itself, so EXPECT_EQ would fail even on an untouched value.
        if (std::isnan(c.stored))
            EXPECT_TRUE(std::isnan(prefs.GetFloat(c.key))) << "nothing is written back";
        else
            EXPECT_EQ(prefs.GetFloat(c.key), c.stored) << "nothing is written back";
    }
    prefs.DeleteKey(key::Sensitivity);
    EXPECT_EQ(menus::ReadSensitivity(prefs), 1.0f) << "absent reads the default";
}

TEST_F(SavedValues, LoadoutSlotsHoldOnlyWeaponsOfTheirKind) {
    constexpr int kTable = 16;  // 0..14 held, 15 the grenade
    struct Case {
        int slot;
        int stored;
        int expected;
    };
    // Slot 0 falls back to 0, slot 1 to 7 and slot 2 to 3. Being inside the table is not enough:
    // 15 is a valid index of 16 entries, yet slot 1 refuses it.
    const Case cases[] = {{0, 1, 1},         {0, 2, 2},         {0, 3, 0},  {0, -5, 0},
                          {1, 7, 7},         {1, 14, 14},       {1, 15, 7}, {1, -5, 7},
                          {1, INT32_MIN, 7}, {2, INT32_MAX, 3}, {2, 2, 3},  {2, 4, 4}};
    auto& prefs = engine->prefs;
    for (const Case& c : cases) {
        sv::LogCapture log(sv::LogLevel::Warning);
        prefs.SetInt(key::SelectedWeapon(c.slot), c.stored);
        EXPECT_EQ(menus::ReadSelectedWeapon(prefs, c.slot, kTable), c.expected)
            << c.slot << " = " << c.stored;
        // A stored value that happens to equal the fallback, such as 7 in slot 1, is a proper
        // choice and must not warn.
        EXPECT_EQ(log.Count("preference SelectedWeapon" + std::to_string(c.slot)),
                  c.stored == c.expected ? 0u : 1u);
    }
}

// A rating no level gives is damage, for the game as for the save tool (which refuses to set it).
TEST(StarRatings, OutsideZeroToEightIsDamage) {
    const int32_t bad[] = {-1, 9, INT32_MIN, INT32_MAX};
    for (int32_t v : bad) {
        GamaData d;
        d.Stars[4] = v;
        std::string why;
        EXPECT_TRUE(menus::DecodeStarFile(menus::EncodeStarFile(d))) << "the codec itself carries any Int32";
        EXPECT_FALSE(menus::ReadStarFile(menus::EncodeStarFile(d), &why)) << v;
        // Stars is indexed from 0 but the message counts levels from 1, so Stars[4] is reported as
        // level 5.
        EXPECT_NE(why.find("level 5 holds " + std::to_string(v) + " stars"), std::string::npos) << why;
    }
    GamaData good;
    good.Stars[0] = 0;
    good.Stars[99] = 8;
    EXPECT_TRUE(menus::ReadStarFile(menus::EncodeStarFile(good)));
}

class StarService : public svtest::TestWorld {
  protected:
    fs::path starFile() const { return dataDir / menus::kStarFileName; }
    DataPersistance& Service() { return DataPersistance::Ensure(); }
};

TEST_F(StarService, ARatingNoLevelGivesIsDamageAndIsKeptAsideOnSave) {
    GamaData d;
    // Valid by itself, but it must still read as 0 below: the 9 at index 4 condemns the whole
    // file.
    d.Stars[2] = 3;
    d.Stars[4] = 9;
    const std::string bytes = menus::EncodeStarFile(d);
    ASSERT_TRUE(sv::WriteFileAtomic(starFile(), bytes));
    auto& dp = Service();
    EXPECT_EQ(dp.LoadData(2), 0) << "a damaged file reads as zeros";
    EXPECT_EQ(dp.Read().state, DataPersistance::FileState::Damaged);
    EXPECT_FALSE(dp.SaveData(1, 9)) << "and the service never writes such a rating itself";
    EXPECT_FALSE(dp.SaveData(1, -1));
    // A damaged file must not block saving. The scan below then looks for the old bytes by name
    // prefix, because the ending after "damaged-" is not known here.
    ASSERT_TRUE(dp.SaveData(1, 2));
    bool kept = false;
    for (auto& e : fs::directory_iterator(dataDir))
        if (e.path().filename().string().rfind("gameinfostars.dat.damaged-", 0) == 0)
            kept = *sv::ReadFile(e.path()) == bytes;
    EXPECT_TRUE(kept);
}

TEST_F(StarService, AStarFileThatCannotBeReadIsNeverReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // Opening a pipe that has no writer normally blocks, and /dev/zero never reaches an end, so a
    // plain open and read would hang or exhaust memory.
    const Case cases[] = {
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
    };
    for (const Case& c : cases) {
        // Clears the previous case's entry. For a link this removes the link and not its target,
        // and a missing path is no error.
        fs::remove_all(starFile());
        c.make(starFile());
        DataPersistance& dp = Service();
        sv::LogCapture log(sv::LogLevel::Error);
        EXPECT_EQ(dp.LoadData(0), 0) << c.name << ": reads without waiting or filling memory";
        EXPECT_TRUE(dp.Read().unreadable) << c.name;
        EXPECT_FALSE(dp.SaveData(0, 3)) << c.name;
        EXPECT_FALSE(dp.saveError().empty()) << c.name;
        std::error_code ec;
        EXPECT_FALSE(fs::is_regular_file(starFile(), ec)) << c.name << ": left exactly as it was";
        // The entry made by the case is the one expected; a temporary file or a set-aside copy
        // would raise the count to 2.
        size_t entries = 0;
        for (auto& e : fs::directory_iterator(dataDir)) entries += e.path().filename() != "prefs.json";
        EXPECT_EQ(entries, 1u) << c.name << ": nothing set aside or written beside it";
        Restart();
    }
}

}  // namespace
