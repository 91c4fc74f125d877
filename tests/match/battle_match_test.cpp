// The match manager in the game's own battle scenes: the multi-kill window, the clock on long
// frames, and whose record a win is written to when a level is played in another arena.
#include <gtest/gtest.h>

#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "match/LevelStats.hpp"
#include "menus/DataPersistance.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/ui/Text.hpp"
#include "support/BattleWorld.hpp"

namespace k = menus::prefkey;

namespace {

class BattleMatchTest : public svtest::BattleWorld {
  protected:
    // Loads a campaign level (global number) into the arena of the given build index, and
    // keeps the enemies out so that the test decides what happens.
    GameManager& Play(int globalLevel, int buildIndex) { return *QuietMatch(globalLevel, buildIndex); }
    static std::string Clock(GameManager& gm) { return gm.timeCountText->Get<sv::Text>()->text(); }
};

// A streak that closes in the very frame of its third kill restarts the window, so a later
// streak is still announced.
TEST_F(BattleMatchTest, AStreakThatMissedTheWindowLetsTheNextOneBeAnnounced) {
    GameManager& gm = Play(1, 2);
    gm.LevelTotalEnemies = 50;
    gm.LevelTotalTime = 600;
    gm.OnEnemyDestroy(0, true);
    gm.OnEnemyDestroy(0, true);
    ASSERT_EQ(gm.EnemyKills, 2);
    // Two kills, and the window runs out in the frame the third comes.
    gm.AnnoucementTime = 30.0f - 0.5f * engine->clock.FixedFrameSeconds();
    gm.OnEnemyDestroy(0, true);
    Frames(1);
    EXPECT_FALSE(gm.IsScheduled("PlayAnnouncementSound")) << "too slow for an announcement";
    Frames(60 * 40);
    // A quick streak later in the match.
    for (int i = 0; i < 3; ++i) {
        gm.OnEnemyDestroy(0, true);
        Frames(30);
    }
    EXPECT_TRUE(gm.IsScheduled("PlayAnnouncementSound"))
        << "EnemyKills " << gm.EnemyKills << ", window " << gm.AnnoucementTime;
    EXPECT_EQ(gm.EnemyKills, 0);
    EXPECT_FALSE(gm.levelFinished);
}

// Frames far longer than the 0.1 s time-out margin: the clock counts down to "00:00" and the
// level times out, never showing a negative time.
TEST_F(BattleMatchTest, LongFramesNeverShowANegativeClock) {
    for (const float frame : {0.15f, 0.25f, 0.5f}) {
        GameManager& gm = Play(1, 2);
        engine->clock.SetMaxFrameTime(1.0f);
        engine->clock.SetFixedFrameSeconds(frame);
        // A few frames down to just above the margin: the next frame would carry it below zero.
        gm.LevelTotalTime = 0.12f + 3 * frame;
        std::vector<std::string> shown;
        ASSERT_TRUE(StepUntil(
            [&] {
                shown.push_back(Clock(gm));
                return gm.levelFinished;
            },
            60))
            << frame;
        for (const auto& s : shown)
            EXPECT_EQ(s.find('-'), std::string::npos) << s << " at frames of " << frame;
        EXPECT_EQ(Clock(gm), "00:00");
        EXPECT_EQ(gm.LevelTotalTime, 0.0f);
        EXPECT_TRUE(gm.preLevelFailedPanel->activeSelf()) << "timed out";
        engine->clock.SetFixedFrameSeconds(1.0f / 60.0f);
    }
}

// In the real player rig the spawn rule sees through the player's own camera: spawn points
// ahead are never used, one level with him at his side is.
TEST_F(BattleMatchTest, EnemiesNeverSpawnInThePlayersView) {
    GameManager& gm = Play(1, 2);
    const sv::Transform& player = *gm.Player;
    const sv::Transform& eye = *player.Find("MainCamera");
    const sv::Vector3 ahead = sv::math::Normalized(sv::Vector3(eye.forward().x, 0, eye.forward().z));
    const sv::Vector3 side(ahead.z, 0, -ahead.x);
    auto& points = sv::CreateObject("TestSpawns");
    for (float across : {-4.0f, -1.5f, 1.5f, 4.0f})  // four in view, so that a lucky draw cannot hide the rule
        sv::CreateObject("Ahead", &points.transform())
            .transform()
            .SetPosition(player.position() + ahead * 20.0f + side * across);
    const sv::Vector3 aside = player.position() + side * 20.0f;
    sv::CreateObject("Aside", &points.transform()).transform().SetPosition(aside);
    gm.enemySpawnPoints = &points.transform();
    gm.Enemies = {sv::Prefab{"Marker", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& o) { o.SetTag("AI"); }}};
    gm.enemiesCount = 0;
    gm.SpawnEnemies = true;
    ASSERT_TRUE(StepUntil([&] { return gm.enemiesCount >= 3; }, 60 * 30));
    const auto spawned = world().FindAllWithTag("AI");
    ASSERT_EQ(spawned.size(), 3u);
    for (sv::SceneObject* e : spawned) {
        const sv::Vector3 at = e->transform().position();
        EXPECT_LT(glm::distance(at, aside), 0.01f) << "spawned in view at " << at.x << " " << at.y << " " << at.z;
    }
}

