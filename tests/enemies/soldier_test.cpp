#include <gtest/gtest.h>

#include <set>

#include "SoldierFixture.hpp"
#include "enemies/IK.hpp"
#include "enemies/SightPoint.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Log.hpp"
#include "platform/kits/DamageEvents.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "weapons/HitFxManager.hpp"

using sv::Vector3;

class SoldierTest : public svtest::SoldierFixture {
  protected:
    // Game time of every shot a soldier fires, read off the match's heavy-fire counter.
    std::vector<double> ShotTimes(int frames) {
        std::vector<double> times;
        int last = gm->bulletHitCount;
        for (int i = 0; i < frames; ++i) {
            engine->Step();
            for (; last < gm->bulletHitCount; ++last) times.push_back(engine->clock.Time());
            last = gm->bulletHitCount;
        }
        return times;
    }
};

// ---- start-up -----------------------------------------------------------------------------

TEST_F(SoldierTest, StartsWithTheLevelsShootingReadOnceAndOnlyItsBodyPartsTakingHits) {
    struct Case {
        int levelMode;
        std::vector<int> allowed;
    };
    const Case cases[] = {{0, {1, 2}}, {1, {1, 2}}, {2, {2}}, {3, {3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelMode);
        Restart();
        Arena({0, 0, 25}, {0.25f, c.levelMode, 0.8f});
        auto& n = Soldier({0, 0, 0});
        n.useRandomRateAndMode = false;
        Frames(1);
        EXPECT_FLOAT_EQ(n.shootingAccuracySpread, 0.25f);
        EXPECT_FLOAT_EQ(n.fireRate, 0.8f);
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), n.fireMode), c.allowed.end()) << n.fireMode;
        // A later difficulty step is for soldiers made afterwards.
        gm->levelEnemyBulletAccuracy = 0.9f;
        Frames(2);
        EXPECT_FLOAT_EQ(n.shootingAccuracySpread, 0.25f);
    }
    // Colliders: the body parts and the aim box only; the bones' bodies ride on the animation.
    auto& n = Soldier({5, 0, 0});
    Frames(1);
    for (auto* col : n.GetAllInChildren<sv::Collider>()) {
        const std::string& tag = col->object().tag();
        const bool part =
            tag == "Head" || tag == "Chest" || tag == "Upper" || tag == "Lower" || tag == "AIBox";
        EXPECT_EQ(col->enabled(), part) << col->object().name();
    }
    for (auto* rb : n.GetAllInChildren<sv::Rigidbody>())
        EXPECT_EQ(rb->isKinematic(), &rb->object() != &n.object()) << rb->object().name();
    ASSERT_TRUE(n.visibilityCheckObject);
    EXPECT_EQ(n.visibilityCheckObject->name(), n.object().name() + " visibilityCheckObject");
    EXPECT_FALSE(n.visibilityCheckObject->Get<sv::SphereCollider>()->enabled());
}

TEST_F(SoldierTest, AimAssistBoxFollowsTheSetting) {
    for (int tick : {0, 1}) {
        Restart();
        engine->prefs.SetInt(menus::prefkey::Tick, tick);
        Arena({0, 0, 25});
        auto& n = Soldier({0, 0, 0});
        Frames(1);
        EXPECT_EQ(n.transform().Find("AimAssist")->object().activeSelf(), tick == 1);
    }
}

// ---- sight, alarm, volleys ----------------------------------------------------------------

