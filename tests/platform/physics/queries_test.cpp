/*
 * Checks what rays, swept spheres and overlap tests find in the physics world, and that the
 * reported distance, point, normal and owner are right. Most scenes are a few boxes at known
 * places, so the expected distances follow from centre minus half size. Filters by layer and by
 * trigger, the order of the results, and hits on the children of a body are covered as well.
 * Several tests are about timing: some changes are visible to queries at once, while a static
 * collider moved by its transform is seen only after the next step.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.hpp"

using namespace sv;

namespace svtest {
namespace {

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, RayHitsTheNearestOfOverlappingColliders) {
    Box("Far", {0, 0, 10}, {2, 2, 2});
    Box("Near", {0, 0, 9}, {2, 2, 2});  // overlaps Far; its front face is at z = 8
    RayHit hit;
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object()->name(), "Near");
    // The box is centred at z = 9 with a half depth of 1, which puts its front face 8 m from the
    // origin.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 8.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform(), &hit.object()->transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // Not far enough.
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, hit, 7.9f));
    // A direction that is not unit length still measures metres.
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 5}, hit));
    // A direction of length 5 must not scale the result: without normalising it the distance would
    // come out as 1.6.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

TEST_F(QueryTest, MasksAndTriggersChooseWhatRaysSee) {
    Box("Wall", {0, 0, 10}, {2, 2, 1}, /*layer*/ 8);
    Box("Zone", {0, 0, 5}, {2, 2, 1}, /*layer*/ 0, /*trigger*/ true);
    Box("Glass", {0, 0, 3}, {2, 2, 1}, LayerMask::kQueriesIgnoreLayer);
    // The boxes stand in line, Glass at z = 3, Zone at 5 and Wall at 10, so the name that is hit
    // tells which of the nearer ones were filtered out. The default layers leave out Glass and the
    // mask for all layers brings it back.
    struct Case {
        const char* what;
        uint32_t mask;
        TriggerQuery triggers;
        const char* expect;  // nullptr: no hit
    } cases[] = {
        {"default layers see triggers by default", LayerMask::kDefaultQueryLayers,
         TriggerQuery::Default, "Zone"},
        {"triggers ignored", LayerMask::kDefaultQueryLayers, TriggerQuery::Skip, "Wall"},
        {"every layer", LayerMask::kAll, TriggerQuery::Skip, "Glass"},
        {"only layer 8", LayerMask::Of(8), TriggerQuery::Include, "Wall"},
        {"a layer with nothing on it", LayerMask::Of(9), TriggerQuery::Include, nullptr},
    };
    for (const Case& c : cases) {
        RayHit hit;
        const bool any = Physics::CastRay({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask, c.triggers);
        if (!c.expect) {
            EXPECT_FALSE(any) << c.what;
            continue;
        }
        ASSERT_TRUE(any) << c.what;
        EXPECT_EQ(hit.object()->name(), c.expect) << c.what;
    }
    // This changes what TriggerQuery::Default means for the whole world, so the plain call below
    // now passes through Zone, where the first case was stopped by it.
    Physics::SetQueriesHitTriggers(false);
    RayHit hit;
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object()->name(), "Wall");
}

