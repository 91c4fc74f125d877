/*
 * Checks that ObjectPool hands returned instances out again instead of building new ones, and that
 * its counts stay right when objects die outside its control. The tests spawn from small prefabs,
 * return instances and compare addresses, counts and hook calls. Instances are grouped by the
 * prefab's name, and returning one deactivates it without destroying it. PoolBoundary is tested as
 * a caller of the pool that returns objects by position. Destroyed objects need a frame to
 * disappear, so tests step one before they look again.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/kits/ObjectPool.hpp"
#include "platform/kits/PoolBoundary.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "support/TestWorld.hpp"

using namespace sv;

namespace {

// Counts its hooks, like a decal that restarts its lifetime whenever it is shown.
struct Lifetime : Component {
    // Kept on the instance itself, so the numbers add up across returns and show whether an object
    // was rebuilt or just switched on again.
    int creates = 0, enables = 0, disables = 0;
    void OnCreate() override { ++creates; }
    void OnEnabled() override { ++enables; }
    void OnDisabled() override { ++disables; }
};

// Builds a fresh Prefab on each call, so two calls with the same name share a pool but not a
// prefab object. The Mesh child is there for testing returns through a part of the instance.
Prefab Decal(const std::string& name = "BulletHole") {
    return Prefab{name, Vector3(0), math::kIdentity, Vector3(1), [](SceneObject& root) {
                      root.AddComponent<Lifetime>();
                      Engine::Current().world.Create("Mesh", &root.transform());
                  }};
}

class Pool : public svtest::TestWorld {
  protected:
    ObjectPool& pool() { return ObjectPool::Current(); }
};

TEST_F(Pool, ReusesAReturnedInstance) {
    const Prefab decal = Decal();
    SceneObject& first = pool().Spawn(decal, Vector3(1, 2, 3), math::Euler(0, 90, 0));
    EXPECT_EQ(first.name(), "BulletHole(Clone)");
    EXPECT_EQ(first.transform().position(), Vector3(1, 2, 3));
    // Still valid after the return below, because the object is only deactivated.
    auto* life = first.Get<Lifetime>();
    ASSERT_TRUE(life);
    // The count is looked up by the prefab's name, without the "(Clone)" added to the instance's
    // name.
    EXPECT_EQ(pool().InUseCount("BulletHole"), 1);

    EXPECT_TRUE(pool().Return(first));
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(life->disables, 1);
    EXPECT_EQ(pool().AvailableCount("BulletHole"), 1);
    EXPECT_EQ(pool().InUseCount("BulletHole"), 0);
    // Taken after the return. The same number after the next spawn shows that neither the root nor
    // its Mesh child was built a second time.
    const size_t objects = world().ObjectCount();

    SceneObject& again = pool().Spawn(decal, Vector3(-4, 0, 0), math::kIdentity);
    EXPECT_EQ(&again, &first) << "the returned instance, not a new one";
    EXPECT_EQ(world().ObjectCount(), objects);
    EXPECT_TRUE(again.activeSelf());
    EXPECT_EQ(again.transform().position(), Vector3(-4, 0, 0));
    // The first spawn was turned by 90 degrees, so this shows that the old pose is fully
    // overwritten and does not leak into the next use.
    EXPECT_NEAR(math::Angle(again.transform().rotation(), math::kIdentity), 0, 1e-3);
    EXPECT_EQ(life->creates, 1);
    EXPECT_EQ(life->enables, 2) << "shown again: its enable hook restarts it";

    SceneObject& second = pool().Spawn(decal, Vector3(0), math::kIdentity);
    EXPECT_NE(&second, &first) << "the pool is empty: a new instance";
    EXPECT_EQ(pool().InUseCount("BulletHole"), 2);
}

TEST_F(Pool, ReturningTwiceOrReturningAStrangerChangesNothing) {
    LogCapture log(LogLevel::Warning);
    const Prefab decal = Decal();
    SceneObject& obj = pool().Spawn(decal, Vector3(0), math::kIdentity);
    EXPECT_TRUE(pool().Return(obj));
    EXPECT_FALSE(pool().Return(obj));
    EXPECT_EQ(pool().AvailableCount("BulletHole"), 1) << "no double entry: it would be handed out twice";
    // One instance is available: the first spawn takes it and the second has to build another.
    // With a double entry both would be the same object.
    SceneObject& a = pool().Spawn(decal, Vector3(0), math::kIdentity);
    SceneObject& b = pool().Spawn(decal, Vector3(0), math::kIdentity);
    EXPECT_NE(&a, &b);

    SceneObject& player = world().Create("Player");
    EXPECT_FALSE(pool().Return(player));
    EXPECT_FALSE(pool().Return(player));
    EXPECT_TRUE(player.activeSelf()) << "a boundary must never swallow the player";
    // The stranger is refused both times, but the warning is written once, so an object that keeps
    // touching a boundary does not flood the log.
    EXPECT_EQ(log.Count("\"Player\" did not come from a pool"), 1u);
}

TEST_F(Pool, ReturningAChildReturnsItsInstance) {
    const Prefab decal = Decal();
    SceneObject& obj = pool().Spawn(decal, Vector3(0), math::kIdentity);
    SceneObject& mesh = obj.transform().GetChild(0)->object();
    EXPECT_TRUE(pool().IsPooled(mesh));
    // The pool finds the instance that the part belongs to, so a caller may pass whatever object
    // it happened to touch.
    EXPECT_TRUE(pool().Return(mesh));
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_TRUE(mesh.activeSelf()) << "the instance is hidden, not its parts";
}

TEST_F(Pool, InstanceDestroyedElsewhereIsForgotten) {
    const Prefab decal = Decal();
    SceneObject& a = pool().Spawn(decal, Vector3(0), math::kIdentity);
    pool().Return(a);
    // The instance is idle in the pool when it dies. The next spawn must pass over the dead entry
    // and build a new one.
    Destroy(a);
    Frames(1);
    SceneObject& b = pool().Spawn(decal, Vector3(0), math::kIdentity);
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(pool().InUseCount("BulletHole"), 1);

    // A spawned child of an object that dies goes with it.
    SceneObject& wall = world().Create("Wall");
    // Together with `b` this makes two in use. The wall takes its child along without a Return
    // call, and the count must still fall back to 1.
    pool().Spawn(decal, Vector3(0), math::kIdentity, &wall.transform());
    Destroy(wall);
    Frames(1);
    EXPECT_EQ(pool().InUseCount("BulletHole"), 1);
}

TEST_F(Pool, PoolsAreKeptApartByTemplateName) {
    SceneObject& hole = pool().Spawn(Decal("BulletHole"), Vector3(0), math::kIdentity);
    SceneObject& blood = pool().Spawn(Decal("Blood"), Vector3(0), math::kIdentity);
    pool().Return(hole);
    pool().Return(blood);
    // Uses newly built prefabs on purpose: the name alone has to lead back to the same instances.
    EXPECT_EQ(&pool().Spawn(Decal("Blood"), Vector3(0), math::kIdentity), &blood);
    EXPECT_EQ(&pool().Spawn(Decal("BulletHole"), Vector3(0), math::kIdentity), &hole);
}

TEST_F(Pool, PrewarmedInstancesWakeOnFirstSpawn) {
    const Prefab decal = Decal();
    // Prewarming must not run the enable and disable hooks. The checks below find one enable and
    // no disable after the first real spawn, so an effect does not start early.
    pool().Prewarm(decal, 3);
    EXPECT_EQ(pool().AvailableCount("BulletHole"), 3);
    SceneObject& obj = pool().Spawn(decal, Vector3(5, 0, 0), math::kIdentity);
    auto* life = obj.Get<Lifetime>();
    EXPECT_EQ(life->creates, 1);
    EXPECT_EQ(life->enables, 1);
    EXPECT_EQ(life->disables, 0);
    EXPECT_EQ(pool().AvailableCount("BulletHole"), 2);
    // Drops the two idle instances; the frame that follows lets their destruction finish.
    pool().Clear();
    Frames(1);
    EXPECT_EQ(pool().AvailableCount("BulletHole"), 0);
    EXPECT_TRUE(obj.activeSelf()) << "clearing leaves instances in use alone";
}

TEST_F(Pool, PooledEffectReplaysEachTimeItIsSpawned) {
    const Prefab blood{"BloodFx", Vector3(0), math::kIdentity, Vector3(1), [](SceneObject& root) {
                           auto& ps = root.AddComponent<ParticleSystem>();
                           ps.duration = 0.2f;
                           ps.burstCount = 4;
                           ps.startLifetime = 0.1f;
                       }};
    SceneObject& fx = pool().Spawn(blood, Vector3(0), math::kIdentity);
    auto* ps = fx.Get<ParticleSystem>();
    // Half a second, longer than the 0.2 s duration plus the 0.1 s particle lifetime, so the
    // effect has run out.
    Frames(30);
    EXPECT_FALSE(ps->isPlaying());
    pool().Return(fx);
    // The result can be ignored because the pool gives back the same instance, so `ps` still
    // points at its particle system. After one frame the whole burst of 4 is alive, as 1/60 s is
    // well below the lifetime.
    pool().Spawn(blood, Vector3(0), math::kIdentity);
    EXPECT_TRUE(ps->isPlaying());
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(Pool, BoundaryReturnsPooledObjectsThatEnterIt) {
    SceneObject& edge = world().Create("KillZone");
    edge.transform().SetPosition(Vector3(0, -50, 0));
    auto& boundary = edge.AddComponent<PoolBoundary>();
    // Full size around the object: 20 high at y -50 covers -60 to -40, and 1000 wide covers -500
    // to 500. That is why y -41 is inside below and -39 is not.
    boundary.size = Vector3(1000, 20, 1000);

    const Prefab bolt = Decal("Bolt");
    SceneObject& flying = pool().Spawn(bolt, Vector3(0, 10, 0), math::kIdentity);
    SceneObject& falling = pool().Spawn(bolt, Vector3(3, 10, 0), math::kIdentity);
    SceneObject& crate = world().Create("Crate");
    Frames(1);
    EXPECT_EQ(boundary.returnedCount(), 0);
    falling.transform().SetPosition(Vector3(3, -45, 0));
    // The crate enters the zone as well but is not pooled, so it stays active and is not counted.
    crate.transform().SetPosition(Vector3(0, -45, 0));
    Frames(1);
    EXPECT_FALSE(falling.activeSelf());
    EXPECT_TRUE(flying.activeSelf());
    EXPECT_TRUE(crate.activeSelf());
    EXPECT_EQ(boundary.returnedCount(), 1);
    EXPECT_EQ(pool().AvailableCount("Bolt"), 1);
    EXPECT_TRUE(boundary.Contains(Vector3(499, -41, -499)));
    EXPECT_FALSE(boundary.Contains(Vector3(0, -39, 0)));
}

TEST_F(Pool, SceneLoadForgetsInstancesAndKeepsWorking) {
    engine->scenes.Register(0, "a", [](Engine&) {});
    engine->scenes.Register(1, "b", [](Engine&) {});
    engine->scenes.Load(0);
    const Prefab decal = Decal();
    SceneObject& obj = pool().Spawn(decal, Vector3(0), math::kIdentity);
    pool().Return(obj);
    // Loading a scene destroys the objects of the old one, the idle instance included, so `obj`
    // must not be used from here on. The pool has to drop the entry and build anew from the same
    // prefab.
    engine->scenes.Load(1);
    Frames(1);
    EXPECT_EQ(pool().AvailableCount("BulletHole"), 0);
    SceneObject& fresh = pool().Spawn(decal, Vector3(0), math::kIdentity);
    EXPECT_TRUE(fresh.activeSelf());
    EXPECT_TRUE(pool().Return(fresh));
    EXPECT_EQ(pool().AvailableCount("BulletHole"), 1);
}

}  // namespace
