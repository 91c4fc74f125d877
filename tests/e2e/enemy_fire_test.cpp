// Enemy soldiers shooting at a player who stands still, in the game's own battle scene (the
// Depot, campaign level 1): how often their shots land, and what stops the others.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "content/battle/EnemyPrefabs.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "enemies/NPC.hpp"
#include "enemies/NPCStates.hpp"
#include "enemies/NPCVision.hpp"
#include "enemies/SightPoint.hpp"
#include "match/GameManager.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Physics.hpp"
#include "player/PlayerHealth.hpp"
#include "support/BattleWorld.hpp"

using sv::Vector3;

namespace {

constexpr int kFps = 60;

NPC::ShotTally& operator+=(NPC::ShotTally& a, const NPC::ShotTally& b) {
    a.fired += b.fired;
    a.hurt += b.hurt;
    a.stoppedShort += b.stoppedShort;
    a.stoppedNear += b.stoppedNear;
    a.passed += b.passed;
    return a;
}

}  // namespace

class EnemyFireTest : public svtest::BattleWorld {
  protected:
    // Campaign level 1 in the Depot, the player standing at `at` (or at the level's spawn).
    GameManager& Match(bool matchSpawns, const Vector3* at = nullptr) {
        Restart();
        engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, 1);
        // Aim assist on, as a new player has it: every soldier carries its aim box.
        engine->prefs.SetInt(menus::prefkey::Tick, menus::prefdefault::Tick);
        engine->scenes.Load(2);
        GameManager* gm = GameManager::instance.get();
        EXPECT_NE(gm, nullptr);
        gm->SpawnEnemies = matchSpawns;
        Frames(1);
        if (at) gm->Player->SetPosition(*at);
        Frames(1);
        health = gm->Player->object().Get<PlayerHealth>();
        EXPECT_NE(health, nullptr);
        return *gm;
    }
    // Steps the match, keeping the player on his feet so that the soldiers keep shooting.
    void Play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * kFps); ++i) {
            if (health) health->health = health->maxHealth;
            engine->Step();
        }
    }
    NPC& Soldier(Vector3 at, float yaw) {
        auto& o = sv::Spawn(content::SoldierNPCPrefab(NPCType::Human), at, sv::math::Euler(0, yaw, 0));
        NPC& n = *o.Get<NPC>();
        // It holds its ground: the shots are measured from where it was put.
        o.Get<NPCStates>()->enemyTactics = EnemyTactics::Idle;
        return n;
    }
    // The chance that one shot from `from` at the player's body lands, for a shooter with the
    // given per-axis spread of its shot direction: sampled against the scene's own colliders.
    double ExpectedHitChance(Vector3 from, float spread, int samples = 4000) {
        const sv::Transform& p = *GameManager::instance->Player;
        const Vector3 aim = glm::normalize(enemies::SightPoint(p) - from);
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> u(-spread, spread);
        int hits = 0;
        for (int i = 0; i < samples; ++i) {
            sv::RayHit hit;
            const Vector3 dir = aim + Vector3(u(rng), u(rng), u(rng));
            if (sv::Physics::CastRay(from, dir, hit) && hit.transform() &&
                &hit.transform()->root() == &p.object().transform())
                ++hits;
        }
        return static_cast<double>(hits) / samples;
    }
    PlayerHealth* health = nullptr;
};

