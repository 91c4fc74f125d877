// Mesh queries: paths, sampling with distances and area masks, surface rays, random points.
#include <cmath>

#include "NavFixture.hpp"
#include "platform/core/Random.hpp"

using namespace sv;

namespace svtest {
namespace {

class NavQuery : public NavFixture {
  protected:
    void SetUp() override {
        NavFixture::SetUp();
        Floor();
    }
    const NavMesh& mesh() { return *nav().navMesh(); }
};

TEST_F(NavQuery, PathAroundWallIsCompleteAndLongerThanTheStraightLine) {
    Wall();
    Bake();
    const Vector3 from(-6, 0, -2), to(-6, 0, 6);
    NavPath path;
    ASSERT_EQ(mesh().FindPath(from, to, path), NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::length(path.corners.front() - from), 0, 0.06f);
    EXPECT_NEAR(glm::length(path.corners.back() - to), 0, 0.06f);
    // The only way round is the gap beyond x = 6: about 27 m against 8 m straight.
    EXPECT_GT(path.Length(), glm::length(to - from) + 15.0f);
    // Every leg that crosses the wall's line does so in the gap.
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        if ((a.z - 2) * (b.z - 2) >= 0) continue;
        const float x = a.x + (b.x - a.x) * (2 - a.z) / (b.z - a.z);
        EXPECT_GT(x, 6.0f + settings.agentRadius - 0.1f) << "leg " << i;
    }
}

TEST_F(NavQuery, DestinationInsideAnObstacleGivesPartialPathToItsEdge) {
    Box("Crate", {0, 1.5f, 5}, {4, 3, 4});  // x -2..2, z 3..7, 3 m high
    Bake();
    NavPath path;
    ASSERT_EQ(mesh().FindPath({0, 0, -6}, {0, 0, 5}, path), NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    const Vector3 end = path.corners.back();
    // It stops at the near face, kept the agent radius away, not inside.
    EXPECT_NEAR(end.z, 3.0f - settings.agentRadius, 0.3f);
    EXPECT_NEAR(end.x, 0.0f, 0.3f);
}

TEST_F(NavQuery, PathStatusesAtTheEdges) {
    Box("Island", {0, -0.1f, 40}, {4, 0.2f, 4}, NavSourceKind::Walkable);  // unreachable ground
    Bake();
    NavPath path;
    EXPECT_EQ(mesh().FindPath({0, 0, 0}, {0, 0, 40}, path), NavPathStatus::Partial) << "cut off";
    EXPECT_EQ(mesh().FindPath({0, 0, 0}, {0, 1.2f, 8}, path), NavPathStatus::Complete)
        << "a body height up";
    EXPECT_EQ(mesh().FindPath({0, 0, 25}, {0, 0, 0}, path), NavPathStatus::Invalid)
        << "start off the mesh";
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(mesh().FindPath({0, 0, 0}, {0, 0, 200}, path), NavPathStatus::Invalid)
        << "end far from any mesh";
    // Just over a body height above the floor is off the mesh (though the mesh's own search box
    // still reaches the floor from there): a path toward such an end only gets under it, and
    // from such a start there is none.
    const float over = settings.agentHeight + 0.1f;
    EXPECT_EQ(mesh().FindPath({0, 0, 0}, {0, over, 8}, path), NavPathStatus::Partial)
        << "end above the floor";
    EXPECT_EQ(mesh().FindPath({0, over, 0}, {0, 0, 8}, path), NavPathStatus::Invalid)
        << "start above the floor";
}

TEST_F(NavQuery, SamplingFindsTheNearestPointWithinTheDistanceOnly) {
    Bake();
    struct Case {
        Vector3 source;
        float maxDistance;
        bool found;
        Vector3 expected;
    } cases[] = {
        {{1, 0.5f, 1}, 1.0f, true, {1, 0, 1}},   // straight below
        {{1, 0.5f, 1}, 0.45f, false, {}},        // too far for the distance
        {{13, 0, 2}, 4.0f, true, {9.5f, 0, 2}},  // beside the floor: nearest edge point
        {{13, 0, 2}, 3.0f, false, {}},           // the edge is 3.5 m away
        {{0, -3, 0}, 3.2f, true, {0, 0, 0}},     // below the floor
    };
    for (const Case& c : cases) {
        NavHit hit;
        const bool found = mesh().NearestPoint(c.source, hit, c.maxDistance, 1);
        EXPECT_EQ(found, c.found) << c.source.x << "," << c.source.y << "," << c.source.z << " within "
                                  << c.maxDistance;
        EXPECT_EQ(hit.hit, c.found);
        if (!found || !c.found) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.25f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.06f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.25f);
        EXPECT_NEAR(hit.distance, glm::length(hit.position - c.source), 1e-4f);
        EXPECT_LE(hit.distance, c.maxDistance);
        EXPECT_EQ(hit.mask, 1u);
    }
}

TEST_F(NavQuery, SamplingRespectsTheAreaMask) {
    // A raised patch of area 3 (0.2 m, a step) in the middle of the default ground.
    Box("Mud", {0, 0.1f, 0}, {4, 0.2f, 4}, NavSourceKind::Walkable, 3);
    Bake();
    NavHit hit;
    ASSERT_TRUE(mesh().NearestPoint({0, 0.5f, 0}, hit, 1.0f, NavAreaMask(3)));
    EXPECT_EQ(hit.mask, NavAreaMask(3));
    EXPECT_NEAR(hit.position.y, 0.2f, 0.15f);
    // The default mask skips the patch: the nearest default ground is past its edge.
    EXPECT_FALSE(mesh().NearestPoint({0, 0.5f, 0}, hit, 1.0f, 1));
    ASSERT_TRUE(mesh().NearestPoint({0, 0.5f, 0}, hit, 3.0f, 1));
    EXPECT_EQ(hit.mask, 1u);
    EXPECT_GE(std::max(std::fabs(hit.position.x), std::fabs(hit.position.z)), 1.9f);
    // A path for the default mask goes around the patch; all areas may cross it.
    NavPath around, across;
    EXPECT_EQ(mesh().FindPath({0, 0, -5}, {0, 0, 5}, around, 1), NavPathStatus::Complete);
    EXPECT_EQ(mesh().FindPath({0, 0, -5}, {0, 0, 5}, across), NavPathStatus::Complete);
    EXPECT_GT(around.Length(), across.Length() + 0.5f);
}

TEST_F(NavQuery, InsideOfASolidIsNeverMesh) {
    Box("Block", {0, 2, 0}, {4, 4, 4});  // tall enough to stand inside if it were hollow
    Bake();
    NavHit hit;
    ASSERT_TRUE(mesh().NearestPoint({0, 0, 0}, hit, 5.0f));
    EXPECT_GE(std::max(std::fabs(hit.position.x), std::fabs(hit.position.z)), 2.0f);
    EXPECT_FALSE(mesh().NearestPoint({0, 4.2f, 0}, hit, 0.5f)) << "obstacle tops are not ground";
}

TEST_F(NavQuery, CastRayStopsAtWallsAndPassesOpenGround) {
    Wall();
    Bake();
    NavHit hit;
    EXPECT_FALSE(mesh().CastRay({-6, 0, -6}, {-6, 0, 0}, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(hit.position.z, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 6.0f, 0.05f);

    ASSERT_TRUE(mesh().CastRay({-6, 0, -2}, {-6, 0, 6}, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.z, 2.0f - 0.2f - settings.agentRadius, 0.3f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_LT(hit.normal.z, -0.9f);
    EXPECT_NEAR(hit.distance, hit.position.z + 2.0f, 0.05f);

    EXPECT_TRUE(mesh().CastRay({-6, 0, 30}, {-6, 0, 0}, hit)) << "start off the mesh";
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(NavQuery, RandomPointsStayNearAndOnReachableGround) {
    Wall();
    Bake();
    Random rng(7);
    const Vector3 center(-6, 0, -2);
    for (int i = 0; i < 50; ++i) {
        Vector3 p;
        ASSERT_TRUE(mesh().RandomPoint(center, 3.0f, rng, p));
        EXPECT_LE(std::hypot(p.x - center.x, p.z - center.z), 3.0f + 1e-3f);
        EXPECT_LT(p.z, 2.0f) << "same side of the wall as the centre";
        NavHit hit;
        EXPECT_TRUE(mesh().NearestPoint(p, hit, 0.05f));
    }
    // The same seed draws the same points.
    Random a(3), b(3);
    Vector3 pa, pb;
    ASSERT_TRUE(mesh().RandomPoint(center, 5.0f, a, pa));
    ASSERT_TRUE(mesh().RandomPoint(center, 5.0f, b, pb));
    EXPECT_EQ(pa, pb);
    Vector3 unused;
    EXPECT_FALSE(mesh().RandomPoint({0, 0, 50}, 3.0f, rng, unused));
}

TEST_F(NavQuery, SystemQueriesFailWithoutAMesh) {
    NavHit hit;
    NavPath path;
    Vector3 p;
    EXPECT_FALSE(nav().NearestPoint({0, 0, 0}, hit, 10, 1));
    EXPECT_EQ(nav().FindPath({0, 0, 0}, {1, 0, 1}, path), NavPathStatus::Invalid);
    EXPECT_TRUE(nav().CastRay({0, 0, 0}, {1, 0, 1}, hit));
    EXPECT_FALSE(nav().RandomPoint({0, 0, 0}, 2, p));
    Bake();
    EXPECT_TRUE(nav().NearestPoint({0, 0, 0}, hit, 10, 1));
    EXPECT_EQ(nav().FindPath({0, 0, 0}, {1, 0, 1}, path), NavPathStatus::Complete);
}

}  // namespace
}  // namespace svtest
