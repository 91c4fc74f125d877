// The team spawn groups of every arena, checked in the built battle scene with the physics
// world's own rays: enough points at opposite ends, none inside a box, and nobody at one
// team's point can see anybody at the other's (nor the player, who appears behind his point).
#include <gtest/gtest.h>

#include "content/GameData.hpp"
#include "content/battle/TeamSpawns.hpp"
#include "match/GameManager.hpp"
#include "match/MultiplayerMode.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Physics.hpp"
#include "support/BattleWorld.hpp"

namespace {

class TeamSpawnsTest : public svtest::BattleWorld {};

// Whether a line between two standing men is blocked by the arena (not by people).
bool Blocked(sv::Vector3 a, sv::Vector3 b) {
    const sv::Vector3 d = b - a;
    const auto hits = sv::Physics::CastRayAll(a, d, glm::length(d), sv::LayerMask::kDefaultQueryLayers,
                                              sv::TriggerQuery::Skip);
    for (const sv::RayHit& h : hits)
        if (h.transform() && h.transform()->root().object().name() == "Environment") return true;
    return false;
}

TEST_F(TeamSpawnsTest, EveryArenaHasHiddenTeamGroupsAtOppositeEnds) {
    for (int env = 1; env <= 5; ++env) {
        SCOPED_TRACE("environment " + std::to_string(env));
        const content::TeamSpawnLayout layout = content::TeamSpawnsFor(Data().environments.Get(env));
        ASSERT_GE(layout.green.size(), content::TeamSpawnLayout::kMinPerTeam);
        ASSERT_GE(layout.red.size(), content::TeamSpawnLayout::kMinPerTeam);
        GameManager* gm = QuietMatch(1, env + 1);
        ASSERT_NE(gm, nullptr);
        const MultiplayerMode* mm = gm->Get<MultiplayerMode>();
        ASSERT_NE(mm, nullptr);
        ASSERT_EQ(mm->GreenTeamPos->childCount(), static_cast<int>(layout.green.size()));
        ASSERT_EQ(mm->redTeamPos->childCount(), static_cast<int>(layout.red.size()));
        for (const auto& g : layout.green) EXPECT_LT(g.position.z, 0);
        for (const auto& r : layout.red) EXPECT_GT(r.position.z, 0);
        for (const auto& g : layout.green)
            for (const auto& r : layout.red)
                for (float gz : {0.0f, -content::kPlayerSpawnSetBack})
                    for (float h : {1.1f, 1.6f}) {
                        const sv::Vector3 a = g.position + sv::Vector3(0, h, gz);
                        const sv::Vector3 b = r.position + sv::Vector3(0, h, 0);
                        EXPECT_TRUE(Blocked(a, b))
                            << "green (" << a.x << ", " << a.z << ") sees red (" << b.x << ", " << b.z << ")";
                    }
        // Nobody appears inside a box: a short drop from above lands on the floor.
        for (const auto* list : {&layout.green, &layout.red})
            for (const auto& p : *list) {
                sv::RayHit hit;
                ASSERT_TRUE(sv::Physics::CastRay(p.position + sv::Vector3(0, 3, 0), {0, -1, 0}, hit, 4));
                EXPECT_NEAR(hit.point.y, 0, 0.01f) << p.position.x << ", " << p.position.z;
            }
    }
}

}  // namespace
