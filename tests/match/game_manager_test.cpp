/*
 * Plays short matches against a GameManager in a small hand-built scene and checks what it
 * decides, pays, saves and shows. A test first sets the saved prefs and the static game mode, then
 * loads a scene; the load runs Build, which creates the manager and hands it stub records, labels
 * and panels. The test then reports kills or changes the clock or the health directly, and steps
 * frames, because the outcome is decided in a frame and not inside the kill call. Prefs, panels
 * and analytics are read afterwards. Frame counts assume 60 frames a second.
 */
#include <gtest/gtest.h>

#include "match/GameManager.hpp"
#include "match/LevelStats.hpp"
#include "menus/DataPersistance.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Text.hpp"
#include "services/Analytics.hpp"
#include "support/StubHealth.hpp"
#include "support/TestWorld.hpp"

namespace k = menus::prefkey;

namespace {
// The analytics events that report how a match ended.
std::vector<Analytics::Event> OutcomeEvents() {
    std::vector<Analytics::Event> out;
    // Finding the text at position 0 makes this a prefix test, so the wording after the prefix
    // does not matter and unrelated events are left out of the count.
    for (const auto& e : Analytics::Events())
        if (e.name.rfind("Level_", 0) == 0 || e.name.rfind("Game_Over", 0) == 0) out.push_back(e);
    return out;
}

std::string TextOf(const sv::Ref<sv::SceneObject>& o) {
    auto* t = o ? o->Get<sv::Text>() : nullptr;
    return t ? t->text() : "<none>";
}
}  // namespace

// A battle scene with just what the match manager reads: spawn groups with their records,
// texts, panels and a player.
class GameManagerTest : public svtest::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Analytics::ClearEvents();
        // All five battle indexes share one builder, so a difference between two of them in a test
        // can come only from the manager, not from the scene's contents.
        for (int i = 2; i <= 6; ++i)
            engine->scenes.Register(i, "Battle" + std::to_string(i), [this](sv::Engine&) { Build(); });
    }

    // Runs anew on each load and repoints gm and health at the new objects. Both are plain
    // pointers into the scene built last, so they must not be used before a load, nor kept in a
    // copy across one.
    void Build() {
        auto& w = world();
        w.Create("DataPersistance").AddComponent<DataPersistance>();
        auto& root = w.Create("GameManager");
        gm = &root.AddComponent<GameManager>();
        auto& player = w.Create("Player");
        w.Create("Camera", &player.transform()).AddComponent<sv::Camera>();  // looking along +z
        health = &player.AddComponent<svtest::StubHealth>();
        gm->Player = &player.transform();
        auto& spawns = w.Create("PlayerSpawns");
        // Each record carries its own index in two places: x is i, and accuracy is 0.10 + 0.01 *
        // i. A test can thus tell which record was chosen; level 5 is child 4, with x 4 and
        // accuracy 0.14.
        for (int i = 0; i < 20; ++i) {
            auto& s = w.Create("Spawn" + std::to_string(i), &spawns.transform());
            s.transform().SetPosition({static_cast<float>(i), 0, -20});
            auto& ls = s.AddComponent<LevelStats>();
            ls.LevelTotalTime = 100;
            ls.LevelTotalEnemies = 3;
            ls.EnemyBulletAccuracy = 0.1f + 0.01f * static_cast<float>(i);
            ls.FireRate = 1.0f;
            ls.BulletMode = 1;
        }
        gm->playerSpawnPositions = &spawns.transform();
        auto text = [&](const char* name) {
            auto& o = w.Create(name);
            o.AddComponent<sv::Text>();
            return sv::Ref<sv::SceneObject>(&o);
        };
        gm->timeCountText = text("Clock");
        gm->enemiesCountText = text("Kills");
        // Panels start hidden, so finding one active proves that the manager showed it.
        auto panel = [&](const char* name) {
            auto& o = w.Create(name);
            o.SetActive(false);
            return sv::Ref<sv::SceneObject>(&o);
        };
        gm->preLevelCompletePanel = panel("PreComplete");
        gm->preLevelFailedPanel = panel("PreFailed");
        gm->CompletePanel = panel("Complete");
        gm->FailedPanel = panel("Failed");
        gm->star2 = panel("Star2");
        gm->star3 = panel("Star3");
        // Comes last so that a test can override anything set above, and it runs again for each
        // scene loaded, not once per test.
        if (configure) configure(*gm);
    }

    // Takes the level counted over the whole campaign, 1 to 100, and passes it through the prefs,
    // where the manager finds it. The mode and the pref must therefore be written before the load.
    // The build index is independent and is not derived from the level here.
    void StartCampaign(int lastPlayed, int buildIndex = 2) {
        MainMenuManager::otherModNum = 0;
        engine->prefs.SetInt(k::LastPlayedLevel, lastPlayed);
        engine->scenes.Load(buildIndex);
        Frames(1);
    }

    LevelStats& Level(int levelNum) {
        return *gm->playerSpawnPositions->GetChild(levelNum - 1)->object().Get<LevelStats>();
    }

    // The game mode is a static that outlives the world, so an endless test would otherwise turn
    // the next test's campaign into an endless match.
    void TearDown() override {
        MainMenuManager::otherModNum = 0;
        TestWorld::TearDown();
    }

    GameManager* gm = nullptr;
    svtest::StubHealth* health = nullptr;
    // Must be assigned before the scene is loaded; an empty function means the scene is used as
    // built.
    std::function<void(GameManager&)> configure;
};

