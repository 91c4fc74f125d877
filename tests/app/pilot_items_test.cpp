// The pilot's tactics in the game's own battle scene: each skill level heals and throws when its
// preset says so, by tapping the HUD's item buttons as a player would, and the expert looks round
// when shot by someone it cannot see.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Pilot.hpp"
#include "app/PilotHands.hpp"
#include "match/GameManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "player/PlayerHealth.hpp"
#include "support/BattleWorld.hpp"

namespace {

class PilotItemsTest : public svtest::BattleWorld {
  protected:
    app::PilotHands Hands(const std::string& skill) {
        app::PilotSettings s;
        EXPECT_TRUE(app::PilotSettings::ForSkill(skill, s)) << skill;
        return app::PilotHands(7, s.items);
    }
    GameManager* Match() {
        // A new player's stock, as the menu gives it.
        engine->prefs.SetInt(menus::prefkey::TotalGrenades, 5);
        engine->prefs.SetInt(menus::prefkey::TotalMedkits, 5);
        GameManager* gm = QuietMatch(1, 2);
        Frames(40);  // the loadout in hand, the item counts on the buttons
        return gm;
    }
};

struct HealCase {
    const char* skill;
    int health;
    bool heals;
};

TEST_F(PilotItemsTest, EachSkillHealsBelowItsOwnThreshold) {
    const HealCase cases[] = {
        {"average", 30, true}, {"average", 55, false}, {"novice", 30, false},
        {"novice", 15, true},  {"expert", 55, true},
    };
    for (const HealCase& c : cases) {
        SCOPED_TRACE(std::string(c.skill) + " at " + std::to_string(c.health));
        Restart();
        GameManager* gm = Match();
        ASSERT_NE(gm, nullptr);
        auto* health = gm->Player->object().Get<PlayerHealth>();
        health->health = c.health;
        app::PilotHands hands = Hands(c.skill);
        // Two seconds: past the slowest preset's reaction, before its pause to read the objectives.
        for (int i = 0; i < 120; ++i) {
            hands.Act(*engine);
            engine->Step();
        }
        EXPECT_EQ(gm->UsedMedkits, c.heals ? 1 : 0);
        EXPECT_EQ(hands.medkitsUsed(), gm->UsedMedkits);
        EXPECT_EQ(health->health, c.heals ? c.health + 25 : c.health);
    }
}

struct ThrowCase {
    const char* skill;
    int inSight;
    float distance;
    bool throws;
};

TEST_F(PilotItemsTest, EachSkillThrowsIntoTheGroupItsPresetAsksFor) {
    const ThrowCase cases[] = {
        {"average", 2, 12, true}, {"average", 1, 12, false}, {"average", 2, 30, false},
        {"novice", 2, 12, false}, {"novice", 3, 12, true},   {"expert", 2, 25, true},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(std::string(c.skill) + ", " + std::to_string(c.inSight) + " in sight at " +
                     std::to_string(c.distance) + " m");
        Restart();
        GameManager* gm = Match();
        ASSERT_NE(gm, nullptr);
        app::PilotHands hands = Hands(c.skill);
        // The pilot asks each frame it has the group lined up.
        for (int i = 0; i < 120; ++i) {
            if (!hands.Act(*engine)) hands.MaybeThrow(*engine, c.inSight, c.distance);
            engine->Step();
        }
        EXPECT_EQ(gm->UsedGrenades, c.throws ? 1 : 0);
        EXPECT_EQ(hands.grenadesThrown(), gm->UsedGrenades);
    }
}

TEST_F(PilotItemsTest, TheExpertStopsToLookRoundWhenShotFromOutOfView) {
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    app::PilotSettings expert;
    ASSERT_TRUE(app::PilotSettings::ForSkill("expert", expert));
    ASSERT_GT(expert.searchAfterHit, 0.5f);
    app::Pilot pilot(7, expert);
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            pilot.Act(*engine);
            engine->Step();
        }
    };
    step(20);  // walking off toward the far side: nobody in sight
    auto yaw = [] {
        const sv::Vector3 f = sv::Camera::Main()->transform().forward();
        return std::atan2(f.x, f.z) * sv::math::kRad2Deg;
    };
    gm->Player->object().Get<PlayerHealth>()->health -= 10;  // a hit from behind
    const sv::Vector3 at = gm->Player->position();
    float turned = 0, before = yaw();
    for (int i = 0; i < 30; ++i) {
        step(1);
        const float now = yaw();
        turned += std::fabs(sv::math::DeltaAngle(before, now));
        before = now;
    }
    // Half a second at its full turn speed, standing.
    EXPECT_GT(turned, 0.8f * expert.turnSpeed * 0.5f);
    const sv::Vector3 moved = gm->Player->position() - at;
    EXPECT_LT(std::hypot(moved.x, moved.z), 0.6f) << "it stops walking to look";
}

}  // namespace
