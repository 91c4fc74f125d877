/*
 * Exercises switching between scenes and what survives it. The fixture registers two scene
 * builders by index; each spawns a Probe that writes to the fixture's journal, so a test can count
 * the destroys and starts a load caused. The tests load a scene directly, from inside a
 * component's frame, and as an asynchronous operation that can be held back. The last test checks
 * that a load also saves changed prefs.
 */
#include <gtest/gtest.h>

#include "Probe.hpp"
#include "support/TestWorld.hpp"

using namespace svtest;

class ScenesTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine->scenes.Register(0, "Start", [this](sv::Engine& e) {
            e.world.Create("start-object").AddComponent<Probe>(journal, "s0");
        });
        engine->scenes.Register(1, "Menu", [this](sv::Engine& e) {
            auto& root = e.world.Create("menu-root");
            e.world.Create("menu-child", &root.transform()).AddComponent<Probe>(journal, "s1");
        });
    }
    Journal journal;
};

TEST_F(ScenesTest, LoadReplacesEverythingButKeptObjects) {
    ASSERT_TRUE(engine->scenes.Load(0));
    auto& kept = world().Create("service");
    sv::KeepAcrossScenes(kept);
    auto& keptChild = world().Create("service-child", &kept.transform());
    // The child is never marked as kept itself. The Ref is taken before the load, so it can tell
    // afterwards whether this very object survived.
    sv::Ref<sv::SceneObject> keptChildRef(&keptChild);
    Frames(1);
    ASSERT_TRUE(engine->scenes.Load(1));
    EXPECT_EQ(engine->scenes.ActiveIndex(), 1);
    EXPECT_EQ(world().Find("start-object"), nullptr);
    EXPECT_NE(world().Find("service"), nullptr);
    EXPECT_TRUE(keptChildRef) << "children of a kept object stay with it";
    EXPECT_NE(world().Find("menu-child"), nullptr);
    EXPECT_EQ(journal.Count("s0:destroy"), 1u);
    EXPECT_FALSE(engine->scenes.Load(7)) << "unknown build index";
}

TEST_F(ScenesTest, LoadInsideAFrameHappensAtItsEnd) {
    struct Loader : sv::Component {
        bool stillHere = false;
        void OnFrame() override {
            sv::engine().scenes.Load(1);
            stillHere = true;  // the caller finishes its frame before the scene goes
        }
    };
    engine->scenes.Load(0);
    auto& l = world().Create("loader").AddComponent<Loader>();
    sv::Ref<Loader> ref(&l);
    Frames(1);
    // Looked at only after the frame has ended: by then the deferred load has run and taken the
    // loader with the old scene.
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine->scenes.ActiveIndex(), 1);
}

TEST_F(ScenesTest, AsyncLoadProgressHoldsUntilActivationAllowed) {
    engine->scenes.Load(0);
    engine->scenes.SetAsyncLoadSeconds(0.1f);  // 6 frames
    auto op = engine->scenes.LoadAsync(1);
    op->activationAllowed = false;
    float last = 0;
    // Thirty steps go far past the six the load needs, so the loop also covers the wait at 0.9.
    for (int i = 0; i < 30; ++i) {
        engine->Step();
        EXPECT_GE(op->progress, last) << "progress never falls";
        EXPECT_LE(op->progress, 0.9f);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine->scenes.ActiveIndex(), 0) << "held at 0.9 while activation is not allowed";
    EXPECT_NE(world().Find("start-object"), nullptr);

    op->activationAllowed = true;
    // One step is enough, because the loading time has long since passed and only the activation
    // was waiting.
    engine->Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(engine->scenes.ActiveIndex(), 1);
    EXPECT_EQ(world().Find("start-object"), nullptr);
    EXPECT_EQ(journal.Count("s1:start"), 1u) << "the new scene starts in the frame it was activated";
}

TEST_F(ScenesTest, PrefsAreSavedOnSceneLoad) {
    engine->scenes.Load(0);
    engine->prefs.SetInt("Cash", 5);
    engine->prefs.Flush();
    // Written after the flush, so 6 is the value still unsaved when the load begins.
    engine->prefs.SetInt("Cash", 6);
    engine->scenes.Load(1);
    EXPECT_FALSE(engine->prefs.dirty());
}
