// The basic agent of the practice arena, built from its real template in a small arena: what
// it does at each distance from its target, its multi-ray shots, its own body in the line of
// fire, and its turn when hurt.
#include <gtest/gtest.h>

#include "content/battle/Arena.hpp"
#include "content/practice/BasicAgent.hpp"
#include "enemies/AIAttack.hpp"
#include "enemies/AIBehaviour.hpp"
#include "enemies/AIHealth.hpp"
#include "enemies/EnemyFixture.hpp"
#include "enemies/FieldOfView.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace {

using svtest::EnemyFixture;

class BasicAgent : public EnemyFixture {
  protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        content::RegisterGameLayers();
        Floor(40);
        Bake();
    }
    // A target the agent sees: on the player's layer, with hit points that count the shots.
    AIHealth& Target(sv::Vector3 at) {
        auto& p = Player(at);
        p.SetLayer(content::kLayerPlayer);
        auto& h = p.AddComponent<AIHealth>();
        h.health = h.maxHealth = 10000;
        sv::Physics::SyncTransforms();  // where it stands before anyone looks
        return h;
    }
    AIBehaviour& Agent(sv::Vector3 at, float shootDistance, float maxFollow) {
        sv::SceneObject& a = sv::Spawn(content::BasicAgentPrefab(), at, sv::math::kIdentity);
        auto& mind = *a.Get<AIBehaviour>();
        mind.shootDistance = shootDistance;
        mind.maxFollowDistance = maxFollow;
        mind.attack.shoot.delay = 0;  // a template delay of 0 fires on every frame it shoots
        a.Get<FieldOfView>()->viewRadius = 60;
        return mind;
    }
};

struct Band {
    float distance;
    bool stopped, shoots, keepsTarget;
    int walks;  // -1 backs away from the target, +1 walks to it, 0 neither
};

TEST_F(BasicAgent, EachDistanceBandHasItsMove) {
    // shootDistance 10, maxFollowDistance 20.
    const Band bands[] = {
        {3, false, true, true, -1},      // within half: backs off, firing
        {5, false, true, true, -1},      // exactly half
        {7, true, true, true, 0},        // stands and fires
        {10, true, true, true, 0},       // exactly the shooting distance
        {10.5f, false, false, true, 1},  // just beyond: follows without a shot
        {25, false, false, false, 0},    // beyond the follow distance: dropped
    };
    for (const Band& b : bands) {
        SCOPED_TRACE(b.distance);
        AIBehaviour& mind = Agent({0, 0, 0}, 10, 20);
        Frames(2);
        // At the agent's own height on the mesh, so the distances are exact.
        AIHealth& target = Target({0, mind.transform().position().y, b.distance});
        mind.object().Get<FieldOfView>()->FindVisibleTargets();
        Frames(1);  // one decision
        auto* nav = mind.navMeshAgent.get();
        ASSERT_NE(nav, nullptr);
        EXPECT_EQ(nav->isStopped, b.stopped);
        EXPECT_EQ(target.health < 10000, b.shoots);
        EXPECT_EQ(mind.Target() != nullptr, b.keepsTarget);
        const float dz = nav->destination().z - mind.transform().position().z;
        if (b.walks < 0) {
            EXPECT_LT(dz, -1.0f);
        } else if (b.walks > 0) {
            EXPECT_GT(dz, 5.0f);
        }
        sv::Destroy(target.object());
        sv::Destroy(mind.object());
        Frames(1);
    }
}

TEST_F(BasicAgent, ADeadTargetIsNoTargetAndADestroyedOneIsLetGo) {
    AIHealth& target = Target({0, 0, 7});
    AIBehaviour& mind = Agent({0, 0, 0}, 10, 20);
    Frames(15);
    ASSERT_NE(mind.Target(), nullptr);
    target.health = 0;
    Frames(20);  // the view refreshes five times a second
    EXPECT_EQ(mind.Target(), nullptr);
    target.health = 100;
    Frames(20);
    ASSERT_NE(mind.Target(), nullptr);
    sv::Destroy(target.object());
    Frames(2);
    EXPECT_EQ(mind.Target(), nullptr);
}

