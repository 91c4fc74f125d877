/*
 * Checks how soldiers see, grip, sound and get round things, one component at a time and without a
 * full match. The fixtures build a small world in code, run some frames so that the components can
 * work, then read public fields, IK weights, played clips or the log. Tests that loop over cases
 * call Restart first in the pass and set the scene up anew. The last test follows references
 * between a spawned squad's parts instead.
 */
#include <gtest/gtest.h>

#include "EnemyFixture.hpp"
#include "enemies/AgentRefHolder.hpp"
#include "enemies/FootstepSound.hpp"
#include "enemies/GetCollisionTag.hpp"
#include "enemies/IK.hpp"
#include "enemies/MoveAgent.hpp"
#include "enemies/NPC.hpp"
#include "enemies/NPCVision.hpp"
#include "enemies/SquadMemberSetter.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Log.hpp"
#include "platform/nav/NavAgent.hpp"

using sv::Vector3;

// ---- sight --------------------------------------------------------------------------------

class VisionTest : public svtest::EnemyFixture {
  protected:
    // Eyes 1.6 m up at the origin, looking along +z.
    NPCVision& Eyes() {
        auto& o = sv::CreateObject("Eyes");
        o.transform().SetPosition({0, 1.6f, 0});
        return o.AddComponent<NPCVision>();
    }
    bool SeesAfterAStep(NPCVision& v) {
        Frames(8);  // the test repeats every 0.1 s
        return v.isPlayerVisible;
    }
};

TEST_F(VisionTest, SeesThePlayerInsideTheConeAndRangeWithAClearLineOnly) {
    struct Case {
        const char* what;
        Vector3 player;
        bool wall;
        bool seen;
    };
    // The unseen cases break one condition apiece. With a 100 degree cone the limit is 50 to
    // either side: (8, 12) lies at about 34 and is seen, (12, 1) at about 85 is not, though it is
    // nearer. The one at 31 m is dead ahead, so distance alone hides it.
    const Case cases[] = {
        {"ahead in the open", {0, 0, 12}, false, true},
        {"off to the side, inside the cone", {8, 0, 12}, false, true},
        {"behind a wall", {0, 0, 12}, true, false},
        {"beside, outside the cone", {12, 0, 1}, false, false},
        {"behind", {0, 0, -8}, false, false},
        {"beyond the range", {0, 0, 31}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Floor(40);
        Player(c.player);
        if (c.wall) Wall("Wall", {0, 1.5f, 6}, {6, 3, 0.4f});
        auto& v = Eyes();
        EXPECT_EQ(SeesAfterAStep(v), c.seen);
        EXPECT_FLOAT_EQ(v.FOV, c.seen ? 200.0f : 100.0f);
        if (c.seen) {
            EXPECT_EQ(v.lastPlayerPosition, c.player);
        }
    }
}

TEST_F(VisionTest, OnceSeenTheConeStaysWideUntilAWallBlocksTheRay) {
    Floor(40);
    auto& player = Player({0, 0, 10});
    auto& v = Eyes();
    ASSERT_TRUE(SeesAfterAStep(v));
    // 90 degrees off the forward direction is inside the widened cone.
    player.transform().SetPosition({10, 0, 0.5f});
    // The spot lies at about 87 degrees: within the 100 to either side that a 200 degree cone
    // allows, beyond the 50 of the narrow one.
    EXPECT_TRUE(SeesAfterAStep(v));
    // Walking out of range in the open changes nothing: the ray simply reaches nothing.
    player.transform().SetPosition({0, 0, 33});
    EXPECT_TRUE(SeesAfterAStep(v));
    // A wall blocks the ray: not seen, and the cone narrows to the template's angle.
    player.transform().SetPosition({0, 0, 10});
    Wall("Wall", {0, 1.5f, 5}, {6, 3, 0.4f});
    EXPECT_FALSE(SeesAfterAStep(v));
    EXPECT_FLOAT_EQ(v.FOV, 100.0f);
    // The same spot that was seen above, and the wall at z = 5 does not cross the line to it, so
    // the cone alone decides.
    player.transform().SetPosition({10, 0, 0.5f});
    EXPECT_FALSE(SeesAfterAStep(v)) << "90 degrees off is outside the narrow cone again";
}

// ---- hands --------------------------------------------------------------------------------

class HandTest : public svtest::TestWorld {
  protected:
    // Also fills ik and grip, so tests call it before using either. The state is copied into the
    // layer and the layer into the graph, so a change to idle or base after its copy would be
    // lost.
    sv::Animator& Rigged() {
        sv::AnimGraph c;
        c.name = "Hands";
        sv::AnimatorLayer base;
        base.name = "Base";
        base.ikPass = true;
        sv::AnimatorState idle;
        idle.name = "Idle";
        base.states = {idle};
        c.layers = {base};
        auto& o = sv::CreateObject("Soldier");
        auto& a = o.AddComponent<sv::Animator>(sv::CompiledAnimGraph::Create(c));
        ik = &o.AddComponent<IK>();
        grip = &sv::CreateObject("Grip").transform();
        grip->SetPosition({0.2f, 1.3f, 0.4f});
        return a;
    }
    IK* ik = nullptr;
    sv::Transform* grip = nullptr;
};

TEST_F(HandTest, HandsFollowTheirTargetsOnlyWhileActive) {
    auto& a = Rigged();
    ik->leftHandObj = grip;
    Frames(1);
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(sv::IkGoal::LeftHand), 1);
    EXPECT_EQ(a.GetIKPosition(sv::IkGoal::LeftHand), grip->position());
    // No right-hand target: that hand follows the animation only.
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(sv::IkGoal::RightHand), 0);
    // The position weight was 1 a frame ago, so the zero below shows that switching off clears it
    // and does not just stop updating it.
    ik->ikActive = false;
    Frames(1);
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(sv::IkGoal::LeftHand), 0);
    EXPECT_FLOAT_EQ(a.GetIKRotationWeight(sv::IkGoal::LeftHand), 0);
    EXPECT_FLOAT_EQ(a.ikPose().lookAt.weight, 0);
}