TEST_F(GameManagerTest, CampaignStartPlacesPlayerAndReadsTheLevel) {
    // Levels run 20 to a chapter: 25 is 20 + 5, so the fifth record, child 4, has to be the one in
    // use.
    StartCampaign(25);  // chapter 2 level 5
    EXPECT_EQ(gm->levelNum, 5);
    EXPECT_FLOAT_EQ(gm->Player->position().x, 4.0f);
    EXPECT_FLOAT_EQ(gm->levelEnemyBulletAccuracy, 0.14f);
    EXPECT_EQ(gm->LevelTotalEnemies, 3);
    EXPECT_EQ(TextOf(gm->enemiesCountText), "0/3");
    // One second of play takes 100 s down to about 99, shown as 1 minute 39. The tolerance of 0.05
    // s leaves room for the frame already run by StartCampaign.
    Frames(60);
    EXPECT_NEAR(gm->LevelTotalTime, 99.0f, 0.05f);
    EXPECT_EQ(TextOf(gm->timeCountText), "01:39");
}

TEST_F(GameManagerTest, VictoryPaysRecordsStarsAndProgress) {
    engine->prefs.SetInt(k::Cash, 1000);
    engine->prefs.SetInt(k::Env(1), 5);
    engine->prefs.SetInt(k::PlayerLevel, 1);
    engine->prefs.SetInt(k::PlayerLevelProgress, 1000);
    // Asks for one headshot in level 5, whose record is child 4. It goes through configure so that
    // the record already holds it when the match starts.
    configure = [](GameManager& g) {
        g.playerSpawnPositions->GetChild(4)->object().Get<LevelStats>()->HeadShots = 1;
    };
    StartCampaign(5);
    gm->headShots = 1;
    // The kills are only counted here and the next frame ends the match, so the fourth is still
    // paid and recorded although three were enough.
    for (int i = 0; i < 4; ++i) gm->OnEnemyDestroy(0, true);  // one more than needed
    Frames(1);
    ASSERT_TRUE(gm->levelFinished);
    EXPECT_EQ(gm->TotalStars, 2);
    auto& p = engine->prefs;
    // Read after the match was decided, when the clock no longer runs. The cast drops the
    // fraction, as the bonus is one coin for each whole second.
    const int secondsLeft = static_cast<int>(gm->LevelTotalTime);
    EXPECT_EQ(p.GetInt(k::Cash), 1000 + 4 * 300 + 150 + secondsLeft);
    EXPECT_EQ(p.GetInt(k::Env(1)), 6);
    EXPECT_EQ(p.GetInt(k::PlayerLevel), 2);
    // The level-up subtracts its price and keeps the rest: 1000 + 240 for four kills + 25 for the
    // headshot is 1265, less 1210 leaves 55 towards the next level.
    EXPECT_EQ(p.GetInt(k::PlayerLevelProgress), 1000 + 240 + 25 - 1210);
    EXPECT_EQ(p.GetInt(k::TotalKills), 4);
    // Stars are stored by zero-based level, so level 5 sits at index 4.
    EXPECT_EQ(DataPersistance::instance->LoadData(4), 2);
    EXPECT_TRUE(gm->star2->activeSelf());
    EXPECT_FALSE(gm->star3->activeSelf());
    EXPECT_FALSE(gm->CompletePanel->activeSelf());
    Frames(5 * 60 + 2);
    EXPECT_TRUE(gm->CompletePanel->activeSelf()) << "the complete panel follows 5 s later";
    // Stops the test before back() is called on an empty list, which would be undefined.
    ASSERT_FALSE(Analytics::Events().empty());
    EXPECT_EQ(Analytics::Events().back().name, "Level_Completed_At_Level_No_");
    EXPECT_EQ(Analytics::Events().back().value, 5);
}

