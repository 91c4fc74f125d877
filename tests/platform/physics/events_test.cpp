/*
 * Checks which contact and trigger callbacks reach the components on touching objects, how often
 * they come and what they carry. Probe components count the calls and remember the last partner;
 * the tests attach them to one or both sides, run steps and compare the counts. A touch should
 * give one Begin, Stay calls while it lasts and one End. Later tests disturb a pair from outside
 * by destroying, hiding, disabling, changing layers or loading a scene, and check that the counts
 * still add up.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.hpp"

using namespace sv;

namespace svtest {
namespace {

class EventTest : public PhysicsTest {};

TEST_F(EventTest, TriggerBeginAndEndFireOnceEachOnBothSides) {
    SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto& zoneProbe = zone.AddComponent<Probe>();
    SceneObject& ball = Ball("Ball", {-2.5f, 0, 0}, 0.25f);
    auto& ballProbe = ball.AddComponent<Probe>();
    auto& rb = *ball.Get<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity({5, 0, 0});  // through the zone in about half a second
    // The ball's front has 1.25 m to go to the zone at 5 m/s, about 13 steps. After 25 steps its
    // centre is near x = 0, inside the zone, so Begin has fired and End has not.
    Steps(25);
    EXPECT_EQ(zoneProbe.triggerBegin, 1);
    EXPECT_EQ(zoneProbe.triggerEnd, 0);
    EXPECT_GT(zoneProbe.triggerStay, 3);
    EXPECT_EQ(ballProbe.triggerBegin, 1);
    EXPECT_EQ(zoneProbe.lastOther, "Ball");
    EXPECT_EQ(ballProbe.lastOther, "Zone");
    // The ball is clear of the zone once its centre passes x = 1 + 0.25, and 50 more steps take it
    // to about 5.
    Steps(50);
    EXPECT_EQ(zoneProbe.triggerBegin, 1);
    EXPECT_EQ(zoneProbe.triggerEnd, 1);
    EXPECT_EQ(ballProbe.triggerEnd, 1);
    // An overlap with a trigger is reported through the trigger calls alone, not as a contact too.
    EXPECT_EQ(zoneProbe.contactBegin + ballProbe.contactBegin, 0);
    EXPECT_GT(ball.transform().position().x, 2.0f);  // triggers do not stop anything
}

TEST_F(EventTest, ContactsReportPointsNormalImpactSpeedAndImpulse) {
    Floor();
    SceneObject& ball = Ball("Ball", {0, 2, 0}, 0.25f, 2);
    auto& probe = ball.AddComponent<Probe>();
    auto& floorProbe = engine->world.Find("Floor")->AddComponent<Probe>();
    Steps(60);
    EXPECT_EQ(probe.contactBegin, 1);
    EXPECT_EQ(floorProbe.contactBegin, 1);
    EXPECT_GT(probe.contactStay, 5);
    const Contact& c = probe.lastBegin;
    EXPECT_EQ(c.thisCollider(), ball.Get<SphereCollider>());
    EXPECT_EQ(c.object()->name(), "Floor");
    // The floor has a collider but no body, so the other side's rigidbody is null and callers have
    // to allow for that.
    EXPECT_EQ(c.rigidbody(), nullptr);
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
    // A fall of 1.75 m gives about 5.9 m/s. The report holds the speed before the impact was
    // resolved; afterwards it would be near zero.
    EXPECT_LT(c.relativeVelocity.y, -5.0f);  // it fell about 1.75 m
    EXPECT_GT(c.impulse.y, 0.0f);
    EXPECT_EQ(floorProbe.lastBegin.collider(), ball.Get<SphereCollider>());
    // Both sides get the same contact, with the normal turned to suit the receiver.
    EXPECT_LT(floorProbe.lastBegin.GetContact(0).normal.y, -0.99f);
    // Lifting the ball away ends the contact, once.
    ball.transform().SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(probe.contactEnd, 1);
    EXPECT_EQ(floorProbe.contactEnd, 1);
}

TEST_F(EventTest, ReportsReachTheChildAndTheBodyObject) {
    Floor();
    SceneObject& body = CreateObject("Body");
    body.transform().SetPosition({0, 1, 0});
    body.AddComponent<Rigidbody>();
    auto& bodyProbe = body.AddComponent<Probe>();
    SceneObject& foot = CreateObject("Foot", &body.transform());
    foot.transform().SetLocalPosition({0, -0.5f, 0});
    foot.AddComponent<BoxCollider>(Vector3(0.4f));
    auto& footProbe = foot.AddComponent<Probe>();
    Steps(60);
    EXPECT_EQ(footProbe.contactBegin, 1);
    EXPECT_EQ(bodyProbe.contactBegin, 1);
    // The body's report names the foot's collider, which lets a parent tell which of its parts was
    // touched.
    EXPECT_EQ(bodyProbe.lastBegin.thisCollider(), foot.Get<BoxCollider>());
}

TEST_F(EventTest, DestroyingAnObjectInsideItsOwnContactCallbackIsSafe) {
    Floor();
    SceneObject& a = Ball("A", {0, 1, 0}, 0.25f);
    SceneObject& b = Ball("B", {2, 1, 0}, 0.25f);
    auto& pa = a.AddComponent<Probe>();
    // The object is only marked here and goes at the end of the frame, so the callback can return
    // through a living Probe.
    pa.onContactBegin = [](Probe& self) { Destroy(self.object()); };
    auto& pb = b.AddComponent<Probe>();
    pb.onContactBegin = [](Probe& self) { self.object().SetActive(false); };
    auto& floorProbe = engine->world.Find("Floor")->AddComponent<Probe>();
    // A Ref turns false once its object is gone. After the steps the plain reference a must not be
    // used, so the check goes through ra.
    Ref<SceneObject> ra(&a), rbRef(&b);
    Steps(60);
    EXPECT_FALSE(ra);  // gone at the end of its frame
    ASSERT_TRUE(rbRef);
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_EQ(pb.contactBegin, 1);
    // Each ball landed once, giving the floor two Begin calls, but only the hidden ball gives it
    // an End.
    EXPECT_EQ(floorProbe.contactBegin, 2);
    // The hidden ball left the world; the floor hears the end of that contact.
    EXPECT_EQ(floorProbe.contactEnd, 1);
    Steps(30);
    // More steps bring nothing new, since an inactive object has no collider in the world to touch
    // with.
    EXPECT_EQ(pb.contactBegin, 1);
}

TEST_F(EventTest, DisabledComponentsAndRemovedCollidersHearNothingMore) {
    SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto& zoneProbe = zone.AddComponent<Probe>();
    SceneObject& ball = Ball("Ball", {0, 0, 0}, 0.25f);
    ball.Get<Rigidbody>()->SetUseGravity(false);
    auto& ballProbe = ball.AddComponent<Probe>();
    ballProbe.SetEnabled(false);
    Steps(2);
    EXPECT_EQ(zoneProbe.triggerBegin, 1);
    EXPECT_EQ(ballProbe.triggerBegin, 0);
    ballProbe.SetEnabled(true);
    zone.Get<BoxCollider>()->SetEnabled(false);  // the zone's other components still hear the end
    Steps(2);
    EXPECT_EQ(zoneProbe.triggerEnd, 1);
    // The ball's probe hears this End although it was disabled for the Begin, so a component
    // cannot count on the two being paired.
    EXPECT_EQ(ballProbe.triggerEnd, 1);
    // The count is taken after the End, so any later Stay would show up as a difference.
    const int stays = zoneProbe.triggerStay;
    Steps(5);
    EXPECT_EQ(zoneProbe.triggerStay, stays);
}

TEST_F(EventTest, IgnoredLayersFireNoTriggers) {
    SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 4, true);
    auto& probe = zone.AddComponent<Probe>();
    SceneObject& ball = Ball("Ball", {0, 0, 0}, 0.25f);
    ball.SetLayer(5);
    ball.Get<Rigidbody>()->SetUseGravity(false);
    Physics::IgnoreLayerCollision(4, 5);
    Steps(3);
    EXPECT_EQ(probe.triggerBegin, 0);
    // The two already overlap, so lifting the rule alone must start the touch and fire Begin
    // without any movement.
    Physics::IgnoreLayerCollision(4, 5, false);
    Steps(3);
    EXPECT_EQ(probe.triggerBegin, 1);
    // Moving the object to an ignored layer ends the overlap.
    Physics::IgnoreLayerCollision(4, 6);
    ball.SetLayer(6);
    Steps(3);
    EXPECT_EQ(probe.triggerEnd, 1);
}

TEST_F(EventTest, StaticAndKinematicSolidsDoNotReportContactsWithEachOther) {
    Box("Wall", {0, 0, 0}, {2, 2, 2});
    // The boxes overlap by 1.5 m along x, so the zero below comes from the kind of bodies and not
    // from a gap.
    SceneObject& door = Box("Door", {0.5f, 0, 0}, {2, 2, 2});
    door.AddComponent<Rigidbody>().SetKinematic(true);
    auto& probe = door.AddComponent<Probe>();
    Steps(5);
    EXPECT_EQ(probe.contactBegin, 0);
}

TEST_F(EventTest, ASceneLoadStartsAFreshWorldButKeepsSurvivors) {
    // The new scene builds nothing, so whatever the ray finds afterwards must have come over from
    // the old one.
    engine->scenes.Register(1, "one", [](Engine&) {});
    SceneObject& keeper = Box("Keeper", {0, 0, 10}, {2, 2, 1});
    KeepAcrossScenes(keeper);
    // This box stands in front of the keeper, with its face at z = 4.5 against 9.5, and would take
    // the ray if it survived the load.
    Box("Gone", {0, 0, 5}, {2, 2, 1});
    Steps(2);
    engine->scenes.Load(1);
    Frames(2);
    RayHit hit;
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object()->name(), "Keeper");
    Floor();
    // Landing a new ball on a new floor shows that the fresh world also simulates and does not
    // merely answer rays.
    SceneObject& ball = Ball("Ball", {0, 1, 0}, 0.25f);
    Steps(60);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f);
}

}  // namespace
}  // namespace svtest