TEST_F(SoldierTest, ASightingAlarmsTheSoldiersWithinTheAlarmRadius) {
    // A wall hides the player from the two others; the far one is beyond 50 m.
    walls.push_back({"Screen", {12, 1.5f, 20}, {14, 3, 0.4f}});
    walls.push_back({"FarScreen", {-55, 1.5f, 20}, {10, 3, 0.4f}});
    Arena({0, 0, 24}, {}, 60);
    auto& seer = Soldier({0, 0, 10});
    auto& near = Soldier({12, 0, 14});
    auto& far = Soldier({-55, 0, 14});
    for (NPC* n : {&seer, &near, &far}) n->GetInChildren<NPCVision>()->detectionRange = 30;
    ASSERT_TRUE(StepUntil([&] { return seer.alarmed; }, 120));
    EXPECT_FALSE(near.GetInChildren<NPCVision>()->isPlayerVisible) << "the wall hides the player";
    EXPECT_EQ(near.lastPlayerPosition, Vector3(0, 0, 24)) << "told by its friend";
    EXPECT_TRUE(near.lookAtTarget);
    EXPECT_EQ(far.lastPlayerPosition, Vector3(0)) << "too far to hear";
    // The shout itself: a friend not yet alarmed stays alarmed as long as a sighting would keep
    // it, and sets off for where the player was reported.
    near.alarmed = false;
    near.calmDownTimer = 0;
    near.desiredPosition = Vector3(5, 0, 5);
    seer.Shout();
    EXPECT_TRUE(near.alarmed);
    EXPECT_TRUE(near.investigating());
    EXPECT_FLOAT_EQ(near.calmDownTimer, near.timeToCalmDown);
    EXPECT_LT(sv::math::Distance(near.desiredPosition, Vector3(0, 0, 24)), 1.0f);
    EXPECT_FALSE(far.alarmed);
    // Not calm again on the next frame, though the friend who saw him keeps shouting.
    Frames(2);
    EXPECT_TRUE(near.alarmed);
    // It goes round the screen until it sees him itself; then the search is over.
    const float from = sv::math::Distance(near.transform().position(), Vector3(0, 0, 24));
    auto* eyes = near.GetInChildren<NPCVision>();
    ASSERT_TRUE(StepUntil([&] { return eyes->isPlayerVisible; }, 60 * 20)) << "it never came to look";
    Frames(1);
    EXPECT_FALSE(near.investigating());
    EXPECT_LT(sv::math::Distance(near.transform().position(), Vector3(0, 0, 24)), from);
}

// A friend who keeps seeing the player used to pin the others where they stood: told of him
// again every frame, held in place, calm again the next. Now they come to look.
TEST_F(SoldierTest, SoldiersToldOfThePlayerComeToLookInsteadOfStandingStill) {
    walls.push_back({"Screen", {13, 1.5f, 20}, {18, 3, 0.4f}});
    Arena({0, 0, 24}, {}, 60);
    auto& seer = Soldier({0, 0, 10});
    auto& told = Soldier({16, 0, 13});
    seer.Get<NPCStates>()->enemyTactics = EnemyTactics::Idle;  // it stays in sight and shouts
    for (NPC* n : {&seer, &told}) n->GetInChildren<NPCVision>()->detectionRange = 30;
    ASSERT_TRUE(StepUntil([&] { return seer.alarmed; }, 120));
    auto* eyes = told.GetInChildren<NPCVision>();
    bool saw = false;
    for (int i = 0; i < 60 * 20 && !saw; ++i) {
        engine->Step();
        saw = eyes->isPlayerVisible;
        playerHealth->health = playerHealth->maxHealth;
    }
    EXPECT_TRUE(saw) << "it stood behind the screen while its friend fought";
}

TEST_F(SoldierTest, AVolleyFiresItsShotsATenthApartAndTheNextWaitsForTheFireRate) {
    Arena({0, 0, 12}, {0.0f, 3, 1.0f});
    auto& n = Soldier({0, 0, 0});
    n.useRandomRateAndMode = false;
    n.reactionTime = 0.3f;
    n.ammo = 100;
    const auto times = ShotTimes(150);
    ASSERT_GE(times.size(), 6u);
    EXPECT_NEAR(times[1] - times[0], 0.1, 0.02);
    EXPECT_NEAR(times[2] - times[1], 0.1, 0.02);
    EXPECT_NEAR(times[3] - times[0], 1.0, 0.05) << "volleys a fire rate apart";
    EXPECT_LT(playerHealth->health, 100) << "no spread: the shots hit";
    const int hits = 100 - playerHealth->health;
    EXPECT_GE(hits, 3 * static_cast<int>(times.size()));
    EXPECT_LE(hits, 9 * static_cast<int>(times.size())) << "3 to 9 a hit";
    EXPECT_EQ(n.info.Sender.get(), &n.object());
}