TEST_F(QueryTest, CastRayAllListsEveryColliderNearestFirst) {
    Box("C", {0, 0, 9}, {1, 1, 1});
    Box("A", {0, 0, 3}, {1, 1, 1});
    Box("B", {0, 0, 6}, {1, 1, 1});
    Box("Aside", {5, 0, 6}, {1, 1, 1});
    // The boxes were created in the order C, A, B, so a list in creation order would fail the
    // checks below.
    auto hits = Physics::CastRayAll({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object()->name(), "A");
    EXPECT_EQ(hits[1].object()->name(), "B");
    EXPECT_EQ(hits[2].object()->name(), "C");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    // The front faces are at 2.5, 5.5 and 8.5, so a length of 7 reaches two of them.
    EXPECT_EQ(Physics::CastRayAll({0, 0, 0}, {0, 0, 1}, 7).size(), 2u);
}

TEST_F(QueryTest, SphereCastAndOverlapFindWhatARayMisses) {
    Box("Post", {0.6f, 0, 5}, {0.4f, 2, 0.4f});  // beside the ray's line
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, 20));
    RayHit hit;
    // The post begins at x = 0.4, so a radius of 0.5 touches it and 0.3 does not. The contact is
    // on the edge at z = 4.8, where the sphere's centre is sqrt(0.25 - 0.16) = 0.3 before it, at a
    // distance of 4.5.
    ASSERT_TRUE(Physics::SweepSphere({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.object()->name(), "Post");
    EXPECT_GT(hit.distance, 4.0f);
    EXPECT_LT(hit.distance, 5.0f);
    EXPECT_FALSE(Physics::SweepSphere({0, 0, 0}, 0.3f, {0, 0, 1}, hit, 20));
    // Already touching at the start: reported at distance 0.
    ASSERT_TRUE(Physics::SweepSphere({0.2f, 0, 5}, 0.5f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.object()->name(), "Post");
    EXPECT_NEAR(hit.distance, 0.0f, 1e-3f);
    auto all = Physics::SweepSphereAll({0, 0, 0}, 0.5f, {0, 0, 1}, 20);
    ASSERT_EQ(all.size(), 1u);

    auto around = Physics::CollidersInSphere({0, 0, 5}, 0.5f);
    ASSERT_EQ(around.size(), 1u);
    EXPECT_EQ(around[0]->object().name(), "Post");
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 5}, 0.5f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 5}, 0.3f));
    // The post is close enough but not on layer 3, so the mask alone turns the answer to false.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 5}, 0.5f, LayerMask::Of(3)));
    // The box is given by half extents: 0.5 reaches past the post's side at x = 0.4, while a full
    // size of 0.5 would end at 0.25.
    EXPECT_EQ(Physics::CollidersInBox({0, 0, 5}, {0.5f, 0.5f, 0.5f}).size(), 1u);
    EXPECT_TRUE(Physics::CheckCapsule({0, -1, 5}, {0, 1, 5}, 0.45f));
}

TEST_F(QueryTest, OverlapListsCollidersInJoiningOrderOncePerCollider) {
    Box("First", {1, 0, 0}, {1, 1, 1});
    Box("Second", {-1, 0, 0}, {1, 1, 1});
    Box("Third", {0, 1, 0}, {1, 1, 1});
    Box("Away", {10, 0, 0}, {1, 1, 1});
    // First, Second and Third are all 0.5 m from the centre, so distance cannot decide their order
    // and only the order of joining is left.
    auto found = Physics::CollidersInSphere({0, 0, 0}, 2);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->object().name(), "First");
    EXPECT_EQ(found[1]->object().name(), "Second");
    EXPECT_EQ(found[2]->object().name(), "Third");
}

