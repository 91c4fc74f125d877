// The HUD's health label in the game's own battle scene: the player's health in whole percent,
// refreshed as it changes, down to the lone "%" of a dead player.
#include <gtest/gtest.h>

#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "match/HUDManager.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/ui/Text.hpp"
#include "player/PlayerHealth.hpp"
#include "support/BattleWorld.hpp"

namespace {

TEST(HudHealthText, WholePercentRoundedAwayFromZeroAndNothingForZero) {
    struct Case {
        float p;
        const char* text;
    };
    for (const Case& c : {Case{100, "100%"}, Case{87.5f, "88%"}, Case{87.4f, "87%"}, Case{0.5f, "1%"},
                          Case{0.4f, "%"}, Case{0, "%"}}) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(HUDManager::HealthPercentText(c.p), c.text);
    }
}

class HudHealthTest : public svtest::BattleWorld {};

TEST_F(HudHealthTest, TheLabelFollowsThePlayersHealthToDeath) {
    GameManager* gm = QuietMatch(1, 2);
    ASSERT_NE(gm, nullptr);
    auto* hud = gm->hudManager->Get<HUDManager>();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->healthCount);
    auto* label = hud->healthCount->Get<sv::Text>();
    auto* health = gm->Player->object().Get<PlayerHealth>();
    Frames(12);
    EXPECT_EQ(label->text(), "100%");
    // Hurt by a shot, as the enemies hurt him.
    health->TakeDamage(DamageInfo(37));
    Frames(12);
    EXPECT_EQ(label->text(), "63%");
    // Half the hit points of a larger body read as half.
    health->maxHealth = 200;
    health->health = 175;
    Frames(12);
    EXPECT_EQ(label->text(), "88%");
    health->maxHealth = 100;
    health->TakeDamage(DamageInfo(500));
    Frames(12);
    EXPECT_LE(health->health, 0);
    EXPECT_EQ(label->text(), "%") << "dead, the label holds no number";
}

}  // namespace