// Each soldier carries one of its guns at random; its shots leave that gun's muzzle with that
// gun's flash, shells and sound, whichever gun it is (the others are hidden with their effects).
TEST_F(SoldierTest, EveryRiflemanFiresWithTheFlashAndShellsOfTheGunInItsHands) {
    Arena({0, 0, 12});
    std::vector<NPC*> soldiers;
    for (int i = 0; i < 8; ++i) soldiers.push_back(&Soldier({-7.0f + 2 * i, 0, 0}));
    Frames(2);
    std::set<int> chosen;
    for (NPC* n : soldiers) {
        const auto* fx = n->Get<HitFxManager>();
        const auto k = static_cast<size_t>(fx->num);
        chosen.insert(fx->num);
        SCOPED_TRACE(fx->num);
        EXPECT_EQ(n->orgShootPoint.get(), fx->shootPoints[k].get());
        EXPECT_EQ(n->fireFX.get(), fx->muzzleFlashes[k].get());
        EXPECT_EQ(n->cartridgeEjection.get(), fx->cartridgeEffets[k].get());
        EXPECT_EQ(n->fireSFX, fx->fireSounds[k]);
        EXPECT_TRUE(n->CloseShotPoint->IsChildOf(fx->guns[k]->transform())) << "the close muzzle too";
        n->Shot();
        EXPECT_TRUE(n->fireFX->object().activeInHierarchy()) << "a flash on the gun that is shown";
        EXPECT_TRUE(n->fireFX->isPlaying());
        EXPECT_TRUE(n->cartridgeEjection->object().activeInHierarchy());
        EXPECT_TRUE(n->cartridgeEjection->isPlaying());
    }
    EXPECT_EQ(chosen.size(), 2u) << "both guns are carried among eight soldiers";
}

// The tracer shows the shot as a streak that a player can follow: a few metres a frame, from
// the muzzle to where the shot landed and no farther.
TEST_F(SoldierTest, TheTracerStreaksToWhereTheShotLandedOverSeveralFrames) {
    for (float range : {10.0f, 30.0f}) {
        SCOPED_TRACE(range);
        Restart();
        Arena({0, 0, range}, {0.0f, 1, 5.0f});
        auto& n = Soldier({0, 0, 0}, NPCType::Human, 180);  // turned away: only the shot below
        Frames(2);
        n.Shot();
        sv::SceneObject* tracer = world().Find("EnemyTracer(Clone)");
        ASSERT_NE(tracer, nullptr);
        sv::Ref<sv::SceneObject> ref(tracer);
        const Vector3 start = n.shootPoint->position();
        std::vector<float> travelled;
        // Pooled: it is gone from view (back in its pool) once it got there.
        auto shown = [&] { return ref && ref->activeInHierarchy(); };
        while (shown() && travelled.size() < 60) {
            Frames(1);
            if (shown()) travelled.push_back(sv::math::Distance(ref->transform().position(), start));
        }
        EXPECT_FALSE(shown()) << "gone once it got there";
        ASSERT_GE(travelled.size(), static_cast<size_t>(range / 5.0f)) << "seen on several frames";
        for (size_t i = 1; i < travelled.size(); ++i) EXPECT_LT(travelled[i] - travelled[i - 1], 5.0f);
        EXPECT_LE(travelled.back(),
                  sv::math::Distance(start, enemies::SightPoint(gm->Player.get()[0])) + 0.5f)
            << "no farther than the shot went";
    }
}

// A soldier that sees the player past the edge of its cover, but whose shots would fan into
// that edge, fires nothing into it: it holds its volley and sidesteps to a place it can fire
// from.
TEST_F(SoldierTest, ASoldierWhoseMuzzleIsBlockedHoldsFireAndStepsOut) {
    // A post just beside the line of fire, a few tenths of a metre past the muzzle: the line
    // itself passes 2 cm from it, the spread would not.
    walls.push_back({"Post", {0.12f, 1.2f, 1.1f}, {0.2f, 2.4f, 0.2f}});
    Arena({0, 0, 12}, {0.1f, 3, 0.5f});
    auto& n = Soldier({0, 0, 0});
    n.Get<NPCStates>()->enemyTactics = EnemyTactics::Idle;
    n.ammo = 100;
    Frames(3);
    ASSERT_TRUE(n.vision->isPlayerVisible) << "it sees him past the post";
    ASSERT_TRUE(StepUntil([&] { return n.desiredPosition != Vector3(0); }, 60))
        << "it picks a place to fire from";
    EXPECT_EQ(n.shotTally.fired, 0) << "and fired nothing meanwhile";
    EXPECT_GT(sv::math::Distance(n.desiredPosition, Vector3(0)), 1.0f);
    ASSERT_TRUE(
        StepUntil([&] { return sv::math::Distance(n.transform().position(), Vector3(0)) > 0.6f; }, 60 * 3))
        << "it steps out";
    ASSERT_TRUE(StepUntil([&] { return n.shotTally.hurt > 0; }, 60 * 10)) << "and then fires at him";
    EXPECT_EQ(n.shotTally.stoppedNear, 0) << "nothing into the post";
}

