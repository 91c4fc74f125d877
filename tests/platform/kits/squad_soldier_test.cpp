/*
 * Plays whole fights between complete soldiers and checks the decisions they make: whom to target,
 * when to take cover, how to fire, follow a captain and die. Each test lays out the ground and any
 * blocks, bakes the mesh, then adds the people and steps the engine. Blocks must be placed before
 * Bake for paths to go around them. Results are read from the soldier's state and target, the
 * gun's counters and the totals kept by the fixture. Team 0 fights only the player, while teams 1
 * and 2 fight each other.
 */
#include <gtest/gtest.h>

#include "SquadFixture.hpp"
#include "platform/kits/squad/SquadRegistry.hpp"

using sv::Vector3;
using sv::squad::SoldierState;

class SquadSoldierTest : public svtest::SquadFixture {
  protected:
    // Steps until the soldier is in the state, or fails after maxFrames.
    bool Reaches(const Soldier& s, SoldierState state, int maxFrames = 600) {
        return StepUntil([&] { return s.mind->state() == state; }, maxFrames);
    }
};

TEST_F(SquadSoldierTest, AHurtSoldierTakesCoverOutOfTheLineOfFireThenShootsBack) {
    Ground();
    // Spans x 3 to 5 and z 1 to 3 and is 1.8 high, so a soldier standing behind it is hidden from
    // a player at z 16.
    Block("Crate", {4, 0.9f, 2}, {2, 1.8f, 2});
    Bake();
    ThePlayer({0, 0, 16});
    // Facing away, so it has not seen the player.
    auto s = Make(0, {2, 0, 0}, 180);
    s.gun->damage = 5;
    Frames(10);
    ASSERT_EQ(s.mind->state(), SoldierState::Patrol);
    // The push runs from the player toward the soldier. The hit alone must reveal the player, as
    // the soldier faces the other way and was still on patrol.
    Hurt(s, 20, true, {0, 0, -1});
    EXPECT_EQ(s.mind->target(), player) << "shot by the player: it knows whom to fight";
    ASSERT_TRUE(Reaches(s, SoldierState::TakeCover)) << sv::squad::ToString(s.mind->state());
    // The chosen place is out of the player's line of fire.
    const Vector3 eye(0, 1.6f, 16);
    const Vector3 chest = s.mind->coverPoint() + Vector3(0, 1.1f, 0);
    // Something solid must lie between the player's eyes and a chest at the cover point. Triggers
    // are skipped because they would not stop a bullet.
    EXPECT_TRUE(sv::Physics::CastSegment(eye, chest, sv::LayerMask::kDefaultQueryLayers,
                                      sv::TriggerQuery::Skip));
    ASSERT_TRUE(Reaches(s, SoldierState::InCover, 400));
    EXPECT_LT(sv::math::Distance(s.obj->transform().position(), s.mind->coverPoint()), 1.0f);
    // Starting point for the two checks below: shots fired after this moment come from the
    // soldier's return to the fight.
    const int shotsInCover = s.gun->shotsFired();
    // Back out after the reload and the wait, and fire at the player again.
    ASSERT_TRUE(StepUntil([&] { return s.gun->shotsFired() > shotsInCover + 3; }, 900));
    EXPECT_GT(playerDamage, 0.0f);
    // With a full magazine on leaving cover, just the shots since then are missing. Without a
    // reload, those fired before cover would be missing too.
    EXPECT_EQ(s.gun->ammo, s.gun->magazine - (s.gun->shotsFired() - shotsInCover)) << "it reloaded in cover";
}