TEST_F(QueryTest, HitsOnABodysChildrenNameTheChildCollider) {
    SceneObject& soldier = CreateObject("Soldier");
    soldier.transform().SetPosition({0, 0, 10});
    // A kinematic body stays where it is put, so the ray heights below hold without a floor.
    soldier.AddComponent<Rigidbody>().SetKinematic(true);
    // The body's own collider is moved 5 m down so that the rays at chest and head height can only
    // meet the children.
    soldier.AddComponent<CapsuleCollider>(0.1f, 0.2f).SetCenter({0, -5, 0});  // out of the way
    SceneObject& head = CreateObject("Head", &soldier.transform());
    head.SetTag("Head");
    head.transform().SetLocalPosition({0, 1.7f, 0});
    head.AddComponent<SphereCollider>(0.15f).SetSharedMaterial(PhysicsMaterial::Find("Metal"));
    SceneObject& chest = CreateObject("Chest", &soldier.transform());
    chest.transform().SetLocalPosition({0, 1.2f, 0});
    chest.AddComponent<BoxCollider>(Vector3(0.5f, 0.5f, 0.3f));

    RayHit hit;
    ASSERT_TRUE(Physics::CastRay({0, 1.7f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object()->name(), "Head");
    EXPECT_EQ(hit.collider()->object().tag(), "Head");
    EXPECT_EQ(hit.collider()->sharedMaterial()->name(), "Metal");
    // The collider names the child, but the rigidbody is the one on the parent. Damage code can
    // thus tell the head from the chest and still reach the same body.
    EXPECT_EQ(hit.rigidbody(), soldier.Get<Rigidbody>());
    EXPECT_NEAR(hit.distance, 10 - 0.15f, 1e-3f);
    ASSERT_TRUE(Physics::CastRay({0, 1.2f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object()->name(), "Chest");

    // A hidden child leaves the body; rays reach what is behind it.
    head.SetActive(false);
    // The chest ends at 1.2 + 0.25 = 1.45, below this ray, so nothing is left at 1.7 once the head
    // is hidden.
    EXPECT_FALSE(Physics::CastRay({0, 1.7f, 0}, {0, 0, 1}, 20));
    head.SetActive(true);
    EXPECT_TRUE(Physics::CastRay({0, 1.7f, 0}, {0, 0, 1}, 20));
}

TEST_F(QueryTest, MeshCollidersAreHitFromTheFrontOnly) {
    std::string error;
    // The winding decides which side is the front: for corners 0, 1, 2 the edges (0, 0, 10) and
    // (10, 0, 10) have the cross product (0, 100, 0), so the front faces up.
    auto ramp = TriangleMesh::Create("ramp", {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}},
                                     {0, 1, 2, 0, 2, 3}, &error);
    ASSERT_TRUE(ramp) << error;
    SceneObject& ground = CreateObject("Ground");
    ground.AddComponent<MeshCollider>(ramp);
    RayHit hit;
    ASSERT_TRUE(Physics::CastRay({1, 3, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_GE(hit.triangleIndex, 0);
    // From below the ray meets only the back of the triangles and goes through.
    EXPECT_FALSE(Physics::CastRay({1, -3, 1}, {0, 1, 0}, 10));
    // At a height of 0.2 a radius of 0.5 crosses the surface, while at a height of 1 it ends 0.5 m
    // above it.
    EXPECT_EQ(Physics::CollidersInSphere({1, 0.2f, 1}, 0.5f).size(), 1u);
    EXPECT_FALSE(Physics::CheckSphere({1, 1, 1}, 0.5f));
    ASSERT_TRUE(Physics::SweepSphere({1, 3, 1}, 0.5f, {0, -1, 0}, hit, 10));
    // The sphere's centre travels 3 - 0.5 = 2.5 m before its surface touches the ground.
    EXPECT_NEAR(hit.distance, 2.5f, 0.01f);
    // Bad meshes are refused with a reason.
    EXPECT_FALSE(TriangleMesh::Create("bad", {{0, 0, 0}}, {0, 0}, &error));
    EXPECT_NE(error.find("multiple of 3"), std::string::npos);
    // The count of three indices is fine here, but index 3 does not exist in a list of one vertex,
    // whose only valid index is 0.
    EXPECT_FALSE(TriangleMesh::Create("bad", {{0, 0, 0}}, {0, 0, 3}, &error));
    EXPECT_NE(error.find("past the 1 vertices"), std::string::npos);
}

TEST_F(QueryTest, MovedStaticCollidersAreSeenAfterTheNextStep) {
    SceneObject& wall = Box("Wall", {0, 0, 10}, {2, 2, 1});
    Steps(1);
    // Only the transform changes here; the collider in the world follows when the next step picks
    // it up.
    wall.transform().SetPosition({0, 0, 20});
    RayHit hit;
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);  // still where the last step saw it
    Steps(1);
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    // Resizing is seen at once; so is scaling, at the next step.
    wall.Get<BoxCollider>()->SetSize({2, 2, 3});
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, hit));
    // A depth of 3 moves the front face to 20 - 1.5 = 18.5 with no step in between.
    EXPECT_NEAR(hit.distance, 18.5f, 1e-3f);
    wall.transform().SetLocalScale({1, 1, 2});
    Steps(1);
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, hit));
    // The scale of 2 doubles the depth to 6, so the face is at 20 - 3 = 17.
    EXPECT_NEAR(hit.distance, 17.0f, 1e-3f);
}

TEST_F(QueryTest, QueriesOnAnEmptyWorldOrWithAZeroDirectionFindNothing) {
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {0, 0, 1}));
    Box("Wall", {0, 0, 10}, {2, 2, 1});
    // A zero direction has no unit vector, and the query answers with no hit instead of a NaN
    // result. A negative length likewise finds nothing.
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, -1.0f));
    // The wall's face is at z = 9.5, so a segment ending at 12 crosses it and one ending at 9
    // stops short. The second argument is an end point, not a direction.
    EXPECT_TRUE(Physics::CastSegment({0, 0, 0}, {0, 0, 12}));
    EXPECT_FALSE(Physics::CastSegment({0, 0, 0}, {0, 0, 9}));
}