// Shots fall due a few tenths of a second after the volley is decided; a soldier whose line
// of fire is closed by then holds them and keeps the rounds.
TEST_F(SoldierTest, ShotsThatFallDueBehindCoverAreHeld) {
    Arena({0, 0, 12}, {0.0f, 3, 5.0f});
    auto& n = Soldier({0, 0, 0});
    n.Get<NPCStates>()->enemyTactics = EnemyTactics::Idle;
    n.useRandomRateAndMode = false;
    ASSERT_TRUE(StepUntil([&] { return n.IsScheduled("Shot"); }, 60));
    const float ammo = n.ammo;
    Wall("Cover", {0, 1.2f, 1.3f}, {3, 2.4f, 0.3f});  // up before the shots leave
    Frames(60);
    EXPECT_EQ(n.shotTally.fired, 0);
    EXPECT_FLOAT_EQ(n.ammo, ammo + 3) << "the three rounds are kept";
    EXPECT_EQ(playerHealth->health, 100);
}

TEST_F(SoldierTest, TheMatchsSpreadScattersTheShots) {
    Arena({0, 0, 25}, {0.6f, 3, 0.5f});
    auto& n = Soldier({0, 0, 0});
    n.useRandomRateAndMode = false;
    n.ammo = 1000;
    const auto times = ShotTimes(600);
    ASSERT_GE(times.size(), 20u);
    const int hitPoints = 100 - playerHealth->health;
    EXPECT_LT(hitPoints, 3 * static_cast<int>(times.size()) / 2)
        << "most shots miss at 25 m with that spread";
}

TEST_F(SoldierTest, AnEmptyMagazineReloadsAndOnlyEveryThirdReloadAfterTheFirstAnimates) {
    Arena({0, 0, 12}, {0.0f, 3, 0.5f});
    auto& n = Soldier({0, 0, 0});
    n.useRandomRateAndMode = false;
    n.ammo = 1;
    ASSERT_TRUE(StepUntil([&] { return n.ammo < 0; }, 120));
    EXPECT_FLOAT_EQ(n.ammo, -2.0f) << "a three-shot volley with one round left still fires three";
    ASSERT_TRUE(StepUntil([&] { return n.isReloading; }, 120));
    auto* anim = n.Get<sv::Animator>();
    EXPECT_FALSE(anim->GetBool("IsReloading")) << "the first reload is a silent wait";
    EXPECT_EQ(n.reloadCount, 1);
    Frames(60);
    EXPECT_TRUE(n.isReloading);
    ASSERT_TRUE(StepUntil([&] { return !n.isReloading; }, 120));
    EXPECT_FLOAT_EQ(n.ammo, 10.0f);
    // Reloads two to four.
    for (int reload = 2; reload <= 4; ++reload) {
        n.ammo = 0;
        ASSERT_TRUE(StepUntil([&] { return n.isReloading; }, 120));
        EXPECT_EQ(anim->GetBool("IsReloading"), reload == 4) << reload;
        ASSERT_TRUE(StepUntil([&] { return !n.isReloading; }, 200));
    }
    EXPECT_TRUE(n.Get<IK>()->ikActive);
}

TEST_F(SoldierTest, AHitMakesTheSoldierHeadForTheShooterAndVoidsItsShots) {
    walls.push_back({"Screen", {0, 1.5f, 6}, {6, 3, 0.4f}});
    Arena({0, 0, 12}, {0.0f, 3, 0.5f});
    auto& n = Soldier({0, 0, 0});
    Frames(2);
    ASSERT_FALSE(n.alarmed);
    Shoot(n, "Chest", 25);
    EXPECT_EQ(n.health, 75);
    EXPECT_TRUE(n.alarmed);
    EXPECT_EQ(n.lastPlayerPosition, Vector3(0, 0, 12));
    EXPECT_FLOAT_EQ(n.calmDownTimer, n.timeToCalmDown) << "shot at, it stays alarmed while it looks";
    EXPECT_LT(sv::math::Distance(n.desiredPosition, Vector3(0, 0, 12)), 1.0f);
    EXPECT_TRUE(n.Get<sv::Animator>()->GetBool("Hit"));
    EXPECT_FALSE(n.Get<IK>()->ikActive);
    EXPECT_FLOAT_EQ(n.Get<sv::squad::SoldierHealth>()->health, 75.0f) << "the kit's record follows";
    // While reeling, due shots are void; the hit animation's end clears it.
    const int before = gm->bulletHitCount;
    n.Shot();
    EXPECT_EQ(gm->bulletHitCount, before);
    ASSERT_TRUE(StepUntil([&] { return !n.Get<sv::Animator>()->GetBool("Hit"); }, 60));
    EXPECT_TRUE(n.Get<IK>()->ikActive);
}