// ---- footsteps ----------------------------------------------------------------------------

class FootstepTest : public svtest::EnemyFixture {
  protected:
    // The base goes first because the next line needs its engine. The clips are named after their
    // grounds, which is how LastClip tells them apart.
    void SetUp() override {
        EnemyFixture::SetUp();
        engine->prefs.SetFloat(menus::prefkey::SoundVolume, 1.0f);
        for (const char* n : {"wood", "dirt", "concrete", "metal"}) clips[n] = sv::AudioClip::Create(n, 0.3f);
    }
    FootstepSound& Feet(sv::SceneObject& o, bool npc) {
        o.AddComponent<GetCollisionTag>();
        auto& src = o.AddComponent<sv::AudioSource>();
        src.playOnAwake = false;
        auto& f = o.AddComponent<FootstepSound>();
        f.usedByNPC = npc;
        f.audioSourceNPC = &src;
        // One clip to a list, so a pick within the list has a single outcome and the test judges
        // the choice of list.
        f.woodSteps = {clips["wood"]};
        f.dirtSteps = {clips["dirt"]};
        f.concreteSteps = {clips["concrete"]};
        f.metalSteps = {clips["metal"]};
        return f;
    }
    // Gives an empty name when nothing has played, so a silent step fails the comparison; back()
    // on an empty list would be undefined.
    std::string LastClip(const sv::AudioSource& s) {
        return s.oneShots().empty() ? "" : s.oneShots().back().clip->name();
    }
    std::map<std::string, sv::AudioClipPtr> clips;
};

TEST_F(FootstepTest, TheGroundTagPicksTheClips) {
    const std::pair<const char*, const char*> cases[] = {
        {"Wood", "wood"}, {"Dirt", "dirt"}, {"Concrete", "concrete"}, {"Metal", "metal"}, {"Grass", "dirt"}};
    for (auto [tag, clip] : cases) {
        SCOPED_TRACE(tag);
        Restart();
        engine->prefs.SetFloat(menus::prefkey::SoundVolume, 1.0f);
        Floor(10, tag);
        auto& o = sv::CreateObject("Walker");
        o.SetTag("Player");
        auto& f = Feet(o, false);
        f.audioSource = o.Get<sv::AudioSource>();
        Frames(2);
        f.PlayFootstep();
        EXPECT_EQ(LastClip(*o.Get<sv::AudioSource>()), clip);
        EXPECT_GE(o.Get<sv::AudioSource>()->pitch(), 0.8f);
        EXPECT_LE(o.Get<sv::AudioSource>()->pitch(), 1.0f);
    }
}

TEST_F(FootstepTest, NoGroundSeenYetMeansDirt) {
    auto& o = sv::CreateObject("Walker");
    o.transform().SetPosition({0, 50, 0});
    auto& f = Feet(o, false);
    Frames(2);
    f.PlayFootstep();
    EXPECT_EQ(LastClip(*o.Get<sv::AudioSource>()), "dirt");
}

TEST_F(FootstepTest, ASoldiersStepsFadeWithDistanceAndAreNeverLoud) {
    // The volumes follow 1 / distance, capped at 0.2 and cut to nothing past 10 m: 8 m gives
    // 0.125, 2 m would give 0.5 and is capped, 10.5 m gives 0 though the clip is still played.
    // Distance 0 must come out at the cap as well.
    const std::pair<float, float> cases[] = {
        {2.0f, 0.2f}, {8.0f, 0.125f}, {10.0f, 0.1f}, {10.5f, 0.0f}, {0.0f, 0.2f}};
    for (auto [distance, volume] : cases) {
        SCOPED_TRACE(distance);
        Restart();
        engine->prefs.SetFloat(menus::prefkey::SoundVolume, 1.0f);
        Floor(10, "Metal");
        auto& o = sv::CreateObject("Soldier");
        auto& npc = o.AddComponent<NPC>();
        auto& f = Feet(o, true);
        Frames(2);
        // Written after the frames, with none between it and the step, so the soldier's own update
        // cannot replace it.
        npc.Distance = distance;
        f.PlayFootstep();
        const auto& src = *o.Get<sv::AudioSource>();
        EXPECT_EQ(LastClip(src), "metal");
        EXPECT_NEAR(src.volume(), volume, 1e-5f);
        EXPECT_FLOAT_EQ(src.pitch(), 1.0f);
    }
}