// A soldier 10 m from a standing player, with a clear view of him, in two places of the Depot:
// in the open, and right behind a barrier it looks over. Over many seeds its shots land as often
// as the level's spread allows, and scenery stops none of them.
TEST_F(EnemyFireTest, ASoldierInSightAtTenMetresHitsAsOftenAsTheLevelsSpreadAllows) {
    struct Case {
        const char* name;
        Vector3 player, soldier;
        float yaw;
    };
    const Case cases[] = {
        {"open ground", {-2, 0, -27}, {-2, 0, -17}, 180},
        {"behind a barrier", {0, 0, 17}, {0, 0, 7}, 0},  // Barrier_16, 1.1 m high, 0.45 m ahead
    };
    constexpr int kSeeds = 10;
    constexpr float kSeconds = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NPC::ShotTally total;
        double expected = 0;
        std::vector<double> perSeed;
        for (int s = 0; s < kSeeds; ++s) {
            seed = 1000 + static_cast<uint64_t>(s);
            GameManager& gm = Match(false, &c.player);
            NPC& n = Soldier(c.soldier, c.yaw);
            sv::Ref<NPC> ref(&n);
            Frames(2);
            ASSERT_TRUE(ref);
            // The soldier can see him: nothing but the player lies on its line of sight.
            const NPCVision* eyes = n.GetInChildren<NPCVision>();
            ASSERT_NE(eyes, nullptr);
            sv::RayHit seen;
            const Vector3 eye = eyes->transform().position();
            ASSERT_TRUE(sv::Physics::CastRay(eye, enemies::SightPoint(*gm.Player) - eye, seen));
            ASSERT_TRUE(seen.transform()->object().HasTag("Player")) << seen.transform()->object().name();
            Play(kSeconds);
            ASSERT_TRUE(ref) << "the soldier is still there";
            EXPECT_NEAR(n.shootingAccuracySpread, gm.levelEnemyBulletAccuracy, 1e-6);
            const NPC::ShotTally& t = n.shotTally;
            ASSERT_GT(t.fired, 50);
            total += t;
            perSeed.push_back(static_cast<double>(t.hurt) / t.fired);
            // The ideal: shots from its muzzle with the level's spread about the line to him.
            if (s == 0) expected = ExpectedHitChance(n.shootPoint->position(), gm.levelEnemyBulletAccuracy);
        }
        const double rate = static_cast<double>(total.hurt) / total.fired;
        double mean = 0, var = 0;
        for (double r : perSeed) mean += r / kSeeds;
        for (double r : perSeed) var += (r - mean) * (r - mean) / (kSeeds - 1);
        // Shots are independent draws: the tolerance is the binomial spread of this many shots,
        // three standard errors, plus what the seeds themselves show beyond it.
        const double se = std::sqrt(expected * (1 - expected) / total.fired);
        const double tolerance = 3 * std::max(se, std::sqrt(var / kSeeds));
        std::printf(
            "[%s] shots %d, hits %d (%.3f, expected %.3f +- %.3f; seeds sd %.3f), stopped short %d "
            "(%d within 2 m), passed him %d\n",
            c.name, total.fired, total.hurt, rate, expected, tolerance, std::sqrt(var), total.stoppedShort,
            total.stoppedNear, total.passed);
        EXPECT_NEAR(rate, expected, tolerance);
        EXPECT_EQ(total.stoppedNear, 0) << "scenery it sees past stops no shot";
    }
}

// Campaign level 1 as the match runs it, the player standing at his spawn for the whole
// 200 s: the soldiers the match sends hit him when they see him, and no shot ends in the cover
// right next to the one who fired it. Four seeds, about 70 shots.
TEST_F(EnemyFireTest, MatchSoldiersHitAStandingPlayerAndDoNotShootIntoTheirOwnCover) {
    constexpr float kSeconds = 205;
    constexpr int kSeeds = 4;
    NPC::ShotTally total;
    for (int s = 1; s <= kSeeds; ++s) {
        seed = static_cast<uint64_t>(s);
        Match(true);
        // Every soldier's count as last seen: the match removes soldiers as it goes.
        std::vector<std::pair<sv::Ref<NPC>, NPC::ShotTally>> seen;
        for (int i = 0; i < static_cast<int>(kSeconds * kFps); ++i) {
            if (health) health->health = health->maxHealth;
            engine->Step();
            for (NPC* n : world().FindAll<NPC>()) {
                bool known = false;
                for (auto& [r, t] : seen)
                    if (r.get() == n) {
                        t = n->shotTally;
                        known = true;
                    }
                if (!known) seen.emplace_back(n, n->shotTally);
            }
        }
        for (auto& [r, t] : seen) total += t;
    }
    const double minutes = kSeeds * kSeconds / 60.0;
    std::printf(
        "[level 1, standing] shots %d, hits %d (%.2f a minute, %.3f of shots), stopped short %d (%d within "
        "2 m of the muzzle), passed him %d\n",
        total.fired, total.hurt, total.hurt / minutes, static_cast<double>(total.hurt) / total.fired,
        total.stoppedShort, total.stoppedNear, total.passed);
    ASSERT_GE(total.fired, 40);
    EXPECT_GE(static_cast<double>(total.hurt) / total.fired, 0.10) << "soldiers that see him hit him";
    EXPECT_LE(total.stoppedNear, total.fired / 50) << "shots into the shooter's own cover";
}
