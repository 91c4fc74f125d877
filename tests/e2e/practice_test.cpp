// Practice through the real scenes: the pilot, acting only through the input layer, fights the
// basic agents, falls, comes back through the respawn countdown and fights on; nothing of it is
// paid or recorded.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "app/Autoplay.hpp"
#include "app/Pilot.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "enemies/AIBehaviour.hpp"
#include "match/GameManager.hpp"
#include "match/PracticeArena.hpp"
#include "match/SpawnManager.hpp"
#include "menus/DataPersistance.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/ui/Text.hpp"
#include "player/PlayerHealth.hpp"
#include "support/RunCommand.hpp"
#include "support/TestWorld.hpp"

namespace {

namespace key = menus::prefkey;

class Practice : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        static auto data = content::LoadGameData();
        content::RegisterScenes(*engine, data);
    }
    void TearDown() override {
        MainMenuManager::otherModNum = 0;
        TestWorld::TearDown();
    }
};

TEST_F(Practice, ThePilotFightsFallsComesBackAndFightsOn) {
    app::AutoplayOptions o;
    o.mode = "practice";
    o.environment = 1;
    const int index = app::PrepareMatch(*engine, o);
    ASSERT_EQ(index, content::kPracticeScene);
    const int cash = engine->prefs.GetInt(key::Cash);
    engine->scenes.Load(index);
    Frames(2);
    GameManager* gm = GameManager::instance.get();
    PracticeArena* arena = PracticeArena::instance.get();
    ASSERT_TRUE(gm && arena);
    EXPECT_TRUE(gm->practiceMode);
    auto* health = gm->Player->object().Get<PlayerHealth>();
    auto* respawn = world().Find("PlayerSpawnManager")->Get<SpawnManager>();
    ASSERT_TRUE(health && respawn);
    const sv::Vector3 home = respawn->transform().position();

    app::Pilot pilot(seed);
    auto play = [&](double seconds, auto until) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (until()) return true;
            pilot.Act(*engine);
            engine->Step();
        }
        return until();
    };
    // Agents come from their spawners and the pilot brings some down.
    ASSERT_TRUE(play(60, [&] { return arena->kills >= 2; })) << "kills " << arena->kills;
    // Sooner or later the agents win a fight; if they are slow, a last shot of ours ends it.
    const bool fellInAFight = play(60, [&] { return !health->IsAlive(); });
    RecordProperty("fell_in_a_fight", fellInAFight ? "yes" : "no");
    if (!fellInAFight) health->TakeDamage(DamageInfo(1000));
    Frames(1);
    ASSERT_FALSE(health->IsAlive());
    EXPECT_EQ(arena->deaths, 1);
    EXPECT_FALSE(gm->levelFinished) << "practice has no defeat";
    // The countdown, whole seconds, then the player is back at the respawn point, at full health.
    EXPECT_EQ(respawn->message->text(), "Respawn after: 3");
    EXPECT_TRUE(respawn->panel->activeSelf());
    std::vector<std::string> shown;
    ASSERT_TRUE(play(4, [&] {
        const std::string& t = respawn->message->text();
        if (shown.empty() || shown.back() != t) shown.push_back(t);
        return health->IsAlive();
    }));
    EXPECT_EQ(shown, (std::vector<std::string>{"Respawn after: 3", "Respawn after: 2", "Respawn after: 1",
                                               "Respawn after: "}));
    EXPECT_EQ(health->health, health->maxHealth);
    EXPECT_LT(sv::math::Distance(gm->Player->position() * sv::Vector3(1, 0, 1), home * sv::Vector3(1, 0, 1)),
              respawn->radius + 0.01f);
    Frames(1);
    EXPECT_FALSE(respawn->panel->activeSelf());
    EXPECT_EQ(arena->respawns, 1);
    // And on: more agents go down after the respawn.
    const int before = arena->kills;
    ASSERT_TRUE(play(60, [&] { return arena->kills > before; }));
    EXPECT_NE(health->controller.get(), nullptr);

    // Nothing paid or recorded: coins, totals and stars as they were.
    EXPECT_EQ(engine->prefs.GetInt(key::Cash), cash);
    EXPECT_EQ(engine->prefs.GetInt(key::TotalKills), 0);
    if (DataPersistance* stars = DataPersistance::instance.get()) {
        for (int i = 0; i < 100; ++i) ASSERT_EQ(stars->LoadData(i), 0) << i;
    }
    EXPECT_EQ(gm->enemiesCountText->Get<sv::Text>()->text(), arena->KillsLine());
}

// The command line's way in: the summary says practice, with deaths and respawns, and no pay.
TEST(PracticeCommandLine, ModePracticePlaysTheArenaAndPaysNothing) {
    auto dir = svtest::MakeTempFolder("sv-e2e-practice");
    auto run = svtest::RunCommand(std::string(SV_BINARY) +
                                  " --headless --autoplay --quiet --mode practice --env 2 " +
                                  "--seed 4 --max-seconds 20 --data-dir " + dir.string() + " 2>/dev/null");
    ASSERT_EQ(run.status, 0);
    const auto j = nlohmann::json::parse(svtest::LastLine(run.out), nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["mode"], "practice");
    EXPECT_EQ(j["final_scene"], content::kPracticeScene);
    EXPECT_EQ(j["environment"], 2);
    EXPECT_TRUE(j.contains("deaths") && j.contains("respawns"));
    EXPECT_EQ(j["coins_after"], j["coins_before"]);
    EXPECT_EQ(j["stars"], 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
