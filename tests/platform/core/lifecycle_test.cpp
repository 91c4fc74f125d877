/*
 * Pins down when the engine calls component hooks and when objects really go away. Most tests add
 * a Probe, step whole frames and compare the journal or the frame counters; the others define
 * small components that act from inside a hook. Two rules run through them: OnStart waits for a
 * frame, while OnCreate and OnEnabled run as soon as an active object gets a component outside a
 * batch, and destruction waits for the end of the frame. The later tests cover fixed steps, app
 * pause, lookups and calls by name.
 */
#include <gtest/gtest.h>

#include "Probe.hpp"
#include "support/TestWorld.hpp"

using namespace svtest;
using Lines = std::vector<std::string>;

class Lifecycle : public TestWorld {
protected:
    Journal j;  // outlives the engine, which calls destroy hooks at teardown
};

TEST_F(Lifecycle, OrderFromCreationToDestruction) {
    auto& obj = world().Create("a");
    auto& p = obj.AddComponent<Probe>(j, "a");
    // Set after create and enable have run, which is early enough, as frame hooks come with the
    // next frame.
    p.logFrames = true;
    EXPECT_EQ(j.lines, (Lines{"a:create", "a:enable"}));
    Frames(2);
    EXPECT_EQ(j.lines, (Lines{"a:create", "a:enable", "a:start", "a:frame", "a:late", "a:frame", "a:late"}));
    j.lines.clear();
    world().Destroy(obj);
    EXPECT_TRUE(j.lines.empty()) << "destroy is deferred to the end of the frame";
    Frames(1);
    // The doomed object still takes part in the frame that ends it: its frame hooks run first,
    // then disable, then destroy.
    EXPECT_EQ(j.lines, (Lines{"a:frame", "a:late", "a:disable", "a:destroy"}));
}

TEST_F(Lifecycle, BatchWakesWholeTreeBeforeAnyStart) {
    // Every component of a spawned tree exists before the first OnCreate runs.
    struct Finder : sv::Component {
        bool sawSibling = false;
        void OnCreate() override { sawSibling = Get<Quiet>() != nullptr; }
    };
    sv::Prefab prefab{"thing", {}, {1, 0, 0, 0}, {1, 1, 1}, [](sv::SceneObject& root) {
                          // The order is what gives the test its force: Finder is added before
                          // Quiet, so a Finder woken at once would look for a sibling that does
                          // not exist yet.
                          root.AddComponent<Finder>();
                          root.AddComponent<Quiet>();
                      }};
    auto& obj = world().Spawn(prefab, sv::Vector3(1, 2, 3), sv::math::kIdentity);
    EXPECT_EQ(obj.name(), "thing(Clone)");
    EXPECT_TRUE(obj.Get<Finder>()->sawSibling);
    EXPECT_EQ(obj.transform().position(), sv::Vector3(1, 2, 3));
}

TEST_F(Lifecycle, DeactivatedParentSilencesSubtreeAndReactivationStartsOnce) {
    auto& parent = world().Create("p");
    auto& child = world().Create("c", &parent.transform());
    auto& pc = child.AddComponent<Probe>(j, "c");
    Frames(1);
    ASSERT_EQ(pc.frames, 1);
    j.lines.clear();

    parent.SetActive(false);
    // Two separate flags: the child's own setting stays on while the parent hides it, so showing
    // the parent brings the child back without touching it.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(j.lines, (Lines{"c:disable"}));
    Frames(3);
    EXPECT_EQ(pc.frames, 1) << "no frame hook under an inactive parent";

    parent.SetActive(true);
    Frames(1);
    // The start line was cleared from the journal along with the first frame, so a second OnStart
    // would show up here.
    EXPECT_EQ(j.lines, (Lines{"c:disable", "c:enable"}));
    EXPECT_EQ(j.Count("c:start"), 0u) << "OnStart runs only once";
    EXPECT_EQ(pc.frames, 2);
}

TEST_F(Lifecycle, ComponentOnHiddenObjectWakesOnFirstShow) {
    auto& obj = world().Create("hidden");
    // Hiding comes before AddComponent, so even OnCreate is held back until the object is first
    // shown.
    obj.SetActive(false);
    obj.AddComponent<Probe>(j, "h");
    EXPECT_TRUE(j.lines.empty());
    obj.SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"h:create", "h:enable"}));
    obj.SetActive(false);
    obj.SetActive(true);
    EXPECT_EQ(j.Count("h:create"), 1u);
    EXPECT_EQ(j.Count("h:enable"), 2u) << "every show fires the enable hook";
    EXPECT_EQ(j.Count("h:disable"), 1u);
}

