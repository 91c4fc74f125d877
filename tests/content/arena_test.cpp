// The arenas as built in their battle scenes: every point where something appears stands on
// the nav mesh, clear of the arena's geometry, and a soldier can walk from every enemy point
// to where the player starts; the surface pictures are painted once per run.
#include <gtest/gtest.h>

#include "content/GameData.hpp"
#include "content/battle/ArenaTextures.hpp"
#include "match/GameManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "support/BattleWorld.hpp"

namespace {

class ArenaTest : public svtest::BattleWorld {
  protected:
    // Which of the arena's boxes a man standing at p would be inside (loose props do not count).
    static std::string InsideOf(const content::Environment& e, const sv::Vector3& p) {
        for (sv::Collider* c :
             sv::Physics::CollidersInCapsule(p + sv::Vector3(0, 0.45f, 0), p + sv::Vector3(0, 1.5f, 0), 0.3f))
            for (const content::ArenaBox& b : e.boxes)
                if (c->object().name() == b.name) return b.name;
        return {};
    }
};

TEST_F(ArenaTest, EveryPointStandsOnTheNavMeshInTheOpenAndEnemiesCanReachThePlayer) {
    for (int env = 1; env <= 5; ++env) {
        const content::Environment& e = Data().environments.Get(env);
        SCOPED_TRACE(e.name);
        ASSERT_NE(QuietMatch((env - 1) * 20 + 1, env + 1), nullptr);
        auto* nav = engine->FindSystem<sv::NavSystem>();
        ASSERT_NE(nav, nullptr);
        auto check = [&](const sv::Vector3& p, const std::string& what) {
            sv::NavHit hit;
            ASSERT_TRUE(nav->NearestPoint(p, hit, 2.0f)) << what << " is off the nav mesh";
            EXPECT_LT(glm::length(sv::Vector2(hit.position.x - p.x, hit.position.z - p.z)), 0.6f)
                << what << " is " << glm::distance(hit.position, p) << " m from the walkable ground";
            EXPECT_EQ(InsideOf(e, p), "") << what << " stands inside the arena's geometry";
        };
        for (size_t i = 0; i < e.playerSpawns.size(); ++i)
            check(e.playerSpawns[i].position, "player spawn " + std::to_string(i));
        for (size_t i = 0; i < e.supplyDrops.size(); ++i)
            check(e.supplyDrops[i], "supply drop " + std::to_string(i));
        for (size_t i = 0; i < e.enemySpawns.size(); ++i) {
            const std::string what = "enemy spawn " + std::to_string(i);
            check(e.enemySpawns[i], what);
            sv::NavPath path;
            EXPECT_EQ(nav->FindPath(e.enemySpawns[i], e.playerSpawns[0].position, path),
                      sv::NavPathStatus::Complete)
                << what << " cannot reach the player's start";
        }
    }
}

// The surface pictures are painted when something first draws them: matches that only play
// (headless) never pay for them, and no arena paints them again.
TEST_F(ArenaTest, SurfacePicturesArePaintedOnceAndEveryTableNameHasOne) {
    ASSERT_NE(QuietMatch(1, 2), nullptr);
    const uint64_t painted = sv::textures::Version();
    EXPECT_EQ(content::MakeArenaTextures(), 0) << "the first arena handed over every painter";
    ASSERT_NE(QuietMatch(21, 3), nullptr);
    EXPECT_EQ(sv::textures::Version(), painted) << "playing a match painted surface pictures";
    for (const content::Environment& e : Data().environments.environments)
        for (const content::ArenaBox& b : e.boxes)
            if (!b.texture.empty()) {
                const sv::TextureImage* t = sv::textures::Find(content::ArenaTextureKey(b.texture));
                ASSERT_NE(t, nullptr) << b.texture;
                // Detail around a light mean, so a box's colour still gives its hue.
                EXPECT_GT(t->average.r, 0.45f) << b.texture;
            }
    const uint64_t drawn = sv::textures::Version();
    EXPECT_NE(drawn, painted) << "asking for the pictures painted them";
    EXPECT_NE(sv::textures::Find(content::ArenaTextureKey("Concrete")), nullptr);
    EXPECT_EQ(sv::textures::Version(), drawn) << "a picture asked for again was painted again";
}

}  // namespace