TEST_F(SquadSoldierTest, BurstsAreShortAndAnEmptyMagazineSendsItToReload) {
    Ground();
    Bake();
    ThePlayer({0, 0, 14});
    auto s = Make(0, {0, 0, 0});
    s.mind->coverCooldown = 1000;  // no cover runs: reload on the spot
    // Nine rounds make the magazine run dry well within the six seconds simulated below.
    s.gun->magazine = s.gun->ammo = 9;
    std::vector<double> shots;
    int last = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        engine->Step();
        // Notes the time of each new shot after every step. Should two shots fall in one frame,
        // both are stored with the same time.
        for (; last < s.gun->shotsFired(); ++last) shots.push_back(engine->clock.Time());
    }
    ASSERT_GE(shots.size(), 9u);
    EXPECT_GE(shots[0], s.mind->reactionTime) << "a moment to react first";
    // Gaps within a burst are the shot interval; between bursts a pause.
    int longGaps = 0;
    // Looks at the eight gaps inside the first magazine and leaves out the reload after the ninth
    // shot. The 0.02 allows for a shot landing on a frame boundary, as one frame lasts 0.017 s.
    for (size_t i = 1; i < 9; ++i) {
        const double gap = shots[i] - shots[i - 1];
        EXPECT_GE(gap, s.mind->shotInterval - 0.02);
        if (gap > 0.5) ++longGaps;
    }
    // One to three long pauses mean that the nine shots came in two to four bursts.
    EXPECT_GE(longGaps, 1);
    EXPECT_LE(longGaps, 3);
    EXPECT_GT(playerDamage, 0.0f);
    EXPECT_GT(shots.size(), 9u) << "reloaded and fired on";
}

TEST_F(SquadSoldierTest, TeamDeathmatchTargetsTheNearestVisibleMemberOfTheOtherTeam) {
    Ground();
    // Covers x -11 to -5 at z 8. The line from green to the hidden red crosses z 8 at about x
    // -5.9, so the wall blocks it.
    Block("Wall", {-8, 1.5f, 8}, {6, 3, 0.4f});
    Bake();
    ThePlayer({-1, 0, 8});  // the player fights for green
    auto green = Make(1, {0, 0, 0});
    auto mate = Make(1, {3, 0, 6});
    auto red = Make(2, {0, 0, 14}, 180);
    // About 11.8 from green against 14 for the other red, so choosing by distance alone would pick
    // this one.
    auto hiddenRed = Make(2, {-7, 0, 9.5f}, 180);  // nearer to green than red is, but behind the wall
    Frames(30);
    EXPECT_EQ(green.mind->target(), red.obj) << "not its mate, not the player, not the hidden one";
    EXPECT_EQ(mate.mind->target(), red.obj);
    // From red the player is about 6.1 away, the mate 8.5 and green 14.
    EXPECT_EQ(red.mind->target(), player) << "the player is the nearest green in sight";
    EXPECT_NE(hiddenRed.mind->target(), green.obj) << "the wall hides green from it";
}

TEST_F(SquadSoldierTest, MissionEnemiesFightOnlyThePlayer) {
    Ground();
    Bake();
    ThePlayer({0, 0, 10});
    auto a = Make(0, {-2, 0, 0});
    auto b = Make(0, {2, 0, 0});
    Frames(30);
    EXPECT_EQ(a.mind->target(), player);
    EXPECT_EQ(b.mind->target(), player);
    // Once the player is down they stop.
    a.mind->targetAlive = [](const sv::SceneObject&) { return false; };
    Frames(30);
    EXPECT_EQ(a.mind->target(), nullptr);
}

TEST_F(SquadSoldierTest, FollowersKeepTheirSlotsAndJoinTheirCaptainsFight) {
    Ground();
    Block("Wall", {0, 1.5f, 20}, {30, 3, 0.4f});
    Bake();
    ThePlayer({0, 0, 26});  // behind the wall
    auto lead = Make(0, {0, 0, 0});
    auto& captain = lead.obj->AddComponent<sv::squad::SquadCaptain>();
    lead.mind->captain = &captain;
    // Leaves the captain without a patrol route, so the men are not chasing slots along one.
    lead.mind->patrolPoints = {};
    std::vector<Soldier> men = {Make(0, {-6, 0, -6}), Make(0, {6, 0, -6})};
    std::vector<sv::Ref<sv::squad::FormationFollower>> list;
    for (auto& m : men) {
        auto& f = m.obj->AddComponent<sv::squad::FormationFollower>();
        // The link is needed on both sides: the soldier's mind points to its follower, and the
        // captain gets the list of followers.
        m.mind->follower = &f;
        list.emplace_back(&f);
    }
    // The order in the list decides the slot, so man i is compared with slot i below.
    captain.SetMembers(list);
    Frames(60 * 8);
    for (size_t i = 0; i < men.size(); ++i) {
        EXPECT_EQ(men[i].mind->state(), SoldierState::Follow) << i;
        const Vector3 slot = captain.SlotPosition(static_cast<int>(i));
        EXPECT_LT(sv::math::Distance(men[i].obj->transform().position(), slot), 2.5f) << i;
    }
    // The captain is shot at by the player: the whole squad turns to the fight.
    Hurt(lead, 10, true);
    for (auto& m : men) EXPECT_EQ(m.mind->target(), player);
}