TEST_F(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
    auto& obj = world().Create("a");
    auto& p = obj.AddComponent<Probe>(j, "a");
    // Create and enable have already run inside AddComponent; disabling now, before a frame has
    // passed, holds back OnStart and the frame hook.
    p.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(j.Count("a:start"), 0u);
    EXPECT_EQ(p.frames, 0);
    p.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(j.Count("a:start"), 1u);
    EXPECT_EQ(p.frames, 1);
}

TEST_F(Lifecycle, ComponentCreatedInStartIsStartedAfterItsCreatorSetItUp) {
    struct Child : sv::Component {
        int value = 0;
        int seenAtStart = -1;
        void OnStart() override { seenAtStart = value; }
    };
    struct Maker : sv::Component {
        sv::Ref<Child> made;
        void OnStart() override {
            auto& c = object().AddComponent<Child>();
            // The value is set after AddComponent has returned. Child sees 42 in OnStart only if
            // its start is put off until Maker's own OnStart is done; started at once, it would
            // see 0.
            c.value = 42;
            made = &c;
        }
    };
    auto& m = world().Create("m").AddComponent<Maker>();
    Frames(1);
    ASSERT_TRUE(m.made);
    EXPECT_EQ(m.made->seenAtStart, 42);
}

TEST_F(Lifecycle, DeferredDestroyEmptiesRefsAndCallsHooksOnce) {
    auto& parent = world().Create("p");
    auto& child = world().Create("c", &parent.transform());
    child.AddComponent<Probe>(j, "c");
    // These references do not keep their targets alive. They turn empty when the target is
    // destroyed, which is how the test sees it happen.
    sv::Ref<sv::SceneObject> refParent(&parent), refChild(&child);
    sv::Ref<Probe> refProbe(child.Get<Probe>());
    // The parent is destroyed twice and the child once by itself and once through its parent, yet
    // each hook must run a single time.
    world().Destroy(parent);
    world().Destroy(parent);
    world().Destroy(child);
    EXPECT_TRUE(refChild) << "still alive until the frame ends";
    Frames(1);
    EXPECT_FALSE(refParent);
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refProbe);
    EXPECT_EQ(j.Count("c:destroy"), 1u);
    EXPECT_EQ(j.Count("c:disable"), 1u);
    EXPECT_EQ(world().ObjectCount(), 0u);
}

TEST_F(Lifecycle, DestroyAfterDelayUsesScaledTime) {
    auto& obj = world().Create("timed");
    sv::Ref<sv::SceneObject> ref(&obj);
    world().Destroy(obj, 0.5f);
    // 29 frames make 29/60 = 0.483 s, just short of the 0.5 s delay. After the paused stretch two
    // more frames bring it to 31/60 = 0.517 s.
    Frames(29);
    EXPECT_TRUE(ref);
    engine->clock.SetTimeScale(0);
    Frames(100);
    EXPECT_TRUE(ref) << "paused time holds the delayed destroy";
    engine->clock.SetTimeScale(1);
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroySingleComponentKeepsObject) {
    auto& obj = world().Create("a");
    auto& p = obj.AddComponent<Probe>(j, "a");
    obj.AddComponent<Quiet>();
    // Destroying a component is deferred in the same way as destroying an object, hence the frame
    // before the checks.
    world().Destroy(p);
    Frames(1);
    EXPECT_EQ(obj.Get<Probe>(), nullptr);
    EXPECT_NE(obj.Get<Quiet>(), nullptr);
    EXPECT_EQ(j.Count("a:destroy"), 1u);
}

TEST_F(Lifecycle, ObjectsMadeAndDestroyedDuringFrameHooksAreSafe) {
    struct Churn : sv::Component {
        void OnFrame() override {
            // Every frame creates a successor and destroys its maker, so the engine's lists change
            // while the hooks are being run. One in and one out leaves a single object after 50
            // frames.
            auto& o = sv::CreateObject("spawned");
            o.AddComponent<Churn>();
            sv::Destroy(object());
        }
    };
    world().Create("seed").AddComponent<Churn>();
    Frames(50);
    EXPECT_EQ(world().ObjectCount(), 1u);
}

