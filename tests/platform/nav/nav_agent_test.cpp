// Agents in the crowd: arriving, path state, placement on and off the mesh, avoidance,
// root-motion sync and the component lifecycle.
#include <cmath>

#include "NavFixture.hpp"

using namespace sv;

namespace svtest {
namespace {

// The floor is laid in SetUp but nothing is baked, so each test decides what joins the floor
// before Bake and whether its agents are created before or after the mesh exists.
class NavAgents : public NavFixture {
  protected:
    void SetUp() override {
        NavFixture::SetUp();
        Floor();
    }
    // Distance in the ground plane only, so a small height difference between the mesh surface and
    // the goal does not count against an agent.
    static float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

// The straight line is 10 m, but the wall leaves only the gap past x = 6. Going by way of (6, 2)
// costs about 13.4 m out and 12.6 m back, some 26 m, hence the bound of 20 further down.
TEST_F(NavAgents, ReachesItsDestinationAndStopsWithinTheStoppingDistance) {
    Wall();
    Bake();
    NavAgent& agent = Agent("Walker", {-6, 0, -4});
    agent.stoppingDistance = 0.5f;
    ASSERT_TRUE(agent.isOnNavMesh());
    const Vector3 goal(-6, 0, 6);
    ASSERT_TRUE(agent.HeadFor(goal));
    // HeadFor only accepts the request. Planning happens in a following frame, so until Frames(1)
    // the path is pending and has no known length.
    EXPECT_TRUE(agent.pathPending());
    EXPECT_TRUE(std::isinf(agent.remainingDistance())) << "unknown until planned";

    Frames(1);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
    EXPECT_GT(agent.remainingDistance(), 20.0f) << "around the wall, not straight";
    EXPECT_GT(glm::length(agent.desiredVelocity()), 0.5f);

    ASSERT_TRUE(StepUntil([&] { return agent.remainingDistance() <= agent.stoppingDistance; }, 60 * 20));
    // Another second after arrival would show an agent that drifts, circles or creeps on toward
    // the goal.
    Frames(60);  // it stays put
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
    EXPECT_LE(Flat(agent.transform().position(), goal), agent.stoppingDistance + 0.1f);
    // With a stopping distance of 0.5 the two bounds demand a resting place between 0.2 m and 0.6
    // m from the goal.
    EXPECT_GE(Flat(agent.transform().position(), goal), agent.stoppingDistance - 0.3f)
        << "braked, no overshoot";
    EXPECT_NEAR(agent.destination().z, goal.z, 0.05f);
}

TEST_F(NavAgents, ArrivesExactlyWithNoStoppingDistance) {
    Bake();
    NavAgent& agent = Agent("Walker", {0, 0, -5});
    ASSERT_TRUE(agent.HeadFor({3, 0, 4}));
    // The comparison with zero is exact on purpose: an arrived agent has to report 0, not a small
    // remainder, and other tests here wait on the same condition.
    ASSERT_TRUE(StepUntil([&] { return agent.remainingDistance() == 0.0f; }, 60 * 10));
    EXPECT_LT(Flat(agent.transform().position(), {3, 0, 4}), 0.06f);
    // Asking again for the same point keeps the finished path.
    EXPECT_TRUE(agent.HeadFor({3, 0, 4}));
    // No frame has run since the repeated request, so a newly queued plan would still show as
    // pending here.
    EXPECT_FALSE(agent.pathPending());
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    // After a reset the distance is 0 and the destination falls back to the agent's own position.
    // A refused destination differs: it reports an infinite distance.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_EQ(agent.destination(), agent.nextPosition());
}

TEST_F(NavAgents, DestinationInsideAnObstacleIsPartialAndReachedAtItsEdge) {
    Box("Crate", {0, 1.5f, 5}, {4, 3, 4});
    Bake();
    NavAgent& agent = Agent("Walker", {0, 0, -6});
    agent.HeadFor({0, 0, 5});
    Frames(1);
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
    // The remaining distance is measured to the end of the partial path, not to the requested
    // point, so it reaches 0 although the crate's centre is never reached.
    ASSERT_TRUE(StepUntil([&] { return agent.remainingDistance() == 0.0f; }, 60 * 10));
    // The crate is 4 m deep around z = 5, so its near face is at z = 3, and the mesh ends one
    // agent radius before that.
    EXPECT_NEAR(agent.transform().position().z, 3.0f - settings.agentRadius, 0.3f);
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
}

TEST_F(NavAgents, DestinationFarFromAnyMeshIsRefused) {
    Bake();
    NavAgent& agent = Agent("Walker", {0, 0, 0});
    // The refusal comes straight from the call, and the Invalid status can be read without running
    // a frame.
    EXPECT_FALSE(agent.HeadFor({0, 0, 200}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Invalid);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_TRUE(std::isinf(agent.remainingDistance()));
    Frames(30);
    EXPECT_LT(glm::length(agent.transform().position()), 0.01f) << "stays put";
    // A refusal does not stick: the next reachable destination is accepted and planned as usual.
    EXPECT_TRUE(agent.HeadFor({4, 0, 0}));
    Frames(1);
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
}

TEST_F(NavAgents, AgentOffTheMeshSaysSoUntilWarpedOnto) {
    Bake();
    struct Case {
        const char* name;
        Vector3 at;
        bool onMesh;
    } cases[] = {
        {"beyond the floor", {30, 0, 0}, false},
        {"far above it", {0, 5, 0}, false},
        {"just off the eroded edge", {9.8f, 0, 0}, true},
        {"standing on it", {2, 0, 2}, true},
    };
    // Placement tolerates a small offset: the mesh ends near x = 9.5, so x = 9.8 is only 0.3 m out
    // and counts as on it, while 5 m of height does not. HeadFor succeeds exactly for the agents
    // that were placed.
    for (const Case& c : cases) {
        NavAgent& agent = Agent(c.name, c.at);
        EXPECT_EQ(agent.isOnNavMesh(), c.onMesh) << c.name;
        EXPECT_EQ(agent.HeadFor({0, 0, 0}), c.onMesh) << c.name;
    }
    NavAgent& lost = Agent("Lost", {30, 0, 0});
    Frames(5);
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_EQ(lost.transform().position(), Vector3(30, 0, 0)) << "an agent off the mesh moves nothing";
    // A warp to a point with no mesh nearby fails and leaves the agent off the mesh, so the later
    // warp starts from the same state.
    EXPECT_FALSE(lost.Warp({40, 0, 0}));
    EXPECT_FALSE(lost.isOnNavMesh());
    ASSERT_TRUE(lost.Warp({1, 0, 1}));
    EXPECT_TRUE(lost.isOnNavMesh());
    // Warp moves the object as well as the agent, and at once, since no frame runs before this
    // check.
    EXPECT_NEAR(Flat(lost.transform().position(), {1, 0, 1}), 0, 1e-3f);
}

TEST_F(NavAgents, AgentsWaitingForAMeshArePlacedWhenItArrives) {
    NavAgent& early = Agent("Early", {1, 0, 1});
    EXPECT_FALSE(early.isOnNavMesh());
    // Without a mesh there is nothing to plan on, so the request is refused rather than accepted
    // for later.
    EXPECT_FALSE(early.HeadFor({5, 0, 5}));
    Bake();
    EXPECT_TRUE(early.isOnNavMesh());
    // The count guards against the waiting agent being entered a second time when the mesh places
    // it.
    EXPECT_EQ(nav().agentCount(), 1u);
}

TEST_F(NavAgents, TwoAgentsCrossingDoNotOverlap) {
    Bake();
    // The slight z offsets make the paths nearly head-on: walking straight, both would pass x = 0
    // only about 0.1 m apart, so the clearance checked below can only come from avoidance.
    NavAgent& a = Agent("A", {-8, 0, 0.1f});
    NavAgent& b = Agent("B", {8, 0, -0.1f});
    a.HeadFor({8, 0, 0});
    b.HeadFor({-8, 0, 0});
    const float touching = a.radius + b.radius;
    float closest = 100;
    for (int i = 0; i < 60 * 12; ++i) {
        Frames(1);
        // The minimum is taken after every frame because the closest moment lies somewhere in the
        // middle. The final check allows 10 % of overlap between the two radii.
        closest = std::min(closest, Flat(a.transform().position(), b.transform().position()));
    }
    EXPECT_GE(closest, touching * 0.9f);
    EXPECT_LT(Flat(a.transform().position(), {8, 0, 0}), 0.3f);
    EXPECT_LT(Flat(b.transform().position(), {-8, 0, 0}), 0.3f);
}

TEST_F(NavAgents, FollowsAMovingDestinationWithoutStallingInPlanning) {
    Wall();
    Bake();
    NavAgent& chaser = Agent("Chaser", {-6, 0, -6});
    chaser.speed = 5;
    Vector3 target(-8, 0, 6);
    int pendingFrames = 0;
    bool caught = false;
    for (int i = 0; i < 60 * 15 && !caught; ++i) {
        target.x = -8 + 4 * std::sin(i * 0.02f);  // the target strolls along the far side
        // The destination changes on each frame. If every new request dropped the current path and
        // waited for a plan, the chaser would hardly move.
        chaser.HeadFor(target);
        Frames(1);
        if (chaser.pathPending()) ++pendingFrames;
        caught = Flat(chaser.transform().position(), target) < 1.0f;
    }
    EXPECT_TRUE(caught);
    // At most 30 of up to 900 frames may end with a plan outstanding, which separates occasional
    // replanning from constant waiting.
    EXPECT_LT(pendingFrames, 30);
    EXPECT_EQ(chaser.pathStatus(), NavPathStatus::Complete);
}

TEST_F(NavAgents, RootMotionAgentProposesVelocityAndFollowsTheObject) {
    Bake();
    NavAgent& agent = Agent("Soldier", {0, 0, -5});
    // With updatePosition off, nextPosition() and the object's transform are separate: the
    // simulation advances the first and leaves the second to the owner.
    agent.updatePosition = false;
    agent.updateRotation = false;
    agent.HeadFor({0, 0, 5});
    const Quaternion facing = agent.transform().rotation();
    const Vector3 start = agent.transform().position();
    Frames(30);
    // The object stays; the simulation runs ahead and wants to head +z.
    EXPECT_EQ(agent.transform().position(), start);
    EXPECT_GT(agent.nextPosition().z, -4.9f);
    EXPECT_GT(agent.desiredVelocity().z, 1.0f);
    // The owner moves the body by its own means (here a bit slower than asked) and syncs the
    // agent each frame.
    bool arrived = false;
    for (int i = 0; i < 60 * 12 && !arrived; ++i) {
        Transform& t = agent.transform();
        t.SetPosition(t.position() + agent.desiredVelocity() * 0.8f * (1.0f / 60));
        // This pulls the simulated agent back to the body. Without it the gap would keep growing,
        // as in the 30 frames above, because the body covers only 80 % of the desired speed.
        agent.SetNextPosition(t.position());
        Frames(1);
        EXPECT_LT(Flat(agent.nextPosition(), t.position()), 0.1f) << "frame " << i;
        arrived = agent.remainingDistance() == 0.0f;
    }
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(agent.transform().position().z, 5.0f, 0.1f);
    EXPECT_EQ(agent.transform().rotation(), facing);
}

TEST_F(NavAgents, SlidingAlongTheMeshStopsAtItsEdge) {
    Bake();
    NavAgent& agent = Agent("Soldier", {8, 0, 0});
    agent.updatePosition = false;
    agent.SetNextPosition({15, 0, 0});  // past the edge: held on the mesh
    // The floor ends at x = 10 and the mesh one agent radius earlier, so the request for 15 is
    // held near 9.5.
    EXPECT_NEAR(agent.nextPosition().x, 9.5f, 0.25f);
    // The offset applies to the held position: 9.5 - 2 = 7.5. Had the requested 15 been
    // remembered, the result would be 13 and still past the edge.
    agent.Move({-2, 0, 0});
    EXPECT_NEAR(agent.nextPosition().x, 7.5f, 0.25f);
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavAgents, TurnsTowardItsWayOnlyWhenAskedTo) {
    Bake();
    NavAgent& turner = Agent("Turner", {-5, 0, 0});
    NavAgent& fixed = Agent("Fixed", {-5, 0, 5});
    fixed.updateRotation = false;
    turner.HeadFor({5, 0, 0});
    fixed.HeadFor({5, 0, 5});
    Frames(120);
    // An unrotated object faces +z, so walking along +x takes a quarter turn. A forward.x above
    // 0.95 means within about 18 degrees of the new heading.
    EXPECT_GT(turner.transform().forward().x, 0.95f);
    EXPECT_NEAR(fixed.transform().forward().z, 1.0f, 1e-4f);
    EXPECT_GT(fixed.transform().position().x, -2.0f) << "still moved";
}

TEST_F(NavAgents, ObjectMovedByHandTakesTheAgentAlong) {
    Bake();
    NavAgent& agent = Agent("Walker", {0, 0, 0});
    // The transform is written directly, without Warp or SetNextPosition, so the agent has to
    // notice the change by itself in the next frame.
    agent.transform().SetPosition({0.2f, 0, 0.1f});  // a nudge
    Frames(1);
    EXPECT_NEAR(agent.nextPosition().x, 0.2f, 1e-3f);
    agent.transform().SetPosition({6, 0, 6});  // a teleport
    Frames(1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(Flat(agent.nextPosition(), {6, 0, 6}), 0, 1e-3f);
    agent.transform().SetPosition({50, 0, 0});  // into the void
    Frames(1);
    // The object was put 40 m past the floor's edge. The agent leaves the mesh instead of clinging
    // to the nearest point on it.
    EXPECT_FALSE(agent.isOnNavMesh());
}

TEST_F(NavAgents, PausedTimeHoldsAgentsAndStoppedAgentsKeepTheirPath) {
    Bake();
    NavAgent& agent = Agent("Walker", {0, 0, -5});
    agent.HeadFor({0, 0, 5});
    Frames(10);
    // Frames still run at time scale 0 but no simulated time passes, which is why the position can
    // be compared exactly.
    engine->clock.SetTimeScale(0);
    const Vector3 at = agent.transform().position();
    Frames(30);
    EXPECT_EQ(agent.transform().position(), at);
    engine->clock.SetTimeScale(1);
    // Unlike ResetPath, isStopped keeps the path. The position bound allows up to 1.5 m for
    // braking, and clearing the flag resumes the walk without another HeadFor.
    agent.isStopped = true;
    Frames(60);
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_LT(agent.transform().position().z, at.z + 1.5f);
    agent.isStopped = false;
    ASSERT_TRUE(StepUntil([&] { return agent.remainingDistance() == 0.0f; }, 60 * 10));
}

TEST_F(NavAgents, DisablingLeavesTheCrowdAndEnablingRejoinsWhereTheObjectIs) {
    Bake();
    NavAgent& agent = Agent("Walker", {0, 0, 0});
    agent.HeadFor({5, 0, 0});
    EXPECT_EQ(nav().agentCount(), 1u);
    agent.SetEnabled(false);
    EXPECT_EQ(nav().agentCount(), 0u);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    // Moved while out of the crowd, so rejoining has to read the transform; the old simulated
    // position was at the origin.
    agent.transform().SetPosition({-4, 0, -4});
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(Flat(agent.nextPosition(), {-4, 0, -4}), 0, 1e-3f);
    agent.object().SetActive(false);
    EXPECT_EQ(nav().agentCount(), 0u);
    agent.object().SetActive(true);
    EXPECT_EQ(nav().agentCount(), 1u);
    Destroy(agent.object());
    // Disabling and deactivating are checked at once, but destruction is given a frame before the
    // count is read.
    Frames(1);
    EXPECT_EQ(nav().agentCount(), 0u);
}

TEST_F(NavAgents, ManyAgentsGrowTheCrowd) {
    Bake();
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 80; ++i) {
        // Ten columns by eight rows, 2 m apart: i = 0 stands at (-9, -9) and i = 79 at (9, 5), all
        // inside the mesh edge at 9.5.
        const Vector3 at(-9 + (i % 10) * 2.0f, 0, -9 + (i / 10) * 2.0f);
        agents.push_back(&Agent("Crowd", at));
        agents.back()->radius = 0.3f;
    }
    EXPECT_EQ(nav().agentCount(), 80u);
    for (NavAgent* a : agents) {
        EXPECT_TRUE(a->isOnNavMesh());
        EXPECT_TRUE(a->HeadFor({0, 0, 0}));
    }
    Frames(5);
    // With this many requests some may still wait for planning after five frames, so either state
    // passes. An agent with neither has lost its request.
    for (NavAgent* a : agents) EXPECT_TRUE(a->hasPath() || a->pathPending());
}

TEST_F(NavAgents, AgentAreaMaskKeepsItOffOtherGround) {
    Box("Mud", {0, 0.1f, 0}, {4, 0.2f, 20}, NavSourceKind::Walkable, 3);  // a strip across the floor
    Bake();
    NavAgent& agent = Agent("Walker", {-6, 0, 0});
    // Mask 1 admits only area 0, the default ground. The strip is area 3 and spans the whole floor
    // in z, so there is no way round it.
    agent.areaMask = 1;
    Frames(1);
    agent.HeadFor({6, 0, 0});
    Frames(1);
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial) << "the strip cuts the default ground in two";
    // Only the mask changes here, with no new HeadFor, so the agent has to replan to the
    // destination it already has in order to reach x = 6.
    agent.areaMask = kNavAllAreas;
    Frames(1);
    ASSERT_TRUE(StepUntil([&] { return agent.remainingDistance() == 0.0f; }, 60 * 10));
    EXPECT_NEAR(agent.transform().position().x, 6.0f, 0.1f);
}

TEST_F(NavAgents, SceneLoadDropsTheMeshForKeptAgents) {
    Bake();
    NavAgent& kept = Agent("Kept", {0, 0, 0});
    KeepAcrossScenes(kept.object());
    // The scene builds nothing, so no new mesh can replace the dropped one before the checks
    // below.
    engine->scenes.Register(3, "Empty", [](Engine&) {});
    engine->scenes.Load(3);
    EXPECT_EQ(nav().navMesh(), nullptr);
    EXPECT_FALSE(kept.isOnNavMesh());
    // The agent stays registered without a mesh, which lets the next Bake place it again.
    EXPECT_EQ(nav().agentCount(), 1u);
    Floor();
    Bake();
    EXPECT_TRUE(kept.isOnNavMesh());
}

}  // namespace
}  // namespace svtest