// However a match is decided, its first panel comes at once and the results panel exactly five
// seconds later, with the analytics event of that outcome; the totals count the match's kills
// and headshots every time. Reaching the kill target dead is a death, not a win.
TEST_F(GameManagerTest, EachOutcomeShowsItsPanelsAndRecordsItsTotals) {
    enum class End { Won, TimedOut, Died, KilledTheLastDead };
    // One way to end a match and what it must leave behind. The cases run one after another in the
    // same world, so the loop has to reset what they share.
    struct Case {
        const char* name;
        End end;
        bool won;
        int cash;  // coins paid for 3 kills (2 for a death) and a headshot
    };
    // The win's -1 is a placeholder and is not compared, since the seconds left are known only
    // once the match has ended. Winning and timing out pay 300 a kill and 150 a headshot, dying 70
    // and 35: two kills and a headshot give 175.
    const Case cases[] = {
        {"won", End::Won, true, -1},  // plus the seconds left
        {"timed out", End::TimedOut, false, 3 * 300 + 150},
        {"died", End::Died, false, 2 * 70 + 35},
        {"kills reached, health 0", End::KilledTheLastDead, false, 3 * 70 + 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected cash and totals are absolute amounts, so whatever the previous case earned
        // has to go first.
        engine->prefs.DeleteAll();
        Analytics::ClearEvents();
        StartCampaign(1);
        // The first case wins this same level, so later cases may find stars already stored.
        // Reading them first lets a lost match be held to leaving them unchanged, whatever they
        // are.
        const int starsBefore = DataPersistance::instance->LoadData(0);
        const int kills = c.end == End::Died ? 2 : 3;
        for (int i = 0; i < kills; ++i) gm->OnEnemyDestroy(0, true);
        gm->headShots = 1;
        // 0.05 s is about three frames, yet the match must be over after one: the time-out comes a
        // little before the clock reaches zero.
        if (c.end == End::TimedOut) gm->LevelTotalTime = 0.05f;
        // For the last case the kill target and the death are both true when the next frame looks,
        // so the result shows which of them is tested first.
        if (c.end == End::Died || c.end == End::KilledTheLastDead) health->health = 0;
        Frames(1);
        ASSERT_TRUE(gm->levelFinished);
        EXPECT_EQ(gm->preLevelCompletePanel->activeSelf(), c.won);
        EXPECT_EQ(gm->preLevelFailedPanel->activeSelf(), !c.won);
        const int cash = c.won ? 3 * 300 + 150 + static_cast<int>(gm->LevelTotalTime) : c.cash;
        EXPECT_EQ(engine->prefs.GetInt(k::Cash), cash);
        EXPECT_EQ(engine->prefs.GetInt(k::TotalKills), kills);
        EXPECT_EQ(engine->prefs.GetInt(k::TotalHeadShots), 1);
        EXPECT_EQ(engine->prefs.Has(k::Env(1)), c.won) << "only a win opens the next level";
        EXPECT_EQ(DataPersistance::instance->LoadData(0), c.won ? gm->TotalStars : starsBefore)
            << "only a win earns stars";
        sv::SceneObject& results = c.won ? *gm->CompletePanel : *gm->FailedPanel;
        sv::SceneObject& other = c.won ? *gm->FailedPanel : *gm->CompletePanel;
        // Checking a tenth of a second on either side of the five leaves room for rounding in the
        // summed frame times.
        Frames(294);  // 4.9 s
        EXPECT_FALSE(results.activeSelf()) << "the results panel waits five seconds";
        EXPECT_TRUE(OutcomeEvents().empty());
        Frames(12);  // 5.1 s
        EXPECT_TRUE(results.activeSelf());
        EXPECT_FALSE(other.activeSelf());
        // The filter also takes in the names of other endings, so a second event for a different
        // outcome would raise the size above one.
        const auto events = OutcomeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.won ? "Level_Completed_At_Level_No_" : "Level_Failed_At_Level_No_");
        EXPECT_EQ(events[0].value, 1);
        Frames(60);
        EXPECT_EQ(OutcomeEvents().size(), 1u) << "once";
    }
}

