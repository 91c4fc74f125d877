// Team deathmatch in the real battle scene: counting, refill, the win tests and their screens,
// the scoreboard's shares, the respawn countdown, spawn protection and friendly fire.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "match/GameManager.hpp"
#include "match/MultiplayerMode.hpp"
#include "match/ProtectionMatPlayer.hpp"
#include "match/ProtectionMaterial.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/AimAssistMarker.hpp"
#include "platform/kits/squad/HitBox.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/kits/squad/SquadGun.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Text.hpp"
#include "player/IHealth.hpp"
#include "support/BattleWorld.hpp"

namespace {

std::string TextOf(const sv::Ref<sv::SceneObject>& o) {
    const sv::Text* t = o ? o->Get<sv::Text>() : nullptr;
    return t ? t->text() : "<none>";
}
std::string TextOf(sv::SceneObject* o) {
    return TextOf(sv::Ref<sv::SceneObject>(o));
}
sv::SceneObject* Child(sv::SceneObject* o, int i) {
    return &o->transform().GetChild(i)->object();
}

class TdmTest : public svtest::BattleWorld {
  protected:
    void SetUp() override {
        BattleWorld::SetUp();
        MainMenuManager::otherModNum = 1;
        engine->prefs.SetString(menus::prefkey::PlayerName, "Tester");
        for (int i = 0; i < 4; ++i)
            engine->prefs.SetString(menus::prefkey::GName(i), "Bot" + std::to_string(i));
    }
    void TearDown() override {
        MainMenuManager::otherModNum = 0;
        BattleWorld::TearDown();
    }
    MultiplayerMode* Start(int frames = 2) {
        engine->scenes.Load(2);
        Frames(frames);
        gm = GameManager::instance.get();
        return gm ? gm->Get<MultiplayerMode>() : nullptr;
    }
    IHealth* PlayerHealth() { return FindHealth(gm->Player->object()); }
    std::map<int, int> LiveBots() {
        std::map<int, int> n;
        for (sv::SceneObject* ai : world().FindAllWithTag("AI"))
            if (auto* a = ai->Get<sv::squad::SquadAgent>(); a && !a->dead()) ++n[a->team];
        return n;
    }
    sv::squad::SquadAgent* BotOf(int team) {
        for (sv::SceneObject* ai : world().FindAllWithTag("AI"))
            if (auto* a = ai->Get<sv::squad::SquadAgent>(); a && !a->dead() && a->team == team) return a;
        return nullptr;
    }
    GameManager* gm = nullptr;
};

TEST_F(TdmTest, StartsPlacesThePlayerAndRefillsOneBotPerTeamPerFrame) {
    engine->scenes.Load(2);
    Frames(1);  // the first frame starts the match and places the player
    gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    MultiplayerMode* mm = gm->Get<MultiplayerMode>();
    ASSERT_TRUE(mm->IshouldFunction);
    EXPECT_TRUE(gm->Player->object().activeSelf());
    EXPECT_FALSE(mm->timCountTxt->activeSelf());
    EXPECT_TRUE(mm->greenKillsTxt->transform().parent()->object().activeSelf());
    const int full = mm->maxPlayersAllowed;
    for (int frame = 1; frame <= full + 2; ++frame) {
        auto bots = LiveBots();
        EXPECT_EQ(bots[1], std::min(frame, full - 1)) << "frame " << frame;  // the player is green's fifth
        EXPECT_EQ(bots[2], std::min(frame, full)) << "frame " << frame;
        Frames(1);
    }
    EXPECT_EQ(mm->greenTeamActivePlayers, full);
    EXPECT_EQ(mm->redTeamActivePlayers, full);
    // The player stands 2 m behind a green spawn point, facing the same way.
    const sv::Vector3 p = gm->Player->position();
    bool near = false;
    for (int i = 0; i < mm->GreenTeamPos->childCount(); ++i) {
        const sv::Transform* s = mm->GreenTeamPos->GetChild(i);
        near = near || glm::distance(sv::Vector3(p.x, 0, p.z), s->position() - s->forward() * 2.0f) < 0.5f;
    }
    EXPECT_TRUE(near);
    // A bot death brings a new one on the next frame.
    sv::squad::SquadAgent* red = BotOf(2);
    ASSERT_NE(red, nullptr);
    red->health->isProtectionActive = false;
    red->health->ApplyDamage(500, true);
    EXPECT_EQ(mm->redTeamActivePlayers, full - 1);
    EXPECT_EQ(mm->killsByPlayer, 1);
    EXPECT_EQ(TextOf(mm->greenKillsTxt), "1");
    EXPECT_EQ(TextOf(mm->playerKillsTxt), "1");
    Frames(1);
    EXPECT_EQ(mm->redTeamActivePlayers, full);
}

TEST_F(TdmTest, PlayerDeathCountsButOnlyABotDeathEndsTheMatch) {
    MultiplayerMode* mm = Start();
    ASSERT_NE(mm, nullptr);
    mm->maxPlayersAllowedPerTDM = 3;
    mm->totalGreenPlayersKilled = 2;
    PlayerHealth()->SetHealth(0);
    Frames(1);
    EXPECT_EQ(mm->totalGreenPlayersKilled, 3);  // the limit, yet no win
    EXPECT_FALSE(mm->isFinished);
    EXPECT_TRUE(mm->IshouldFunction);
    EXPECT_EQ(TextOf(mm->redKillsTxt), "0");
    EXPECT_TRUE(mm->RevivalUI->activeSelf());
    Frames(3);
    EXPECT_EQ(mm->totalGreenPlayersKilled, 3);  // counted once
    // The next bot death decides it: red wins.
    mm->UpdatePlayerKills(true, false);
    EXPECT_TRUE(mm->isFinished);
    EXPECT_FALSE(mm->greenwin);
    EXPECT_FALSE(mm->IshouldFunction);
    EXPECT_EQ(TextOf(mm->redKillsTxt), "4");
    EXPECT_TRUE(mm->preLoseBar->activeSelf());
    EXPECT_EQ(TextOf(Child(Child(mm->preLoseBar.get(), 1), 0)), "RED TEAM WINS");
    EXPECT_EQ(engine->clock.TimeScale(), 0.0f);
    // After the match no death counts.
    mm->UpdatePlayerKills(false, true);
    EXPECT_EQ(mm->killsByPlayer, 0);
    EXPECT_EQ(mm->totalRedPlayersKilled, 0);
    // 5 s of real time later the totals come at once, without the green scoreboard.
    EXPECT_FALSE(mm->TdmStatsPanel->activeSelf());
    Frames(5 * 60 + 2);
    ASSERT_TRUE(mm->TdmStatsPanel->activeSelf());
    EXPECT_FALSE(Child(mm->TdmStatsPanel.get(), 0)->activeSelf());
    EXPECT_TRUE(Child(mm->TdmStatsPanel.get(), 1)->activeSelf());
    EXPECT_EQ(mm->RedTeamLabel->sprite, "circle");  // the labels swapped sides
    // The count ticks every 10 points on its way to 300.
    std::set<uint64_t> ticks;
    for (int f = 0; f < 70; ++f) {
        Frames(1);
        for (const sv::AudioVoice& v : gm->UIsoundAS->oneShots())
            if (v.clip == gm->progressBarClip) ticks.insert(v.startFrame);
    }
    EXPECT_EQ(ticks.size(), 30u);
    EXPECT_EQ(TextOf(mm->redTotalKillsStats), "4");
    EXPECT_EQ(TextOf(mm->redTotalScoreTxt), "40");
    EXPECT_EQ(TextOf(mm->greenTotalScoreTxt), "0");
}

TEST_F(TdmTest, GreenWinFillsTheScoreboardSharingThirtyKills) {
    struct Case {
        int killsByPlayer;
        uint64_t seed;
    };
    for (const Case c : {Case{0, 1}, Case{7, 2}, Case{7, 3}, Case{29, 4}, Case{30, 5}, Case{33, 6}}) {
        SCOPED_TRACE("player kills " + std::to_string(c.killsByPlayer) + ", seed " + std::to_string(c.seed));
        sv::Rng().Seed(c.seed);
        MultiplayerMode* mm = Start();
        ASSERT_NE(mm, nullptr);
        mm->killsByPlayer = c.killsByPlayer - 1;
        mm->totalRedPlayersKilled = mm->maxPlayersAllowedPerTDM - 1;
        mm->UpdatePlayerKills(false, true);
        ASSERT_TRUE(mm->isFinished);
        EXPECT_TRUE(mm->greenwin);
        EXPECT_EQ(TextOf(Child(Child(mm->preWinBar.get(), 1), 0)), "GREEN TEAM WINS");
        sv::SceneObject* player = mm->playerUIContainer.get();
        EXPECT_EQ(TextOf(Child(player, 1)), "Tester");
        EXPECT_EQ(TextOf(Child(player, 2)), std::to_string(c.killsByPlayer * 10));
        EXPECT_EQ(TextOf(Child(player, 3)), std::to_string(c.killsByPlayer));
        int sum = 0;
        ASSERT_EQ(mm->TdmUiContainers.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            sv::SceneObject* row = mm->TdmUiContainers[i].get();
            EXPECT_EQ(TextOf(Child(row, 1)), "Bot" + std::to_string(i));
            const std::string kills = TextOf(Child(row, 3));
            ASSERT_EQ(kills.rfind("Kills ", 0), 0u) << kills;
            const int k = std::stoi(kills.substr(6));
            EXPECT_GE(k, 0);
            EXPECT_EQ(TextOf(Child(row, 2)), "Score " + std::to_string(k * 10));
            sum += k;
        }
        EXPECT_EQ(sum, std::max(0, 30 - c.killsByPlayer));
        // The scoreboard comes first; its continue button leads to the totals.
        Frames(5 * 60 + 2);
        ASSERT_TRUE(Child(mm->TdmStatsPanel.get(), 0)->activeSelf());
        EXPECT_FALSE(Child(mm->TdmStatsPanel.get(), 1)->activeSelf());
        mm->Continue();
        EXPECT_TRUE(Child(mm->TdmStatsPanel.get(), 1)->activeSelf());
    }
}

TEST_F(TdmTest, RespawnCountdownThenProtectedRespawn) {
    MultiplayerMode* mm = Start();
    ASSERT_NE(mm, nullptr);
    auto* look = gm->Player->object().Get<ProtectionMatPlayer>();
    ASSERT_NE(look, nullptr);
    Frames(30);
    EXPECT_FALSE(look->showingProtection());  // the match start is not a respawn
    PlayerHealth()->SetHealth(0);
    Frames(1);
    EXPECT_EQ(TextOf(mm->revivalCountDown), "5");
    std::vector<std::string> shown;
    for (int i = 0; i < 5 * 60 && mm->prepareRespawningOfPlayer; ++i) {
        const std::string t = TextOf(mm->revivalCountDown);
        if (shown.empty() || shown.back() != t) shown.push_back(t);
        Frames(1);
    }
    // "#" shows no decimals, and nothing below a half.
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", ""}));
    EXPECT_FALSE(mm->RevivalUI->activeSelf());
    EXPECT_TRUE(PlayerHealth()->IsAlive());
    EXPECT_EQ(PlayerHealth()->Health(), 100);
    EXPECT_TRUE(mm->isPlayerProtectionEnabled);
    // A bot filled the player's place while he was down; the count is of everyone alive.
    EXPECT_EQ(mm->greenTeamActivePlayers, LiveBots()[1] + 1);
    // The look comes 0.2 s after the player is shown again.
    Frames(6);
    EXPECT_FALSE(look->showingProtection());
    Frames(8);
    EXPECT_TRUE(look->showingProtection());
    // Protected: a red bot's bullets do nothing.
    sv::squad::SquadAgent* red = BotOf(2);
    ASSERT_NE(red, nullptr);
    auto* gun = red->Get<sv::squad::SquadGun>();
    ASSERT_TRUE(gun && gun->damageOther);
    gun->damageOther(gm->Player->object(), 30, red->object());
    EXPECT_EQ(PlayerHealth()->Health(), 100);
    // Five seconds on, the protection and its look are gone.
    Frames(5 * 60);
    EXPECT_FALSE(mm->isPlayerProtectionEnabled);
    EXPECT_FALSE(look->showingProtection());
    gun->damageOther(gm->Player->object(), 30, red->object());
    EXPECT_EQ(PlayerHealth()->Health(), 70);
}

TEST_F(TdmTest, NobodyHurtsTheirOwnSideAndFreshBotsAreProtected) {
    MultiplayerMode* mm = Start(8);
    ASSERT_NE(mm, nullptr);
    sv::squad::SquadAgent* green = BotOf(1);
    sv::squad::SquadAgent* red = BotOf(2);
    ASSERT_TRUE(green && red);
    auto* redLook = red->Get<ProtectionMaterial>();
    ASSERT_NE(redLook, nullptr);
    EXPECT_TRUE(red->health->isProtectionActive);
    auto hitBox = [](sv::squad::SquadAgent* a) { return a->GetInChildren<sv::squad::HitBox>(); };
    // During protection the player's hit does nothing; after it, it hurts.
    hitBox(red)->ApplyDamage(20, true);
    EXPECT_EQ(red->health->health, 100);
    Frames(static_cast<int>(redLook->protetctionTime * 60) + 2);
    EXPECT_FALSE(red->health->isProtectionActive);
    hitBox(red)->ApplyDamage(20, true);
    EXPECT_EQ(red->health->health, 80);
    // The player's weapons never hurt a green mate.
    EXPECT_TRUE(hitBox(green)->friendlyToPlayer());
    hitBox(green)->ApplyDamage(20, true);
    EXPECT_EQ(green->health->health, 100);
    // A green mate's bullet never reaches the player, a red one's does.
    auto* greenGun = green->Get<sv::squad::SquadGun>();
    gm->Player->SetPosition(green->transform().position() + green->transform().forward() * 3.0f);
    Frames(1);
    const int before = PlayerHealth()->Health();
    const sv::Vector3 at = gm->Player->position() + sv::Vector3(0, 1.0f, 0);
    greenGun->ammo = greenGun->magazine;
    ASSERT_TRUE(greenGun->Fire(at - greenGun->muzzlePosition()));
    EXPECT_EQ(PlayerHealth()->Health(), before);
    // The same shot from the other side does hurt (so the one above did reach him).
    green->team = 2;
    ASSERT_TRUE(greenGun->Fire(at - greenGun->muzzlePosition()));
    EXPECT_LT(PlayerHealth()->Health(), before);
    (void)mm;
}

TEST_F(TdmTest, BotsWithNoEnemyInSightCrossTheMap) {
    MultiplayerMode* mm = Start(1);
    ASSERT_NE(mm, nullptr);
    mm->RedTeamChars.clear();  // nobody to fight: only the plan moves them
    while (sv::squad::SquadAgent* red = BotOf(2)) red->DestroyNow();
    Frames(10);
    std::vector<std::pair<sv::Ref<sv::SceneObject>, float>> start;
    for (sv::SceneObject* ai : world().FindAllWithTag("AI"))
        if (!ai->destroyQueued()) start.emplace_back(ai, ai->transform().position().z);
    ASSERT_EQ(start.size(), static_cast<size_t>(mm->maxPlayersAllowed - 1));
    Frames(25 * 60);
    float furthest = 0;
    for (auto& [bot, z] : start)
        if (bot) furthest = std::max(furthest, bot->transform().position().z - z);
    // Green starts at the near end, the red end is some 40 m on; wandering round home (within
    // 12 m of it) never gets this far.
    EXPECT_GT(furthest, 20.0f);
}

TEST_F(TdmTest, BotAimBoxesFollowTheAimAssistSetting) {
    for (int tick : {0, 1}) {
        engine->prefs.SetInt(menus::prefkey::Tick, tick);
        Start(6);
        int bots = 0;
        for (sv::SceneObject* ai : world().FindAllWithTag("AI")) {
            auto* marker = ai->GetInChildren<sv::squad::AimAssistMarker>(true);
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(marker->isOn(), tick == 1) << "aim assist " << tick;
            ++bots;
        }
        EXPECT_GT(bots, 0);
    }
}

TEST_F(TdmTest, PauseFiguresShowEachTeamsScore) {
    MultiplayerMode* mm = Start();
    ASSERT_NE(mm, nullptr);
    mm->totalRedPlayersKilled = 12;  // green's score
    mm->totalGreenPlayersKilled = 1234;
    mm->killsByPlayer = 7;
    mm->updateGamePauseStats();
    EXPECT_EQ(TextOf(mm->pauseGreenTeamKillsTxt), "12");
    EXPECT_EQ(TextOf(mm->pauseRedTeamkillsTxt), "1,234");
    EXPECT_EQ(TextOf(mm->pausePlayerKillsTxt), "7");
}

}  // namespace