// A level started directly in another chapter's arena plays that level and writes its record:
// the stars of its own global number, the progress of its own chapter; the arena's chapter is
// left alone.
TEST_F(BattleMatchTest, ALevelPlayedInAnotherArenaKeepsItsOwnRecord) {
    struct Case {
        int globalLevel;
        int buildIndex;
    };
    for (const Case c : {Case{5, 4}, Case{47, 2}, Case{20, 6}, Case{65, 4}}) {
        engine->prefs.DeleteAll();
        for (const char* e : {"Env1", "Env2", "Env3", "Env4", "Env5"}) engine->prefs.SetInt(e, 1);
        const int chapter = (c.globalLevel - 1) / 20 + 1, level = (c.globalLevel - 1) % 20 + 1;
        const int arenaChapter = c.buildIndex - 1;
        GameManager& gm = Play(c.globalLevel, c.buildIndex);
        ASSERT_EQ(gm.levelNum, level);
        // The level's own record from the table, not the arena chapter's.
        const LevelStats* s = gm.CurrentLevelStats();
        ASSERT_NE(s, nullptr);
        const auto& row =
            Data().levels.chapters[static_cast<size_t>(chapter - 1)][static_cast<size_t>(level - 1)];
        EXPECT_EQ(s->LevelTotalEnemies, row.LevelTotalEnemies) << c.globalLevel;
        EXPECT_EQ(s->EnemyBulletAccuracy, row.EnemyBulletAccuracy) << c.globalLevel;
        EXPECT_EQ(gm.LevelTotalEnemies, row.LevelTotalEnemies);

        gm.levelKilledEnemies = gm.LevelTotalEnemies;
        Frames(1);
        ASSERT_TRUE(gm.levelFinished);
        ASSERT_TRUE(gm.preLevelCompletePanel->activeSelf()) << "won";
        EXPECT_EQ(engine->prefs.GetInt(k::Env(chapter)), level == 20 ? 1 : level + 1) << c.globalLevel;
        if (arenaChapter != chapter) {
            EXPECT_EQ(engine->prefs.GetInt(k::Env(arenaChapter)), 1) << c.globalLevel;
        }
        EXPECT_EQ(DataPersistance::instance->LoadData(c.globalLevel - 1), gm.TotalStars);
        if (level == 20) {
            EXPECT_EQ(engine->prefs.GetString(k::Chap(chapter + 1)), "Unlocked");
            EXPECT_FALSE(engine->prefs.Has(k::Chap(arenaChapter + 1)));
            EXPECT_EQ(engine->prefs.GetInt(k::LastPlayedLevel), c.globalLevel + 1);
        }
    }
}

}  // namespace