// ---- obstacle bypass ----------------------------------------------------------------------

class MoveAgentTest : public svtest::EnemyFixture {};

TEST_F(MoveAgentTest, GoesRoundAnObstacleAndHandsBackToTheAgent) {
    Floor(25);
    auto& goal = sv::CreateObject("Goal");
    goal.transform().SetPosition({0, 0, 16});
    Bake();  // the crate below arrives after the bake: the agent's path runs straight through it
    auto& crate = Wall("Crate", {0, 0.5f, 4}, {1.2f, 1, 1.2f});
    auto& walker = sv::CreateObject("Walker");
    walker.transform().SetPosition({0.2f, 0, 0});
    auto& nav = walker.AddComponent<sv::NavAgent>();
    nav.speed = 2;
    nav.updateRotation = false;
    auto& probe = sv::CreateObject("Probe", &walker.transform());
    probe.transform().SetLocalPosition({0, 0.5f, 0.4f});
    auto& m = walker.AddComponent<MoveAgent>();
    m.probePoint = &probe.transform();
    // The crate's near face is at z = 3.4 and the probe sits 0.4 m ahead of the walker, so a 2.5 m
    // reach finds it once the walker is at about z = 0.5; it starts out of range and has to walk
    // first.
    m.probeRange = 2.5f;
    m.SetTarget(&goal.transform());
    sv::LogCapture log;
    ASSERT_TRUE(StepUntil([&] { return m.obstacleAvoid; }, 600));
    EXPECT_TRUE(nav.isStopped);
    EXPECT_EQ(m.obstacleInPath.get(), &crate.transform());
    EXPECT_TRUE(log.Contains("Found an object in path! - Walker"));
    EXPECT_TRUE(log.Contains("I hit: Crate"));
    ASSERT_TRUE(StepUntil([&] { return !m.obstacleAvoid; }, 1200));
    EXPECT_TRUE(log.Contains("Back on Navigation! unit - Walker"));
    EXPECT_FALSE(nav.isStopped);
    EXPECT_FALSE(m.obstacleInPath);
    const sv::Transform& t = walker.transform();
    // A negative dot product means the crate is more than 90 degrees off the forward direction.
    EXPECT_LT(glm::dot(t.forward(), crate.transform().position() - t.position()), 0.0f)
        << "it turned away until the crate lay behind it";
    // A new path may still be in the making on this frame, so a pending one counts.
    EXPECT_TRUE(nav.hasPath() || nav.pathPending()) << "heading for the goal again";
}

// ---- kit links ----------------------------------------------------------------------------

TEST_F(MoveAgentTest, ModelsReachTheirKitSoldierAndSquadsGetTheirMembers) {
    sv::Prefab squad{
        "Squad", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& root) {
            auto& lead = sv::CreateObject("Captain", &root.transform());
            lead.AddComponent<sv::squad::SoldierHealth>();
            auto& captain = lead.AddComponent<sv::squad::SquadCaptain>();
            auto& model = sv::CreateObject("Model", &lead.transform());
            model.AddComponent<AgentRefHolder>().myParent = &lead.transform();
            auto& setter = root.AddComponent<SquadMemberSetter>();
            setter.captain = &captain;
            for (int i = 0; i < 2; ++i)
                setter.squadMembers.emplace_back(&sv::CreateObject("Follower", &root.transform())
                                                      .AddComponent<sv::squad::FormationFollower>());
        }};
    // No frame is run after the spawn, so the links checked below have to be in place when Spawn
    // returns.
    auto& root = world().Spawn(squad);
    auto* captainObj = root.transform().Find("Captain");
    auto* holder = captainObj->Find("Model")->object().Get<AgentRefHolder>();
    EXPECT_EQ(holder->aiHealth.get(), captainObj->object().Get<sv::squad::SoldierHealth>());
    auto* captain = captainObj->object().Get<sv::squad::SquadCaptain>();
    // Asserted before the loop, which would pass without checking anything on an empty list.
    ASSERT_EQ(captain->members.size(), 2u);
    // The link must run both ways: the captain lists the follower and the follower refers back to
    // the captain.
    for (auto& m : captain->members) {
        EXPECT_TRUE(m->inSquad());
        EXPECT_EQ(m->captain.get(), captain);
    }
}
