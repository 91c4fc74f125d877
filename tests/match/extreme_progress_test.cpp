// Saved progress at the ends of its range, in the real battle scene: winning a level never
// overflows a saved number, and unusable saved settings never spoil the match.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "match/GameManager.hpp"
#include "match/MatchRules.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "support/BattleWorld.hpp"

namespace {
namespace key = menus::prefkey;

class ExtremeProgress : public svtest::BattleWorld {
  protected:
    // Loads level 1 with these keys saved and wins it with one kill.
    GameManager& WinWith(const std::vector<std::pair<std::string_view, int32_t>>& saved) {
        for (auto& [k, v] : saved) engine->prefs.SetInt(k, v);
        GameManager* gm = QuietMatch(1, 2);
        EXPECT_TRUE(gm);
        gm->LevelTotalEnemies = 1;
        gm->OnEnemyDestroy(0, true);
        StepUntil([&] { return gm->levelFinished; }, 10);
        EXPECT_TRUE(gm->preLevelCompletePanel->activeSelf());
        return *gm;
    }
};

TEST_F(ExtremeProgress, WinningSaturatesEverySavedSum) {
    auto& prefs = engine->prefs;
    WinWith({{key::Cash, INT32_MAX},
             {key::TotalKills, INT32_MAX},
             {key::TotalHeadShots, INT32_MAX},
             {key::RateCount, INT32_MAX},
             {key::PlayerLevelProgress, INT32_MAX},
             {key::PlayerLevel, INT32_MAX}});
    EXPECT_EQ(prefs.GetInt(key::Cash), INT32_MAX);
    EXPECT_EQ(prefs.GetInt(key::TotalKills), INT32_MAX);
    EXPECT_EQ(prefs.GetInt(key::TotalHeadShots), INT32_MAX);
    EXPECT_EQ(prefs.GetInt(key::RateCount), INT32_MAX);
    EXPECT_EQ(prefs.GetInt(key::PlayerLevel), INT32_MAX);
    EXPECT_EQ(prefs.GetInt(key::PlayerLevelProgress), INT32_MAX);
}

TEST_F(ExtremeProgress, ALevelAtTheBottomOfItsRangeDoesNotWrap) {
    auto& prefs = engine->prefs;
    WinWith({{key::PlayerLevel, INT32_MIN}, {key::PlayerLevelProgress, 0}, {key::Cash, 0}});
    EXPECT_EQ(prefs.GetInt(key::PlayerLevel), INT32_MIN + 1) << "one level per match";
    EXPECT_GE(prefs.GetInt(key::PlayerLevelProgress), 0);
    EXPECT_GT(prefs.GetInt(key::Cash), 0);
}

TEST(ExperienceRules, SaturateAtTheEnds) {
    struct Case {
        int level, progress, kills, headShots;
        match::Experience expected;
    };
    const Case cases[] = {
        {0, 0, 20, 0, {1, 320}},
        {INT32_MAX, INT32_MAX, 200, 200, {INT32_MAX, INT32_MAX}},
        {INT32_MAX - 1, INT32_MAX, 1, 0, {INT32_MAX - 1, INT32_MAX}},
        {INT32_MIN, 0, 0, 0, {INT32_MIN + 1, INT32_MAX}},
        {0, INT32_MIN, 1, 0, {0, INT32_MIN + 60}},
    };
    for (const Case& c : cases) {
        const auto xp = match::AwardExperience(c.level, c.progress, c.kills, c.headShots);
        EXPECT_EQ(xp.level, c.expected.level) << c.level << "/" << c.progress;
        EXPECT_EQ(xp.progress, c.expected.progress) << c.level << "/" << c.progress;
    }
    EXPECT_EQ(match::LevelThreshold(INT32_MAX), INT32_MAX);
    EXPECT_EQ(match::LevelThreshold(INT32_MIN), INT32_MIN);
    EXPECT_EQ(match::LevelThreshold(2), 1540);
}

// A loadout slot of -5 and a sensitivity of NaN used to leave the player without a weapon or
// without aim: the match reads them as the defaults.
TEST_F(ExtremeProgress, UnusableSettingsAreReadAsTheirDefaults) {
    engine->prefs.SetInt(key::SelectedWeapon0, INT32_MIN);
    engine->prefs.SetInt(key::SelectedWeapon1, -5);
    engine->prefs.SetInt(key::SelectedWeapon2, INT32_MAX);
    engine->prefs.SetFloat(key::Sensitivity, std::numeric_limits<float>::quiet_NaN());
    GameManager* gm = QuietMatch(1, 2);
    ASSERT_TRUE(gm);
    Frames(40);  // the weapon change takes 0.3 s
    EXPECT_EQ(gm->orgActivedWeaponIndex, menus::prefdefault::SelectedWeapon1);
    ASSERT_LT(static_cast<size_t>(gm->orgActivedWeaponIndex), gm->Guns.size());
    EXPECT_TRUE(gm->Guns[static_cast<size_t>(gm->orgActivedWeaponIndex)]->activeSelf()) << "a weapon in hand";
    auto* fps = gm->Player->object().GetInChildren<sv::FirstPersonController>(true);
    if (!fps) fps = gm->Player->object().Get<sv::FirstPersonController>();
    ASSERT_TRUE(fps);
    EXPECT_EQ(fps->XSensitivity, menus::prefdefault::Sensitivity);
}

}  // namespace