TEST_F(SquadSoldierTest, DeathFellsTheBodyReportsOnceAndDropsLootOnce) {
    Ground();
    Bake();
    ThePlayer({0, 0, 20});
    auto s = Make(2, {0, 0, 0});
    Frames(5);
    Hurt(s, 60, false);
    Hurt(s, 60, true, {0, 0, -1});
    // Of 100 health the first hit leaves 40 and the second kills, so this third one strikes a dead
    // body. The report credits the player because the killing shot was the player's, although the
    // first was not.
    Hurt(s, 60, true);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], (std::pair<int, bool>{2, true}));
    EXPECT_EQ(loot, 1);
    EXPECT_EQ(s.mind->state(), SoldierState::Dead);
    EXPECT_FALSE(s.obj->Get<sv::NavAgent>()->enabled());
    // The body parts are handed over to physics, which is what lets them fall in the frames below.
    for (auto* rb : s.obj->GetAllInChildren<sv::Rigidbody>()) EXPECT_FALSE(rb->isKinematic());
    EXPECT_FALSE(s.obj->transform().Find("AimAssist")->object().activeSelf()) << "nothing left to lock onto";
    // Read before the 90 frames (1.5 s) pass, as the starting height for the fall.
    const Vector3 head = s.obj->transform().Find("Head")->position();
    const int fired = s.gun->shotsFired();
    Frames(90);
    EXPECT_LT(s.obj->transform().Find("Head")->position().y, head.y - 0.5f) << "the body falls";
    EXPECT_EQ(s.gun->shotsFired(), fired);
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(SquadSoldierTest, TheAimAssistMarkerSwitchesOnlyForTheLiving) {
    Ground();
    Bake();
    auto s = Make(0, {0, 0, 0});
    Frames(1);
    auto* marker = s.obj->GetInChildren<sv::squad::AimAssistMarker>(true);
    s.agent->SetAimAssist(false);
    EXPECT_FALSE(marker->isOn());
    s.agent->SetAimAssist(true);
    EXPECT_TRUE(marker->isOn());
    Hurt(s, 500, true);
    // Asking for the marker again after death must be ignored, or the player's aim would be drawn
    // to a corpse.
    s.agent->SetAimAssist(true);
    EXPECT_FALSE(marker->isOn());
}

TEST_F(SquadSoldierTest, FriendlyBulletsDoNoHarmAndTheRegistryForgetsTheGone) {
    Ground();
    Bake();
    auto a = Make(1, {0, 0, 0});
    auto b = Make(1, {0, 0, 4});
    Frames(1);
    // The mate stands straight in the line of fire at z 4, so unchanged health comes from the
    // shared team and not from a miss.
    a.gun->Fire({0, 0, 1});
    EXPECT_FLOAT_EQ(Health(b), 100);
    // Placed on the mate's spot while the mate still exists. The two frames after DestroyNow clear
    // the mate away, so the same shot as before now meets the enemy.
    auto red = Make(2, {0, 0, 4});
    b.agent->DestroyNow();
    Frames(2);
    a.gun->Fire({0, 0, 1});
    EXPECT_LT(Health(red), 100);
    // The first shooter and the red soldier remain; the destroyed mate must no longer be counted.
    EXPECT_EQ(sv::squad::SquadRegistry::Current().count(), 2u);
}
