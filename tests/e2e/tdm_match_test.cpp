// A short team deathmatch in the game's own battle scene with the pilot, who acts only through
// the input layer: it ends with a winner and its screens, the player dies and comes back
// protected, the death and kill counts add up, and nobody hurts their own side.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/Autoplay.hpp"
#include "app/Pilot.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "match/MultiplayerMode.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/DamageEvents.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "player/IHealth.hpp"
#include "player/PlayerHealth.hpp"
#include "support/RunCommand.hpp"
#include "menus/PrefKeys.hpp"
#include "support/TestWorld.hpp"

namespace {

// Marks a green bot whose hurts are watched already.
class WatchedBot : public sv::Component {};

class TdmMatch : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        static auto data = content::LoadGameData();
        content::RegisterScenes(*engine, data);
        // A player past the first match's guide, which would pause the match.
        engine->prefs.SetInt(menus::prefkey::GamePlayTutorial, 1);
    }
    void TearDown() override {
        MainMenuManager::otherModNum = 0;
        TestWorld::TearDown();
    }
};

TEST_F(TdmMatch, PilotPlaysToAWinnerDiesRespawnsAndNeverHurtsAMate) {
    app::AutoplayOptions options;
    options.mode = "tdm";
    options.environment = 3;
    options.seed = 11;
    engine->scenes.Load(app::PrepareMatch(*engine, options));
    // No medkits: the pilot heals with them, and this match is to see it go down and come back.
    engine->prefs.SetInt(menus::prefkey::TotalMedkits, 0);
    Frames(2);
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    MultiplayerMode* mm = gm->Get<MultiplayerMode>();
    ASSERT_TRUE(mm && mm->IshouldFunction);
    // A short match, and a player one hit from going down, so he surely dies and comes back.
    mm->maxPlayersAllowedPerTDM = 6;
    auto* health = gm->Player->object().Get<PlayerHealth>();
    ASSERT_NE(health, nullptr);
    health->useRegeniration = false;
    health->SetHealth(1);

    int friendly = 0, deaths = 0, respawns = 0, botDeaths = 0;
    sv::DamageEvents::Current().onDamage.Connect([&](const sv::DamageEventInfo& d) {
        sv::SceneObject* s = d.sender.get();
        const auto* a = s ? s->transform().root().object().Get<sv::squad::SquadAgent>() : nullptr;
        if (a && !a->hostileToPlayer()) ++friendly;
    });
    app::Pilot pilot(options.seed);
    bool down = false;
    for (int frame = 0; frame < 60 * 300 && !(mm->isFinished && mm->TdmStatsPanel->activeSelf()); ++frame) {
        for (sv::SceneObject* ai : world().FindAllWithTag("AI")) {
            auto* agent = ai->Get<sv::squad::SquadAgent>();
            if (!agent || ai->Get<WatchedBot>()) continue;
            ai->AddComponent<WatchedBot>();
            sv::squad::SoldierHealth* h = agent->health.get();
            auto was = h->onHurt;
            const bool green = !agent->hostileToPlayer();
            h->onHurt = [&friendly, was, green](float amount, bool byPlayer) {
                if (green && byPlayer) ++friendly;
                if (was) was(amount, byPlayer);
            };
            auto died = h->onDied;
            h->onDied = [&botDeaths, died](bool byPlayer) {
                ++botDeaths;
                if (died) died(byPlayer);
            };
        }
        // A red bot usually finds the one-hit player soon; should none have by 20 s, a stray
        // shot does, so the fall and the way back are seen whatever the seed's fight is like.
        if (frame == 60 * 20 && deaths == 0 && health->health > 0) health->TakeDamage(DamageInfo(1));
        pilot.Act(*engine);
        engine->Step();
        if (mm->shouldCheckForPlayerRespawning && !down) ++deaths;
        if (!mm->shouldCheckForPlayerRespawning && down) ++respawns;
        down = mm->shouldCheckForPlayerRespawning;
    }
    ASSERT_TRUE(mm->isFinished) << "no winner in 300 s: green " << mm->totalRedPlayersKilled << ", red "
                                << mm->totalGreenPlayersKilled;
    EXPECT_TRUE(mm->TdmStatsPanel->activeSelf());
    EXPECT_TRUE(mm->greenwin ? mm->preWinBar->activeSelf() : mm->preLoseBar->activeSelf());
    EXPECT_GE(std::max(mm->totalRedPlayersKilled, mm->totalGreenPlayersKilled), 6);
    EXPECT_GE(deaths, 1);
    EXPECT_GE(respawns, 1) << "frames " << engine->clock.FrameCount() << " green "
                           << mm->totalRedPlayersKilled << " red " << mm->totalGreenPlayersKilled
                           << " deaths " << deaths << " by player " << mm->killsByPlayer;
    // Every death is a bot's or the player's; the player's kills are red bots'.
    EXPECT_EQ(mm->totalRedPlayersKilled + mm->totalGreenPlayersKilled, botDeaths + deaths);
    EXPECT_LE(mm->killsByPlayer, mm->totalRedPlayersKilled);
    EXPECT_EQ(friendly, 0) << "damage dealt to one's own side";
    // The match's own enemy count is untouched by team bots and their loot.
    EXPECT_EQ(gm->enemiesCount, 0);
}

// The executable's pilot through the menu: play, the mode, the environment, the lobby, the
// start; after the match the scoreboard's continue (on a green win) and home.
TEST(TdmAutoplay, ThroughTheMenuAndLobbyToTheEndAndBack) {
    namespace fs = std::filesystem;
    const fs::path dir = svtest::MakeTempFolder("sv-e2e-tdm");
    const fs::path tables = svtest::MakeTempFolder("sv-e2e-tdm-tables");
    fs::copy(fs::path(SV_SOURCE_DIR) / "data", tables,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    {
        std::ifstream in(tables / "teamdeathmatch.json");
        nlohmann::json t = nlohmann::json::parse(in);
        t["maxPlayersAllowedPerTDM"] = 6;  // a short match
        std::ofstream(tables / "teamdeathmatch.json") << t.dump();
    }
    auto run = svtest::RunCommand(
        "SARVORAK_GAME_DATA=" + tables.string() + " " + SV_BINARY +
        " --headless --autoplay --quiet --mode tdm --via-menu --env 2 --seed 5 --data-dir " + dir.string() +
        " 2>/dev/null");
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json m = nlohmann::json::parse(svtest::LastLine(run.out), nullptr, false);
    ASSERT_TRUE(m.is_object()) << run.out;
    EXPECT_EQ(m["route"], "menu");
    EXPECT_EQ(m["mode"], "tdm");
    EXPECT_EQ(m["environment"], 2);
    EXPECT_TRUE(m["result"] == "green_won" || m["result"] == "red_won") << m.dump();
    EXPECT_EQ(std::max(m["green_score"].get<int>(), m["red_score"].get<int>()), 6) << m.dump();
    ASSERT_EQ(m["matches"].size(), 1u);
    const nlohmann::json& match = m["matches"][0];
    const auto path = match["menu_path"].get<std::vector<std::string>>();
    for (const char* step : {"TeamDeathmatch", "Environment2", "StartCombat"})
        EXPECT_NE(std::find(path.begin(), path.end(), step), path.end()) << step << " in " << match.dump();
    EXPECT_EQ(match["left_by"], "Home");
    EXPECT_EQ(m["final_scene"], 1);  // back in the menu
    fs::remove_all(dir);
    fs::remove_all(tables);
}

}  // namespace