TEST_F(QueryTest, RaysMeetEachShapeWhereItsSurfaceIs) {
    // One row holds a shape, a ray and the expected hit. A capsule's length includes its round
    // ends: 3 m along x reaches from -1.5 to 1.5, so a ray from x = -5 hits after 3.5 m and one
    // passing at x = 1.6 misses.
    struct Case {
        const char* what;
        std::function<void(SceneObject&)> build;
        Vector3 origin, direction;
        float distance;  // < 0: no hit
        Vector3 normal;
    } cases[] = {
        {"box turned 45 degrees, met on a slanted face",
         [](SceneObject& o) {
             // The turned box shows an edge at z = -sqrt(2), and its faces recede at 45 degrees.
             // At x = 0.3 the surface is at -(1.414 - 0.3) = -1.114, so a ray from z = -5 travels
             // about 3.886.
             o.transform().SetEulerAngles({0, 45, 0});
             o.AddComponent<BoxCollider>(Vector3(2, 2, 2));
         },
         {0.3f, 0, -5},
         {0, 0, 1},
         5 - (std::sqrt(2.0f) - 0.3f),
         {0.70710678f, 0, -0.70710678f}},
        {"sphere off its object's origin",
         [](SceneObject& o) { o.AddComponent<SphereCollider>(0.5f, Vector3(0, 1, 0)); },
         {0, 1, -5},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"capsule along x, from the side",
         [](SceneObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f, 0); },
         {1, 0, -5},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"capsule along x, at its rounded end",
         [](SceneObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f, 0); },
         {-5, 0, 0},
         {1, 0, 0},
         3.5f,
         {-1, 0, 0}},
        {"capsule along x, just past its end",
         [](SceneObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f, 0); },
         {1.6f, 0, -5},
         {0, 0, 1},
         -1,
         {}},
        {"scaled box",
         [](SceneObject& o) {
             // Half the depth is 0.5 * 3 = 1.5, which puts the face 5 - 1.5 = 3.5 from the ray's
             // origin.
             o.transform().SetLocalScale({1, 1, 3});
             o.AddComponent<BoxCollider>(Vector3(1));
         },
         {0, 0, -5},
         {0, 0, 1},
         3.5f,
         {0, 0, -1}},
        {"ray starting inside a box does not see it",
         [](SceneObject& o) { o.AddComponent<BoxCollider>(Vector3(2)); },
         {0, 0, 0},
         {0, 0, 1},
         -1,
         {}},
        {"ray starting inside a sphere does not see it",
         [](SceneObject& o) { o.AddComponent<SphereCollider>(1.0f); },
         {0, 0.5f, 0},
         {0, 0, 1},
         -1,
         {}},
        {"ray starting inside a capsule does not see it",
         [](SceneObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 2.0f); },
         {0, 0.7f, 0},
         {1, 0, 0},
         -1,
         {}},
    };
    for (const Case& c : cases) {
        SceneObject& o = CreateObject("Shape");
        c.build(o);
        RayHit hit;
        const bool any = Physics::CastRay(c.origin, c.direction, hit, 20);
        if (c.distance < 0) {
            EXPECT_FALSE(any) << c.what;
        } else {
            EXPECT_TRUE(any) << c.what;
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
            // For unit vectors a dot product of 1 means the same direction, so one comparison
            // covers all three components.
            EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f) << c.what;
            // The point and the distance must agree: going that far along the normalised ray has
            // to end at the reported point.
            EXPECT_NEAR(math::Distance(hit.point, c.origin + math::Normalized(c.direction) * hit.distance), 0,
                        1e-4f)
                << c.what;
        }
        // The shape has to go at once because no frame runs between the cases, and one left behind
        // would be hit by the next ray.
        engine->world.DestroyNow(o);
    }
}

TEST_F(QueryTest, RaysSeeBodiesWhereTheLastStepLeftThem) {
    Floor();
    SceneObject& ball = Ball("Ball", {0, 5, 0}, 0.5f);
    RayHit hit;
    // No step has run yet, so this also shows that a new body can be found straight after its
    // creation.
    ASSERT_TRUE(Physics::CastRay({0, 5, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object(), &ball);
    EXPECT_EQ(hit.rigidbody(), ball.Get<Rigidbody>());
    Steps(120);
    // After 2.4 s the ball rests on the floor with its centre at 0.5, so its starting place must
    // be empty on every layer.
    EXPECT_FALSE(Physics::CastRay({0, 5, -5}, {0, 0, 1}, hit, 20, LayerMask::kAll));
    ASSERT_TRUE(Physics::CastRay({0, 0.5f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object(), &ball);
    // A new body and a removed one are seen at once.
    SceneObject& other = Ball("Other", {0, 0.5f, -2}, 0.5f);
    // The new ball's surface is 2.5 m from the ray's origin and the first ball's 4.5 m, so the
    // nearer one hides the other until it is made inactive.
    ASSERT_TRUE(Physics::CastRay({0, 0.5f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object(), &other);
    other.SetActive(false);
    ASSERT_TRUE(Physics::CastRay({0, 0.5f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object(), &ball);
}

}  // namespace
}  // namespace svtest