TEST_F(GameManagerTest, StarsAreNeverLowered) {
    StartCampaign(3);
    // Saved after the load because the instance belongs to the scene. Index 2 is level 3, and the
    // 4 stored is more than this win earns, so writing the match's own count would show.
    DataPersistance::instance->SaveData(2, 4);
    for (int i = 0; i < 3; ++i) gm->OnEnemyDestroy(0, true);
    Frames(1);
    EXPECT_EQ(DataPersistance::instance->LoadData(2), 4);
}

TEST_F(GameManagerTest, LastLevelOfAChapterOpensTheNext) {
    // Finishing level 20 of a chapter takes another path than finishing level 5: it unlocks
    // chapter 3 and moves the last played level from 40 to 41, instead of raising the chapter's
    // own counter.
    StartCampaign(40, 3);  // chapter 2 level 20 in build index 3
    for (int i = 0; i < 3; ++i) gm->OnEnemyDestroy(0, true);
    Frames(1);
    EXPECT_EQ(engine->prefs.GetString(k::Chap(3)), "Unlocked");
    EXPECT_EQ(engine->prefs.GetInt(k::LastPlayedLevel), 41);
    EXPECT_FALSE(engine->prefs.Has(k::Env(2))) << "level 20 raises no level 21";
}

TEST_F(GameManagerTest, TimeOutBeatsALastKillOnTheSameFrame) {
    StartCampaign(1);
    engine->prefs.SetInt(k::Cash, 0);
    gm->LevelTotalTime = 0.05f;
    // Target reached and time gone in the same frame: the time-out is tested first, but the kills
    // are still paid at the full 300, giving 900.
    for (int i = 0; i < 3; ++i) gm->OnEnemyDestroy(0, true);
    Frames(1);
    EXPECT_TRUE(gm->levelFinished);
    EXPECT_TRUE(gm->preLevelFailedPanel->activeSelf());
    EXPECT_FALSE(gm->preLevelCompletePanel->activeSelf());
    EXPECT_EQ(engine->prefs.GetInt(k::Cash), 3 * 300) << "time-out pays no time bonus";
}

TEST_F(GameManagerTest, DeathPaysLessAndEndsTheMatchOnce) {
    StartCampaign(1);
    engine->prefs.SetInt(k::Cash, 0);
    gm->OnEnemyDestroy(0, true);
    gm->headShots = 1;
    health->health = 0;
    // The health stays at 0 through all three frames, so a manager that did not stop after the
    // first would pay 105 again and count the kill twice.
    Frames(3);
    EXPECT_EQ(engine->prefs.GetInt(k::Cash), 70 + 35);
    EXPECT_EQ(engine->prefs.GetInt(k::TotalKills), 1);
}

TEST_F(GameManagerTest, EndlessCountsWithoutSlashAndStepsDifficulty) {
    // Set by hand before the load, because StartCampaign puts the mode back to campaign.
    MainMenuManager::otherModNum = 2;
    engine->scenes.Load(2);
    Frames(1);
    EXPECT_TRUE(gm->endlessMode);
    EXPECT_EQ(TextOf(gm->timeCountText), "00:00");
    EXPECT_FLOAT_EQ(gm->levelEnemyBulletAccuracy, 0.10f);
    // No frame is stepped before the checks: the kill call itself refreshes the label and the
    // difficulty. The tier is the kills divided by 5, so 5 kills give tier 1.
    for (int i = 0; i < 5; ++i) gm->OnEnemyDestroy(0, true);
    EXPECT_EQ(TextOf(gm->enemiesCountText), "5");
    EXPECT_FLOAT_EQ(gm->levelEnemyBulletAccuracy, 0.11f) << "tier 1 after five kills";
    // 100 kills would give tier 20, but the 20 records end at index 19, so the tier has to be
    // capped there: 0.10 + 0.19 = 0.29.
    for (int i = 0; i < 95; ++i) gm->OnEnemyDestroy(0, true);
    EXPECT_FLOAT_EQ(gm->levelEnemyBulletAccuracy, 0.10f + 0.01f * 19) << "tier 19 stays from kill 95 on";
}