// ---- death and removal --------------------------------------------------------------------

TEST_F(SoldierTest, DeathFellsTheBodyPaysTheMatchOnceAndDropsLootLater) {
    Arena({0, 0, 12}, {0.0f, 3, 0.5f});
    gm->bulletHitCount = 20;
    auto& n = CountedSoldier({0, 0, 0});
    ASSERT_EQ(gm->enemiesCount, 1);
    sv::Ref<sv::SceneObject> body(&n.object());
    Frames(30);  // it sees the player and has shots on their way
    ASSERT_TRUE(n.IsScheduled("Shot") || n.isReloading || n.alarmed);
    const int shots = gm->bulletHitCount;
    Shoot(n, "Head", 150);
    Shoot(n, "Chest", 50);  // a corpse takes no more
    Frames(1);
    EXPECT_TRUE(n.dead());
    EXPECT_EQ(gm->levelKilledEnemies, 1);
    EXPECT_EQ(gm->EnemyKills, 1);
    EXPECT_EQ(gm->bulletHitCount, shots - 4);
    EXPECT_EQ(KillText(), "1/10");
    EXPECT_FALSE(n.enabled());
    EXPECT_FALSE(n.IsScheduled("Shot")) << "shots on their way are void";
    EXPECT_FALSE(n.Get<sv::Animator>()->enabled());
    EXPECT_FALSE(n.Get<sv::NavAgent>()->enabled());
    EXPECT_FALSE(n.Get<AIControl>()->enabled());
    EXPECT_FALSE(n.Get<NPCStates>()->enabled());
    EXPECT_FALSE(n.Get<IK>()->enabled());
    EXPECT_FALSE(n.Get<sv::CapsuleCollider>()->enabled());
    for (auto* rb : n.GetAllInChildren<sv::Rigidbody>())
        EXPECT_FALSE(rb->isKinematic()) << rb->object().name();
    EXPECT_FALSE(n.transform().Find("Hips/Spine/Chest/Neck")->object().Get<sv::Collider>()->enabled());
    Frames(1);
    EXPECT_EQ(n.transform().Find("AimAssist"), nullptr);
    const int shotsAfter = gm->bulletHitCount;
    Frames(60);
    EXPECT_EQ(gm->bulletHitCount, shotsAfter) << "a dead soldier fires no more";
    EXPECT_EQ(gm->levelKilledEnemies, 1) << "paid once";
    // Loot at 1.9 s, the body gone at 2 s.
    ASSERT_TRUE(StepUntil([&] { return gm->enemiesCount == 0; }, 120));
    EXPECT_TRUE(body);
    EXPECT_FALSE(n.visibilityCheckObject);
    ASSERT_TRUE(StepUntil([&] { return !body; }, 30));
    EXPECT_EQ(gm->enemiesCount, 0);
}

TEST_F(SoldierTest, EndlessKillTextHasNoTotal) {
    MainMenuManager::otherModNum = 2;
    Arena({0, 0, 12});
    auto& n = Soldier({0, 0, 0});
    Frames(1);
    Shoot(n, "Head", 200);
    Frames(1);
    EXPECT_EQ(KillText(), "1");
    MainMenuManager::otherModNum = 0;
}

TEST_F(SoldierTest, ASoldierOffTheNavMeshIsReplacedAtOnce) {
    Arena({0, 0, 20});
    gm->enemyTime = 0;
    auto& n = CountedSoldier({0, 0, 200});  // far beyond the arena's mesh
    ASSERT_EQ(gm->enemiesCount, 1);
    sv::Ref<NPC> ref(&n);
    const std::string probe = n.object().name() + " visibilityCheckObject";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world().Find(probe), nullptr) << "its probe went with it";
    EXPECT_EQ(gm->enemiesCount, 0);
    EXPECT_GE(gm->enemyTime, 10.0f) << "the next spawn test passes at once";
}

