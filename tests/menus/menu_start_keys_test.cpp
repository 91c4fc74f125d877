// What the main menu writes into the preferences when it starts.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <vector>

#include "menus/MenuStartKeys.hpp"
#include "menus/PlayerIdentity.hpp"
#include "menus/PrefKeys.hpp"
#include "support/TestWorld.hpp"

namespace {
using sv::Prefs;
namespace key = menus::prefkey;

// The weapon numbers handed to the start-up code as the menu's own. The first-run test loops over
// 0 to 13 by hand, so a weapon added here needs that loop widened too.
const std::vector<int> kMenuWeapons = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

class MenuStartKeysTest : public svtest::TestWorld {
  protected:
    // Goes through engine on each call, so a test can use it again after Restart() without holding
    // a reference from before.
    Prefs& prefs() { return engine->prefs; }
    // Stands for one start of the menu. Calling it twice in a test plays a second start on the
    // preferences the first one left.
    menus::MenuStartKeys Start() { return menus::InitialiseMenuStartKeys("ABC", kMenuWeapons); }
};

TEST_F(MenuStartKeysTest, FirstRunWritesTheStartingValues) {
    const auto r = Start();
    EXPECT_TRUE(r.openNameEntry);

    // One row per integer preference: the key and the value a first start must leave under it.
    struct Int {
        std::string_view key;
        int32_t value;
    };
    const Int ints[] = {{key::Cash, 10000},
                        {key::Tick, 1},
                        {key::Tick2, 1},
                        {key::StaticJoystick, 1},
                        {key::PlayerLevel, 0},
                        {key::PlayerLevelProgress, 0},
                        {key::TotalKills, 0},
                        {key::TotalHeadShots, 0},
                        {key::TotalGrenades, 5},
                        {key::TotalMedkits, 5},
                        {key::SelectedWeapon0, 0},
                        {key::SelectedWeapon1, 7},
                        {key::SelectedWeapon2, 3},
                        {key::Env1, 1},
                        {key::Env2, 1},
                        {key::Env3, 1}};
    for (const Int& i : ints) {
        // An assertion rather than an expectation: the next line dereferences the result of
        // find(), which would be the end iterator for an absent key.
        ASSERT_TRUE(prefs().Has(i.key)) << i.key;
        // The stored type is pinned separately from the number, so a value written as a float or a
        // string fails here.
        EXPECT_EQ(Prefs::TypeOf(prefs().values().find(i.key)->second), Prefs::Type::Int) << i.key;
        EXPECT_EQ(prefs().GetInt(i.key), i.value) << i.key;
    }
    EXPECT_FLOAT_EQ(prefs().GetFloat(key::Sensitivity), 1.0f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(key::MusicVolume), 0.6f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(key::SoundVolume), 1.0f);

    // Owned from the start: weapons 0, 3 and 7, and skin 0 of every weapon of the menu.
    for (int n = 0; n <= 13; ++n) {
        // The same three weapons that the SelectedWeapon defaults above put in the slots (0, 7 and
        // 3), so a new player starts with owned weapons in hand.
        const bool owned = n == 0 || n == 3 || n == 7;
        // Compares two truths: for a weapon that is not owned, an absent key passes as well as any
        // text other than "Unlocked".
        EXPECT_EQ(prefs().GetString(key::Weapon(n)) == "Unlocked", owned) << n;
        EXPECT_EQ(prefs().GetString(key::WeaponSkinNo(n, 0)), "Unlocked") << n;
        EXPECT_FALSE(prefs().Has(key::WeaponSkinNo(n, 1))) << n;
        EXPECT_FALSE(prefs().Has(key::WeaponSkin(n))) << n;  // absent: skin 0 equipped
    }

    // Left absent for the game to write when it happens.
    for (std::string_view k : {key::Env4, key::Env5, key::PlayerName, key::LastPlayedLevel,
                               key::GamePlayTutorial, key::EndlessMode, key::RateUs, key::RateCount})
        EXPECT_FALSE(prefs().Has(k)) << k;
    EXPECT_FALSE(prefs().Has(key::Chap(2)));

    const std::string id = prefs().GetString(key::PlayerID);
    EXPECT_EQ(id.size(), 16u);
}

// Everything is set before the start, which must fill only gaps, except for the free weapons and
// skin 0, which are written over whatever is there.
TEST_F(MenuStartKeysTest, KeepsWhatThePlayerHasAndReGrantsTheFreeWeapons) {
    prefs().SetInt(key::Cash, 0);  // spent everything: 0 is a value, not an absent key
    prefs().SetFloat(key::MusicVolume, 0.0f);
    prefs().SetInt(key::Env1, 14);
    prefs().SetInt(key::SelectedWeapon1, 9);
    prefs().SetString(key::PlayerID, "1234AB5CD6E78901");
    prefs().SetString(key::PlayerName, "Rook");
    // Neither another word nor an empty string blocks the grant: weapons 0 and 3 both end up
    // "Unlocked".
    prefs().SetString(key::Weapon(0), "Locked");
    prefs().SetString(key::Weapon(3), "");
    // Skin 0 of weapon 5 is repaired although the weapon itself is not granted, while the equipped
    // skin 2 set below stays.
    prefs().SetString(key::WeaponSkinNo(5, 0), "oops");
    prefs().SetInt(key::WeaponSkin(5), 2);

    const auto r = Start();
    EXPECT_FALSE(r.openNameEntry);
    EXPECT_EQ(prefs().GetInt(key::Cash), 0);
    EXPECT_EQ(prefs().GetFloat(key::MusicVolume), 0.0f);
    EXPECT_EQ(prefs().GetInt(key::Env1), 14);
    EXPECT_EQ(prefs().GetInt(key::SelectedWeapon1), 9);
    EXPECT_EQ(prefs().GetString(key::PlayerID), "1234AB5CD6E78901");
    EXPECT_EQ(prefs().GetString(key::PlayerName), "Rook");
    EXPECT_EQ(prefs().GetString(key::Weapon(0)), "Unlocked");
    EXPECT_EQ(prefs().GetString(key::Weapon(3)), "Unlocked");
    EXPECT_EQ(prefs().GetString(key::WeaponSkinNo(5, 0)), "Unlocked");
    EXPECT_EQ(prefs().GetInt(key::WeaponSkin(5)), 2);
}

TEST_F(MenuStartKeysTest, TheIdentifierIsWrittenOnceAndSurvivesRestarts) {
    Start();
    // A copy of the text, so it can still be compared after the restart.
    const std::string id = prefs().GetString(key::PlayerID);
    Start();
    EXPECT_EQ(prefs().GetString(key::PlayerID), id);
    Restart();  // the engine saves the prefs on the way out
    EXPECT_EQ(prefs().GetString(key::PlayerID), id);
    EXPECT_EQ(prefs().GetInt(key::Cash), 10000);
    EXPECT_TRUE(Start().openNameEntry);  // still no name entered
}

TEST_F(MenuStartKeysTest, PlayerIdentifierHasItsFixedShape) {
    // Letters only, so a character from the list can't be mistaken for one of the digits around
    // it.
    const std::string chars = "XYZ";
    std::set<char> seen;
    for (int n = 0; n < 200; ++n) {
        const std::string id = menus::GeneratePlayerID(chars);
        ASSERT_EQ(id.size(), 16u);
        for (int pos = 1; pos <= 16; ++pos) {
            const char c = id[static_cast<size_t>(pos - 1)];
            // Positions count from 1. In "1234AB5CD6E78901" these five hold A, B, C, D and E, and
            // the other eleven are digits.
            const bool fromList = pos == 5 || pos == 6 || pos == 8 || pos == 9 || pos == 11;
            if (fromList) {
                EXPECT_NE(chars.find(c), std::string::npos) << id << " position " << pos;
                seen.insert(c);
            } else {
                EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << id << " position " << pos;
            }
        }
    }
    // 200 identifiers with five list positions each give 1000 draws from three characters, so a
    // missing one points to the choice, not to chance.
    EXPECT_EQ(seen.size(), 3u);  // every character of the list is drawn

    // Six letters of "Player" and six digits make the twelve.
    const std::string name = menus::GenerateFallbackPlayerName();
    ASSERT_EQ(name.size(), 12u);
    EXPECT_EQ(name.substr(0, 6), "Player");
    for (char c : name.substr(6)) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << name;
}

TEST_F(MenuStartKeysTest, IdentifierFollowsTheSeedAndSurvivesAnEmptyList) {
    const std::string a = menus::GeneratePlayerID("QRST");
    Restart();  // same seed again
    // The first identifier after a restart repeats the first one before it; the next call has
    // moved the generator on and differs.
    EXPECT_EQ(menus::GeneratePlayerID("QRST"), a);
    const std::string b = menus::GeneratePlayerID("QRST");
    EXPECT_NE(b, a);

    const std::string fallback = menus::GeneratePlayerID("");
    ASSERT_EQ(fallback.size(), 16u);
    // Index 4 is position 5, the first one taken from the list. With an empty list it still gets a
    // capital letter and the length stays 16.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(fallback[4]))) << fallback;
}

TEST(PrefKeys, BuiltKeysAndCampaignNumbers) {
    EXPECT_EQ(key::Weapon(3), "Weapon3");
    EXPECT_EQ(key::WeaponSkinNo(3, 1), "Weapon3SkinNo1");
    EXPECT_EQ(key::WeaponSkin(13), "Weapon13Skin");
    EXPECT_EQ(key::Env(4), "Env4");
    EXPECT_EQ(key::Chap(2), "Chap2");
    EXPECT_EQ(key::SelectedWeapon(2), "SelectedWeapon2");
    EXPECT_EQ(key::GName(0), "G0Name");
    // Chapter 3, level 20 fits 20 levels to a chapter: two full chapters make 40, plus 20.
    EXPECT_EQ(menus::campaign::GlobalLevel(3, 20), 60);
    // Levels count from 1 and star entries from 0.
    EXPECT_EQ(menus::campaign::StarIndex(1), 0);
    // insert() reports false in second for a name already in the set, so two preferences sharing a
    // key fail with that key shown.
    std::set<std::string_view> names;
    for (const auto& k : menus::KnownPrefs()) EXPECT_TRUE(names.insert(k.key).second) << k.key;
}

}  // namespace