TEST_F(GameManagerTest, NoSupplyDropInTheLastArena) {
    int drops = 0;
    configure = [&](GameManager& g) {
        auto& points = sv::CreateObject("Drops");
        sv::CreateObject("Drop0", &points.transform());
        g.AirDropSpawnPositions = &points.transform();
        // The prefab's builder only counts, so drops is the number of times the manager spawned
        // one.
        g.AirDropPrefab = sv::Prefab{"AirDrop", {}, sv::math::kIdentity, {1, 1, 1}, [&](sv::SceneObject&) { ++drops; }};
    };
    // Both loops use the same 30 seeds, set before the load because the draw is made as the match
    // starts. The second loop proves that these seeds can produce a drop, without which the first
    // loop's zero would mean nothing.
    for (int run = 0; run < 30; ++run) {
        engine->random.Seed(static_cast<uint64_t>(run));
        StartCampaign(81, 6);
    }
    EXPECT_EQ(drops, 0);
    for (int run = 0; run < 30; ++run) {
        engine->random.Seed(static_cast<uint64_t>(run));
        StartCampaign(1, 2);
    }
    EXPECT_GT(drops, 0);
    // Neither none nor all of the matches get a drop, so it is left to chance.
    EXPECT_LT(drops, 30);
}

TEST_F(GameManagerTest, AnnouncementForThreeQuickKills) {
    StartCampaign(1);
    int scheduled = 0;
    gm->SpawnEnemies = false;
    // Raised from 3 so that the three kills do not win the match and end it before the
    // announcement.
    gm->LevelTotalEnemies = 100;
    // The kills come one second apart, which still counts as quick.
    for (int i = 0; i < 3; ++i) {
        gm->OnEnemyDestroy(0, true);
        Frames(60);
    }
    EXPECT_EQ(gm->EnemyKills, 0) << "the counter starts over after the announcement";
    // A second after the third kill the sound is still pending, and 100 frames later it no longer
    // is, so its delay lies between 1 s and about 2.7 s.
    scheduled += gm->IsScheduled("PlayAnnouncementSound") ? 1 : 0;
    Frames(100);
    EXPECT_FALSE(gm->IsScheduled("PlayAnnouncementSound"));
    EXPECT_EQ(scheduled, 1);
}

// Enemies never appear in the player's view nor within 10 m of him: of points ahead (in view),
// one beside him (out of view, too near) and one far to his side, only the last is used.
TEST_F(GameManagerTest, EnemiesSpawnAwayFromThePlayer) {
    // 30 m to the side of a player who stands at (0, 0, -20) and looks along +z: outside the view
    // and beyond the 10 m limit. The near point at x 8 fails by distance alone.
    const sv::Vector3 aside(30, 0, -20);
    configure = [&](GameManager& g) {
        auto& points = sv::CreateObject("EnemySpawns");
        for (float x : {-6.0f, 0.0f, 6.0f})  // several in view, so that a lucky draw cannot hide the rule
            sv::CreateObject("Ahead", &points.transform()).transform().SetPosition({x, 0, 10});
        sv::CreateObject("Near", &points.transform()).transform().SetPosition({8, 0, -20});
        sv::CreateObject("Aside", &points.transform()).transform().SetPosition(aside);
        g.enemySpawnPoints = &points.transform();
        // The tag is what FindAllWithTag uses below to collect the spawned enemies.
        g.Enemies.push_back(sv::Prefab{"Enemy", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& o) {
                                           o.SetTag("AI");
                                       }});
    };
    StartCampaign(1);  // the player stands at (0, 0, -20)
    Frames(20 * 60);
    auto enemies = world().FindAllWithTag("AI");
    ASSERT_EQ(enemies.size(), 3u) << "at most three at a time";
    for (auto* e : enemies) EXPECT_LT(glm::distance(e->transform().position(), aside), 0.01f);
    EXPECT_EQ(gm->enemiesCount, 3);
}
