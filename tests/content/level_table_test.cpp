/*
 * Guards the level table in three ways: the shipped data must grow harder, damaged data must be
 * refused with its place, and a running endless match must follow the table. Throughout, a smaller
 * EnemyBulletAccuracy or FireRate means a more dangerous enemy, while a larger BulletMode does, so
 * the comparisons point in different directions. The data tests need only the loaded table; the
 * scene test at the end loads each arena and reports kills to its GameManager one by one.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


#include "content/GameData.hpp"
#include "content/LevelTable.hpp"
#include "match/GameManager.hpp"
#include "match/LevelStats.hpp"
#include "menus/MainMenuManager.hpp"
#include "support/BattleWorld.hpp"
#include "support/ShippedData.hpp"


TEST(LevelTableTest, ShippedTableLoadsAndRisesInDifficulty) {
    const auto table = content::LoadLevelTable(content::DataTablesFolder() / "levels.json");
    // The sizes are asserted first because everything below reaches for chapter 5, level 20 and
    // both ends of the endless list.
    ASSERT_EQ(table.chapters.size(), 5u);
    for (auto& ch : table.chapters) ASSERT_EQ(ch.size(), 20u);
    ASSERT_EQ(table.endless.size(), 20u);
    const auto& first = table.Level(1, 1);
    const auto& last = table.Level(5, 20);
    // Only the first and the last level are compared here, so a dip somewhere between them does
    // not fail this test.
    EXPECT_LT(first.LevelTotalEnemies, last.LevelTotalEnemies);
    EXPECT_GT(first.EnemyBulletAccuracy, last.EnemyBulletAccuracy) << "enemies aim better later";
    EXPECT_GT(first.FireRate, last.FireRate) << "and shoot more often";
    EXPECT_GT(table.endless.front().EnemyBulletAccuracy, table.endless.back().EnemyBulletAccuracy);
    for (int c = 1; c <= 5; ++c)
        for (int l = 1; l <= 20; ++l) {
            const auto& r = table.Level(c, l);
            // Each comparison counts as 0 or 1, so the sum is the number of challenges set: a
            // level with only HeadShots and WinHealth above zero gives 2.
            const int challenges = (r.HeadShots > 0) + (r.ChanllengeTime > 0) + (r.WinHealth > 0) +
                                   (r.UseGrenades > 0) + (r.UseMedKit > 0) + (r.UseLaunchers > 0) + (r.UseSRS > 0);
            EXPECT_GE(challenges, 1) << c << "-" << l << " sets no star challenge";
        }
    LevelStats stats;
    first.ApplyTo(stats);
    EXPECT_EQ(stats.LevelTotalEnemies, first.LevelTotalEnemies);
}

TEST(LevelTableTest, BadEntriesNameFileEntryAndFault) {
    using nlohmann::json;
    // Chapters and levels are counted from 1 in the messages, endless tiers from 0:
    // chapters[1].levels[4] is "chapter 2 level 5", but endless[3] is "endless tier 3".
    const std::vector<svtest::TableDamage> cases = {
        {"missing field", [](json& d) { d["chapters"][1]["levels"][4].erase("FireRate"); },
         "chapter 2 level 5: missing field FireRate"},
        {"wrong type", [](json& d) { d["chapters"][0]["levels"][0]["LevelTotalEnemies"] = "three"; },
         "chapter 1 level 1: LevelTotalEnemies must be a whole number"},
        {"out of range", [](json& d) { d["chapters"][4]["levels"][19]["BulletMode"] = 7; },
         "chapter 5 level 20: BulletMode is 7, outside 0..3"},
        {"short chapter", [](json& d) { d["chapters"][2]["levels"].erase(3); }, "chapter 3: must list exactly 20"},
        {"missing chapter", [](json& d) { d["chapters"].erase(4); }, "top level: chapters must list exactly 5"},
        {"impossible challenge", [](json& d) { d["chapters"][0]["levels"][0]["HeadShots"] = 50; },
         "chapter 1 level 1: HeadShots asks for more"},
        {"bad endless tier", [](json& d) { d["endless"][3]["FireRate"] = -1; }, "endless tier 3: FireRate is"},
        {"not a table", [](json& d) { d["format"] = "x"; }, "top level: not a level table"},
    };
    svtest::ExpectEachDamageRefused("levels.json", cases, [](const std::string& text, const std::string& file) {
        content::ParseLevelTable(text, file);
    });
    // Text that is cut off and a file that cannot be opened must both surface as DataError; an
    // exception of an unrelated type would fail these checks.
    EXPECT_THROW(content::ParseLevelTable("{", "levels.json"), content::DataError);
    EXPECT_THROW(content::LoadLevelTable("/nonexistent/levels.json"), content::DataError);
}

// After kills 5, 10, 15 and 20 a campaign match hands new enemies the shooting values of the
// chapter's levels 2 to 5: in the shipped table those reinforcements never shoot worse than
// what the level opened with, nor than the tier before them.
TEST(LevelTableTest, ShippedReinforcementsNeverEaseALevel) {
    const auto table = content::LoadLevelTable(content::DataTablesFolder() / "levels.json");
    for (int c = 1; c <= 5; ++c)
        for (int l = 1; l <= 20; ++l) {
            // Points at the values in force before the next step: first the level's own, then
            // those of each tier passed.
            const auto* before = &table.Level(c, l);
            const int kills = before->LevelTotalEnemies;
            // A tier counts only if enemies remain after its kill. With 12 enemies tiers 1 and 2
            // are checked (12 > 5, 12 > 10) and tier 3 is not; with exactly 10, only tier 1.
            for (int tier = 1; tier <= 4 && kills > tier * 5; ++tier) {
                const auto& next = table.Level(c, tier + 1);
                EXPECT_LE(next.EnemyBulletAccuracy, before->EnemyBulletAccuracy) << c << "-" << l << " tier " << tier;
                EXPECT_LE(next.FireRate, before->FireRate) << c << "-" << l << " tier " << tier;
                // Raising both sides to at least 1 lets a step from mode 1 to mode 0 pass, while
                // one from 2 to 1 still fails.
                EXPECT_GE(std::max(next.BulletMode, 1), std::max(before->BulletMode, 1)) << c << "-" << l;
                before = &next;
            }
        }
}

// Endless climbs: no tier shoots worse than the one before it (mode 0 and 1 both fire one or
// two shots, so they count alike), and each shoots better in something, so every fifth kill
// makes a difference.
TEST(LevelTableTest, ShippedEndlessTiersNeverEase) {
    const auto tiers = content::LoadLevelTable(content::DataTablesFolder() / "levels.json").endless;
    ASSERT_EQ(tiers.size(), 20u);
    for (size_t t = 1; t < tiers.size(); ++t) {
        const auto &before = tiers[t - 1], &next = tiers[t];
        EXPECT_LE(next.EnemyBulletAccuracy, before.EnemyBulletAccuracy) << "tier " << t;
        EXPECT_LE(next.FireRate, before.FireRate) << "tier " << t;
        EXPECT_GE(std::max(next.BulletMode, 1), std::max(before.BulletMode, 1)) << "tier " << t;
        // The three checks above also accept two equal tiers, so this one asks for a strict gain
        // in at least one value.
        EXPECT_TRUE(next.EnemyBulletAccuracy < before.EnemyBulletAccuracy ||
                    next.FireRate < before.FireRate ||
                    std::max(next.BulletMode, 1) > std::max(before.BulletMode, 1))
            << "tier " << t << " is the tier before it again";
    }
}

// In every arena's own endless scene the enemies' shooting follows the table: tier k from kill
// 5k, tier 19 from kill 95 on.
class EndlessTierSceneTest : public svtest::BattleWorld {};

TEST_F(EndlessTierSceneTest, EveryArenaStepsThroughTheTableEveryFiveKills) {
    const auto& tiers = Data().levels.endless;
    // Set before any scene loads, so each GameManager starts up with it; the endlessMode check
    // below confirms that it took effect.
    MainMenuManager::otherModNum = 2;
    for (int index = 2; index <= 6; ++index) {
        engine->scenes.Load(index);
        Frames(1);
        // Fetched again for every scene, after a frame has run, since each load brings its own
        // manager.
        GameManager* gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr) << "build index " << index;
        ASSERT_TRUE(gm->endlessMode);
        // Zero kills checks the opening values. Running on to 104 goes past the last tier's first
        // five kills (95 to 99), to show that the values then stay put.
        for (int kills = 0; kills <= 104; ++kills) {
            if (kills > 0) gm->OnEnemyDestroy(0, true);
            // A miscounted kill would shift every comparison after it, so the test stops at once.
            ASSERT_EQ(gm->levelKilledEnemies, kills);
            // Whole-number division picks the tier: 4 kills give 0, 5 give 1, 97 give 19. 103
            // would give 20, one past the end, and is held at 19.
            const auto& want = tiers[static_cast<size_t>(std::min(kills / 5, 19))];
            EXPECT_FLOAT_EQ(gm->levelEnemyBulletAccuracy, want.EnemyBulletAccuracy)
                << index << " kill " << kills;
            EXPECT_FLOAT_EQ(gm->enemyFireRate, want.FireRate) << index << " kill " << kills;
            EXPECT_EQ(gm->enemyBulletMode, want.BulletMode) << index << " kill " << kills;
        }
    }
}