TEST_F(SoldierTest, DestroyNowFromTheMatchTakesTheProbeAlong) {
    Arena({0, 0, 20});
    auto& n = Soldier({0, 0, 0});
    Frames(1);
    sv::Ref<sv::SceneObject> probe = n.visibilityCheckObject;
    ASSERT_TRUE(probe);
    n.Get<sv::squad::SquadAgent>()->DestroyNow();
    Frames(1);
    EXPECT_FALSE(probe);
    EXPECT_EQ(gm->levelKilledEnemies, 0);
}

// ---- behaviour states ---------------------------------------------------------------------

TEST_F(SoldierTest, TheStateChoiceFollowsAlarmTacticsAndDefaultBehaviour) {
    struct Case {
        const char* what;
        bool alarmed;
        EnemyTactics tactics;
        DefaultBehavior calm;
        float speed;
        bool headsForPlayer;
    };
    const Case cases[] = {
        {"calm follower", false, EnemyTactics::Tactical, DefaultBehavior::FollowToTarget, 0.5f, true},
        {"calm wanderer", false, EnemyTactics::Seeker, DefaultBehavior::Wander, 0.5f, false},
        {"calm idler", false, EnemyTactics::Seeker, DefaultBehavior::Idle, 3.5f, false},
        {"alarmed seeker", true, EnemyTactics::Seeker, DefaultBehavior::Idle, 1.0f, true},
        {"alarmed tactician", true, EnemyTactics::Tactical, DefaultBehavior::FollowToTarget, 1.0f, false},
        {"alarmed idler", true, EnemyTactics::Idle, DefaultBehavior::FollowToTarget, 3.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        walls.clear();
        walls.push_back({"Screen", {0, 1.5f, 8}, {8, 3, 0.4f}});
        Arena({0, 0, 16});
        auto& n = Soldier({0, 0, 0});
        auto* st = n.Get<NPCStates>();
        st->enemyTactics = c.tactics;
        st->defaultBehavior = c.calm;
        n.timeToCalmDown = 1000;
        Frames(1);
        n.alarmed = c.alarmed;
        n.calmDownTimer = c.alarmed ? 1000.0f : 0.0f;
        n.desiredPosition = n.newPosition = n.transform().position();
        n.tacticalTime = 1000;  // only the states write the destination
        n.time = 0;
        n.Get<sv::NavAgent>()->speed = 3.5f;
        Frames(2);
        EXPECT_FLOAT_EQ(n.Get<sv::NavAgent>()->speed, c.speed);
        EXPECT_EQ(n.desiredPosition == Vector3(0, 0, 16), c.headsForPlayer);
        if (c.tactics == EnemyTactics::Seeker && c.alarmed) {
            EXPECT_FLOAT_EQ(n.Get<sv::NavAgent>()->stoppingDistance, st->seekerStopingDistance);
        }
    }
}

TEST_F(SoldierTest, PatrolWalksThePointsInTurn) {
    Arena({0, 0, 28});
    std::vector<sv::Ref<sv::Transform>> points;
    for (Vector3 p : {Vector3(-6, 0, -6), Vector3(6, 0, -6)}) {
        auto& o = sv::CreateObject("Point");
        o.transform().SetPosition(p);
        points.emplace_back(&o.transform());
    }
    auto& n = Soldier({0, 0, -4});
    auto* st = n.Get<NPCStates>();
    st->defaultBehavior = DefaultBehavior::Patrol;
    st->patrolPoints = points;
    walls.clear();
    Wall("Screen", {0, 1.5f, 0}, {20, 3, 0.4f});  // keeps the player out of sight
    Frames(1);
    auto near = [&](Vector3 p) { return sv::math::Distance(n.transform().position(), p) < 1.6f; };
    ASSERT_TRUE(StepUntil([&] { return near({-6, 0, -6}); }, 1200)) << "the first point";
    ASSERT_TRUE(StepUntil([&] { return st->wayPointIndex == 1; }, 60)) << "then the next";
    ASSERT_TRUE(StepUntil([&] { return near({6, 0, -6}); }, 1200));
    ASSERT_TRUE(StepUntil([&] { return st->wayPointIndex == 0; }, 60)) << "and round again";
    ASSERT_TRUE(StepUntil([&] { return near({-6, 0, -6}); }, 1200));
    EXPECT_FLOAT_EQ(n.Get<sv::NavAgent>()->speed, st->patrolSpeed);
}

TEST_F(SoldierTest, TheTacticalSearchPicksAPlaceThePlayerCannotSee) {
    // A row of crates to hide behind, between the soldier and the player.
    for (int i = -3; i <= 3; ++i) walls.push_back({"Crate", {i * 3.0f, 0.9f, 5}, {1.6f, 1.8f, 1.6f}});
    Arena({0, 0, 20});
    auto& n = Soldier({0, 0, 2});
    Frames(1);
    sv::LogCapture log;
    int found = 0;
    for (int i = 0; i < 40; ++i) {
        const Vector3 before = n.newPosition;
        n.GetRandomPositonOutsidePlayerFOV(n.transform().position(), 6);
        if (n.newPosition == before) continue;
        ++found;
        // Hidden: the player's line to a head above the spot is blocked.
        sv::RayHit hit;
        const Vector3 eye(0, 0.9f, 20);
        const Vector3 spot = n.newPosition + Vector3(0, 1, 0);
        EXPECT_TRUE(sv::Physics::CastRay(eye, spot - eye, hit, sv::math::Distance(eye, spot) - 0.35f))
            << "spot " << n.newPosition.x << "," << n.newPosition.z;
    }
    EXPECT_GT(found, 5);
    EXPECT_FALSE(n.visibilityCheckObject->Get<sv::SphereCollider>()->enabled()) << "the probe is off again";
    n.debug = true;
    sv::Log::SetLevel(sv::LogLevel::Debug);
    n.GetRandomPositonOutsidePlayerFOV(n.transform().position(), 6);
    EXPECT_TRUE(log.Contains("Founded position is safe. Updating desiredPosition to it : Attempt ") ||
                log.Contains("No safe position found : Attempt 9"));
}

// ---- sounds, the zombie, the diagnostic lines ---------------------------------------------

TEST_F(SoldierTest, ShotsAreNeverLoudAndPainIsHeardOnlyNearby) {
    struct Case {
        float distance;
        float shot;
        bool pain;
        float painVolume;
    };
    const Case cases[] = {{5, 0.2f, true, 0.4f}, {15, 0.1333f, true, 0.1333f}, {25, 0.08f, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Restart();
        walls.clear();
        Arena({0, 0, c.distance});
        // Turned away, it does not see him and fires only the shot below.
        auto& n = Soldier({0, 0, 0}, NPCType::Human, 180);
        Frames(2);
        auto* voice = n.Get<sv::AudioSource>();
        n.Shot();
        EXPECT_NEAR(voice->volume(), c.shot, 1e-3f);
        EXPECT_EQ(voice->oneShots().back().clip, n.fireSFX);
        const size_t plays = voice->oneShots().size();
        n.PlayPainClip();
        EXPECT_EQ(voice->oneShots().size(), plays + (c.pain ? 1 : 0));
        if (c.pain) {
            EXPECT_NEAR(voice->volume(), c.painVolume, 1e-3f);
        }
    }
}

TEST_F(SoldierTest, AZombieNeverShootsButHurtsWithinReach) {
    Arena({0, 0, 6});
    auto& z = Soldier({0, 0, 0}, NPCType::Zombie);
    ASSERT_TRUE(StepUntil([&] { return playerHealth->health < 100; }, 60 * 20)) << "it walks up and strikes";
    EXPECT_LE(z.Distance, z.attackDistance + 0.3f);
    EXPECT_EQ(gm->bulletHitCount, 0) << "not a shot fired";
    EXPECT_EQ((100 - playerHealth->health) % z.damage, 0) << "blows of its full damage";
}

TEST_F(SoldierTest, DebugSoldiersSayHowLongTillTheyCalmDown) {
    Arena({0, 0, 12});
    auto& n = Soldier({0, 0, 0});
    Frames(1);
    sv::LogCapture log(sv::LogLevel::Debug);
    Frames(1);
    EXPECT_TRUE(log.Contains(n.object().name() + " Time to calm down: "));
    n.debug = false;
    log.Clear();
    Frames(1);
    EXPECT_FALSE(log.Contains("Time to calm down"));
}