TEST_F(Lifecycle, HookDetectionSkipsComponentsWithoutFrameHooks) {
    auto& obj = world().Create("a");
    obj.AddComponent<Quiet>();
    auto& p = obj.AddComponent<Probe>(j, "a");
    Frames(3);
    EXPECT_EQ(p.frames, 3);
}

TEST_F(Lifecycle, PhysicsStepRunsEveryFiftiethOfASecond) {
    auto& p = world().Create("a").AddComponent<Probe>(j, "a");
    // 61/60 = 1.017 s holds 50 steps of 0.02 s with 0.017 s left over. A 61st frame keeps the
    // count off the exact boundary of 1 s, where rounding could decide it.
    Frames(61);  // 61/60 s: 50 whole fixed steps
    EXPECT_EQ(p.physicsSteps, 50);
    engine->clock.SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(p.physicsSteps, 50) << "no fixed steps while paused";
    // 61 frames before the pause and 60 during it.
    EXPECT_EQ(p.frames, 121) << "frame hooks keep running at time scale 0";
}

TEST_F(Lifecycle, AppPauseReachesComponentsAndSavesPrefs) {
    world().Create("a").AddComponent<Probe>(j, "a");
    // Leaves an unsaved change, so that dirty() turning false shows that pausing the app wrote the
    // preferences.
    engine->prefs.SetInt("k", 3);
    engine->SetAppPaused(true);
    EXPECT_EQ(j.Count("a:pause"), 1u);
    EXPECT_FALSE(engine->prefs.dirty());
    engine->SetAppPaused(false);
    EXPECT_EQ(j.Count("a:resume"), 1u);
}

TEST_F(Lifecycle, LookupsByTagTypeAndInterface) {
    // A plain interface that does not derive from Component, so finding it means the lookup
    // matches on what a component implements and not just on its own class.
    struct IHurt {
        virtual ~IHurt() = default;
        virtual int Hp() const = 0;
    };
    struct Body : sv::Component, IHurt {
        int Hp() const override { return 7; }
    };
    auto& a = world().Create("a");
    a.SetTag("Enemy");
    auto& b = world().Create("b", &a.transform());
    b.AddComponent<Body>();
    auto& hidden = world().Create("c");
    hidden.SetTag("Enemy");
    hidden.AddComponent<Body>();
    hidden.SetActive(false);

    // The hidden object carries the same tag and is passed over here; FindAll needs its argument
    // set to true to count it.
    EXPECT_EQ(world().FindWithTag("Enemy"), &a);
    EXPECT_EQ(world().FindAllWithTag("Enemy").size(), 1u);
    EXPECT_EQ(world().FindAll<Body>().size(), 1u);
    EXPECT_EQ(world().FindAll<Body>(true).size(), 2u);
    IHurt* h = a.GetInChildren<IHurt>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Hp(), 7);
    // A reference made from the interface pointer must also go empty when the object behind it is
    // destroyed, as the end of the test checks.
    sv::Ref<IHurt> ref(h);
    EXPECT_EQ(ref->Hp(), 7);
    // The search upwards begins with the object itself, so it finds the component on b.
    EXPECT_EQ(b.GetInParent<Body>(), b.Get<Body>());
    world().Destroy(b);
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, NamedOperationsDispatchByName) {
    struct Ops : sv::Component {
        int hits = 0;
        float last = 0;
        void Hit() { ++hits; }
        void Set(float v) { last = v; }
        void OnCreate() override {
            // A method can be called by name once it has been exposed. Doing that in OnCreate
            // makes the names usable as soon as AddComponent returns.
            Expose("Hit", &Ops::Hit);
            Expose("Set", &Ops::Set);
        }
    };
    auto& obj = world().Create("o");
    auto& ops = obj.AddComponent<Ops>();
    EXPECT_TRUE(obj.CallNamed("Hit"));
    EXPECT_TRUE(obj.CallNamed("Set", 2.5f));
    // An unknown name is reported through the return value and runs nothing.
    EXPECT_FALSE(obj.CallNamed("Missing"));
    EXPECT_EQ(ops.hits, 1);
    EXPECT_FLOAT_EQ(ops.last, 2.5f);
}
