// Baking: input checks, sources on scene objects, determinism and the per-environment cache.
#include <cmath>

#include "NavFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/nav/NavSurface.hpp"

using namespace sv;

namespace svtest {
namespace {

using NavBake = NavFixture;

// A flat 10 m square at y = 0. The index lists below share its corners and differ only in winding.
const std::vector<Vector3> kQuad = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
// For 0, 1, 2 the edges are (0, 0, 10) and (10, 0, 10). Their cross product is (0, 100, 0), so the
// face points up; swapping the last two indices turns it over.
const std::vector<int> kQuadUp = {0, 1, 2, 0, 2, 3};    // faces up
const std::vector<int> kQuadDown = {0, 2, 1, 0, 3, 2};  // faces down

TEST_F(NavBake, BadSettingsAndEmptyInputAreRefusedWithAReason) {
    NavBuildInput input;
    input.AddTriangles(kQuad, kQuadUp);
    // Each case spoils one field of otherwise default settings, and the error has to name that
    // field. The NAN case matters because NaN compares false with everything, so a plain "less
    // than" check would let it through.
    struct Case {
        void (*change)(NavBuildSettings&);
        const char* mentions;
    } cases[] = {
        {[](NavBuildSettings& s) { s.agentHeight = 0; }, "agentHeight"},
        {[](NavBuildSettings& s) { s.cellSize = 0; }, "cellSize"},
        {[](NavBuildSettings& s) { s.maxSlope = 90; }, "maxSlope"},
        {[](NavBuildSettings& s) { s.agentRadius = NAN; }, "agentRadius"},
        {[](NavBuildSettings& s) { s.tileSize = 4; }, "tileSize"},
    };
    for (const Case& c : cases) {
        NavBuildSettings s;
        c.change(s);
        std::string error;
        EXPECT_EQ(NavMesh::Bake(input, s, &error), nullptr);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    std::string error;
    // Good settings with no input, so the refusal can only come from the missing geometry.
    EXPECT_EQ(NavMesh::Bake(NavBuildInput{}, settings, &error), nullptr);
    EXPECT_NE(error.find("no geometry"), std::string::npos) << error;
}

TEST_F(NavBake, BadTrianglesAreRejectedWithoutAddingAnything) {
    NavBuildInput input;
    std::string error;
    // The quad has four corners, so 7 is out of range, but 0 and 1 before it are valid. An
    // implementation that stored while checking would leave something behind.
    EXPECT_FALSE(input.AddTriangles(kQuad, std::vector<int>{0, 1, 7}, NavSourceKind::Walkable, 0, &error));
    EXPECT_NE(error.find("index 7"), std::string::npos) << error;
    // Two indices do not make a whole triangle.
    EXPECT_FALSE(input.AddTriangles(kQuad, std::vector<int>{0, 1}, NavSourceKind::Walkable, 0, &error));
    EXPECT_FALSE(input.AddTriangles(kQuad, kQuadUp, NavSourceKind::Walkable, 16, &error));
    EXPECT_NE(error.find("area 16"), std::string::npos) << error;
    const std::vector<Vector3> bad = {{0, 0, 0}, {NAN, 0, 1}, {1, 0, 0}};
    EXPECT_FALSE(input.AddTriangles(bad, std::vector<int>{0, 1, 2}, NavSourceKind::Walkable, 0, &error));
    // All four refusals went into the same input, so being empty here means that a failed call
    // leaves it as it was and the caller can go on using it.
    EXPECT_TRUE(input.empty());
}

TEST_F(NavBake, OnlyUpwardFacesWithinTheSlopeAreGround) {
    std::string error;
    NavBuildInput down;
    down.AddTriangles(kQuad, kQuadDown);
    // Ground seen only from below makes the bake fail with a reason instead of giving an empty
    // mesh.
    EXPECT_EQ(NavMesh::Bake(down, settings, &error), nullptr);
    EXPECT_NE(error.find("no walkable ground"), std::string::npos) << error;

    // A 30 degree ramp is ground at the default 45, not at a 20 degree limit.
    const float h = 10 * std::tan(30 * math::kDeg2Rad);
    // The ramp rises 10 * tan(30°), about 5.77 m, over 10 m of depth. It reuses the upward
    // winding, so only the slope limit decides between the two bakes.
    const std::vector<Vector3> ramp = {{-5, 0, -5}, {-5, h, 5}, {5, h, 5}, {5, 0, -5}};
    NavBuildInput input;
    input.AddTriangles(ramp, kQuadUp);
    EXPECT_NE(NavMesh::Bake(input, settings, &error), nullptr) << error;
    NavBuildSettings steep = settings;
    steep.maxSlope = 20;
    EXPECT_EQ(NavMesh::Bake(input, steep, &error), nullptr);
}

TEST_F(NavBake, MirroredPlacementKeepsFacesUp) {
    NavBuildInput input;
    // A scale of -1 in x reverses the winding, so the transformed quad would face down and the
    // bake would find no ground unless the mirroring is compensated.
    const Matrix4 mirror = glm::scale(Matrix4(1.0f), Vector3(-1, 1, 1));
    ASSERT_TRUE(input.AddTriangles(mirror, kQuad, kQuadUp));
    std::string error;
    auto mesh = NavMesh::Bake(input, settings, &error);
    ASSERT_NE(mesh, nullptr) << error;
    NavHit hit;
    EXPECT_TRUE(mesh->NearestPoint({0, 0.2f, 0}, hit, 0.5f));
}

TEST_F(NavBake, SourcesFollowTheirObjectsAndSkipHiddenOrDisabledOnes) {
    // A floor placed by its object's pose and scale: 1 x 1 box scaled to 8 x 8, moved to x = 20.
    SceneObject& floor = Box("Floor", {20, -0.1f, 0}, {1, 0.2f, 1}, NavSourceKind::Walkable);
    // The scale leaves y alone, so the top stays at y = 0 while the floor grows to x 16..24 and z
    // -4..4.
    floor.transform().SetLocalScale({8, 1, 8});
    Box("Hidden", {0, -0.1f, 0}, {8, 0.2f, 8}, NavSourceKind::Walkable).SetActive(false);
    // Here the object stays active and only its source component is off, unlike the hidden floor
    // above. Both have to be left out of the bake.
    Box("Disabled", {0, -0.1f, 30}, {8, 0.2f, 8}, NavSourceKind::Walkable)
        .Get<NavBoxSource>()
        ->SetEnabled(false);
    Bake();
    const NavMesh& mesh = *nav().navMesh();
    NavHit hit;
    EXPECT_TRUE(mesh.NearestPoint({20, 0, 3}, hit, 0.1f));
    EXPECT_FALSE(mesh.NearestPoint({20, 0, 4.2f}, hit, 0.5f)) << "scaled extent ends at 4, eroded to 3.5";
    EXPECT_FALSE(mesh.NearestPoint({0, 0, 0}, hit, 1.0f));
    EXPECT_FALSE(mesh.NearestPoint({0, 0, 30}, hit, 1.0f));
}

TEST_F(NavBake, RotatedWallBlocksAlongItsLength) {
    Floor();
    SceneObject& wall = Box("Wall", {0, 1, 0}, {16, 2, 0.4f});
    wall.transform().SetEulerAngles({0, 90, 0});  // now runs along z
    Bake();
    NavHit hit;
    // Turned by 90 degrees the wall covers z = -8 to 8 at x = 0 and blocks this ray. Unturned it
    // would lie along z = 0, miss this ray and block the next one, so the pair tells the two
    // placements apart.
    EXPECT_TRUE(nav().CastRay({-3, 0, 5}, {3, 0, 5}, hit));
    EXPECT_FALSE(nav().CastRay({-3, 0, -9}, {-3, 0, 9}, hit));
}

TEST_F(NavBake, SameInputBakesTheSameBytesAndDifferentInputDoesNot) {
    NavBuildInput input;
    // A 30 m floor with six posts from x = -10 to x = 10, alternating between z = -3 and z = 3.
    input.AddBox(Matrix4(1.0f), {0, -0.1f, 0}, {30, 0.2f, 30}, NavSourceKind::Walkable);
    for (int i = 0; i < 6; ++i)
        input.AddBox(glm::translate(Matrix4(1.0f), Vector3(-10 + i * 4.0f, 1, (i % 2) ? 3 : -3)), Vector3(0),
                     {1.5f, 2, 1.5f});
    settings.tileSize = 32;  // several tiles
    auto a = NavMesh::BakeData(input, settings);
    auto b = NavMesh::BakeData(input, settings);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(a->tiles.size(), 1u);
    EXPECT_EQ(a->Fingerprint(), b->Fingerprint());
    // A copy has the same fingerprint, so the value depends on the content and not on which object
    // holds it.
    EXPECT_EQ(input.Fingerprint(), NavBuildInput(input).Fingerprint());

    // Working on a copy keeps the first input intact for the comparisons. One added box has to
    // change the fingerprint of both the input and the baked data.
    NavBuildInput moved = input;
    moved.AddBox(glm::translate(Matrix4(1.0f), Vector3(8, 1, 8)), Vector3(0), {1, 2, 1});
    auto c = NavMesh::BakeData(moved, settings);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(a->Fingerprint(), c->Fingerprint());
    EXPECT_NE(input.Fingerprint(), moved.Fingerprint());
}

TEST_F(NavBake, TiledMeshConnectsAcrossTileBorders) {
    Floor();
    settings.tileSize = 16;  // 3.2 m tiles: a 20 m floor spans several
    Bake();
    // 20 m / 3.2 m is 6.25, so about seven tiles are needed along each side, far more than the
    // nine asked for.
    EXPECT_GT(nav().navMesh()->data().tiles.size(), 9u);
    NavPath path;
    ASSERT_EQ(nav().FindPath({-9, 0, -9}, {9, 0, 9}, path), NavPathStatus::Complete);
    // The straight diagonal is 18 * 1.414, about 25.5 m. A missing link between tiles would show
    // up as a detour or a partial path.
    EXPECT_NEAR(path.Length(), std::sqrt(2.0f) * 18, 0.2f);
}

TEST_F(NavBake, SceneBakesAreCachedAcrossSceneLoads) {
    // The builder makes new objects on every load, so a cache hit has to come from equal content,
    // not from the same objects.
    engine->scenes.Register(2, "Arena", [](Engine&) {
        SceneObject& o = CreateObject("Floor");
        o.transform().SetPosition({0, -0.1f, 0});
        auto& b = o.AddComponent<NavBoxSource>();
        b.size = {20, 0.2f, 20};
        b.kind = NavSourceKind::Walkable;
        CreateObject("Nav").AddComponent<NavSurface>();
    });
    engine->scenes.Load(2);
    ASSERT_NE(nav().navMesh(), nullptr);
    // The address is kept because equal data baked afresh would live elsewhere; only reuse gives
    // the same pointer.
    const NavMeshData* first = &nav().navMesh()->data();
    EXPECT_EQ(nav().cache().size(), 1u);

    engine->scenes.Load(2);
    ASSERT_NE(nav().navMesh(), nullptr);
    EXPECT_EQ(&nav().navMesh()->data(), first) << "loaded from the cache";
    EXPECT_EQ(nav().cache().size(), 1u);

    settings.agentRadius = 0.3f;  // other settings: a bake of its own
    Bake();
    EXPECT_NE(&nav().navMesh()->data(), first);
    // The new bake is added beside the first one and does not replace it.
    EXPECT_EQ(nav().cache().size(), 2u);
}

TEST_F(NavBake, FailedSceneBakeKeepsTheCurrentMeshAndSaysWhy) {
    Floor();
    Bake();
    auto before = nav().navMesh();
    NavBuildSettings bad = settings;
    bad.cellHeight = 0;
    // The capture has to exist before the failing bake, or the message would be missed.
    LogCapture log;
    std::string error;
    EXPECT_FALSE(nav().BakeScene(bad, nullptr, &error));
    // The mesh is compared by identity, so even an equal rebuilt mesh would fail the test.
    EXPECT_EQ(nav().navMesh(), before);
    EXPECT_TRUE(log.Contains("cellHeight"));
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1u);
}

TEST_F(NavBake, ExtraTrianglesJoinTheSceneSources) {
    Floor();
    NavBuildInput extra;
    // A walkable deck 30 m away, handed in as raw triangles.
    std::vector<Vector3> deck;
    // The shift puts the deck at x 35..45, well clear of the floor's end at x = 10. The hit at 40
    // can therefore only come from the extra input, and the one at the origin only from the scene.
    for (const Vector3& v : kQuad) deck.push_back(v + Vector3(40, 0, 0));
    ASSERT_TRUE(extra.AddTriangles(deck, kQuadUp));
    ASSERT_TRUE(nav().BakeScene(settings, &extra));
    NavHit hit;
    EXPECT_TRUE(nav().NearestPoint({40, 0, 0}, hit, 0.1f));
    EXPECT_TRUE(nav().NearestPoint({0, 0, 0}, hit, 0.1f));
}

}  // namespace
}  // namespace svtest