TEST_F(BasicAgent, FiveRaysAShotAreFiveHitsThroughItsOwnBody) {
    AIHealth& target = Target({0, 0, 6});
    sv::SceneObject& shooter = sv::CreateObject("Shooter");
    shooter.AddComponent<AIHealth>();
    // Its own body around the muzzle and its own arm just ahead of it, in the line of fire.
    shooter.AddComponent<sv::BoxCollider>(sv::Vector3(0.6f, 2, 0.6f), sv::Vector3(0, 1, 0));
    auto& arm = sv::CreateObject("Arm", &shooter.transform());
    arm.transform().SetLocalPosition({0, 1.4f, 0.6f});
    arm.AddComponent<sv::BoxCollider>(sv::Vector3(0.3f, 0.3f, 0.2f));
    auto& muzzle = sv::CreateObject("Muzzle", &shooter.transform());
    muzzle.transform().SetLocalPosition({0, 1.4f, 0.1f});
    // Another agent's aim-assist volume half way: shots go through it.
    auto& bystander = sv::CreateObject("Bystander");
    bystander.transform().SetPosition({0, 0, 3});
    auto& bystanderHealth = bystander.AddComponent<AIHealth>();
    auto& aimBox = sv::CreateObject("AIBox", &bystander.transform());
    aimBox.SetTag("AIBox");
    aimBox.AddComponent<sv::BoxCollider>(sv::Vector3(1.1f, 2, 0.2f), sv::Vector3(0, 1, 0)).SetTrigger(true);
    Frames(1);
    AIAttack attack;
    attack.attackPoint = &muzzle.transform();
    attack.shoot.rayBullet = std::make_shared<RayBullet>();
    attack.shoot.rayBullet->damage = 7;
    attack.shoot.rayBullet->numberbullet = 5;
    attack.shoot.rayBullet->variance = 4;
    attack.shoot.attackRange = 30;
    attack.shoot.delay = 0.5f;
    attack.Initialize(nullptr);
    attack.Shoot(target.transform().position() + sv::Vector3(0, 1, 0));  // still counting down
    EXPECT_EQ(target.health, 10000);
    engine->Step();
    for (int i = 0; i < 40 && target.health == 10000; ++i) {
        attack.Shoot(target.transform().position() + sv::Vector3(0, 1, 0));
        engine->Step();
    }
    EXPECT_EQ(target.health, 10000 - 5 * 7);
    EXPECT_EQ(shooter.Get<AIHealth>()->health, 100);
    EXPECT_EQ(bystanderHealth.health, 100);
    // The spread turned only the muzzle, and the muzzle is put back.
    EXPECT_NEAR(muzzle.transform().localRotation().w, 1.0f, 1e-5f);
}

TEST_F(BasicAgent, HurtItTurnsToWhatIsBehindIt) {
    // Far from the world's origin, so "behind the agent" and "behind the origin" differ.
    AIBehaviour& mind = Agent({20, 0, 5}, 10, 20);
    mind.transform().SetRotation(sv::math::Euler(0, 30, 0));
    Frames(2);
    const sv::Quaternion before = mind.transform().rotation();
    const sv::Vector3 forward = mind.transform().forward();
    mind.health->SetHealth(mind.health->Health() - 10);
    engine->Step();
    sv::Vector3 behind = -forward;
    const sv::Quaternion expected =
        sv::math::Slerp(before, sv::math::LookRotation(behind), sv::Time().FrameTime() * 3);
    EXPECT_NEAR(glm::dot(mind.transform().forward(), expected * sv::Vector3(0, 0, 1)), 1.0f, 1e-4f);
    EXPECT_LT(glm::dot(mind.transform().forward(), forward), 0.9999f);
}

TEST_F(BasicAgent, OutOfHealthItFallsAndGoesAfterItsDelay) {
    AIBehaviour& mind = Agent({0, 0, 0}, 10, 20);
    mind.timeBeforeDestory = 1;
    int told = 0;
    mind.onDied = [&](AIBehaviour&) { ++told; };
    Frames(2);
    sv::Ref<sv::SceneObject> body(&mind.object());
    mind.health->TakeDamage(DamageInfo(150));
    EXPECT_EQ(mind.health->Health(), -50);  // no clamping
    Frames(2);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(mind.navMeshAgent->enabled());
    for (auto* rb : body->GetAllInChildren<sv::Rigidbody>(true)) EXPECT_FALSE(rb->isKinematic());
    Frames(70);
    EXPECT_FALSE(body);
    EXPECT_EQ(told, 1);
}

}  // namespace
