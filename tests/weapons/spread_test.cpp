// Bullet spread by weapon state and the recoil's kick and climb.
#include <cmath>

#include "WeaponScene.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/physics/CharacterController.hpp"
#include "weapons/SpreadSystem.hpp"

namespace {

using namespace wtest;

// Drives a SpreadSystem directly and reads its effect from rotations, in three parts. The first
// picks a table entry by the weapon's state flags and checks the angles written to an aim
// transform. The second runs the recoil on a player rig, where one call both kicks the camera and
// moves the look target, and frames then let the kick settle. The last fires a whole weapon at a
// target, to show that its rounds ignore the spread.
class SpreadTest : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        auto& w = world().Create("Weapon");
        states = &w.AddComponent<WeaponAnimationSystem>();
        aim = &world().Create("Aim", &w.transform()).transform();
    }
    // Clears every flag before setting one, so a state left from an earlier step can't decide the
    // match.
    void Only(int state) {
        states->stateValue.fill(false);
        states->stateValue[static_cast<size_t>(state)] = true;
    }
    // The aim's local angles in degrees, folded into -180 to 180 so that small negative spreads
    // compare directly: 355 reads as -5.
    sv::Vector3 Aim() const {
        sv::Vector3 e = sv::math::EulerAngles(aim->localRotation());
        for (int i = 0; i < 3; ++i)
            if (e[i] > 180) e[i] -= 360;
        return e;
    }
    WeaponAnimationSystem* states = nullptr;
    sv::Transform* aim = nullptr;
    SpreadSystem spread;
};

// Each range here has equal ends, so the random pick has one possible result: of the two Idle
// entries the later gives x 3 and y 4.
TEST_F(SpreadTest, TheEntryForTheWeaponsStateDecidesAndTheLastMatchWins) {
    spread.bulletSpreadParams = {{"Idle", 1, 1, 2, 2}, {"Walk", 9, 9, 9, 9}, {"Idle", 3, 3, 4, 4}};
    Only(WeaponAnimationSystem::Idle);
    spread.BulletSpreadProcessing(*aim, states);
    EXPECT_NEAR(Aim().x, 3, 1e-3f);
    EXPECT_NEAR(Aim().y, 4, 1e-3f);
    Only(WeaponAnimationSystem::Walk);
    spread.BulletSpreadProcessing(*aim, states);
    EXPECT_NEAR(Aim().x, 9, 1e-3f);
    // "Fire" outranks every other state, even one listed before it.
    spread.bulletSpreadParams.push_back({"Fire", -5, -5, 6, 6});
    // Set directly rather than through Only, which would clear Walk: both flags must be on for
    // Fire to outrank it.
    states->stateValue[WeaponAnimationSystem::Fire] = true;
    EXPECT_EQ(states->ActiveState(), "Fire");
    spread.BulletSpreadProcessing(*aim, states);
    EXPECT_NEAR(Aim().x, -5, 1e-3f);
    EXPECT_NEAR(Aim().y, 6, 1e-3f);
}

// The first call meets an empty table, the second a table with only Idle while the state is Run;
// the starting angles 1 and 2 must survive both.
TEST_F(SpreadTest, NoEntryOrNoMatchLeavesTheAimPoint) {
    aim->SetLocalRotation(sv::math::Euler(1, 2, 0));
    Only(WeaponAnimationSystem::Run);
    spread.BulletSpreadProcessing(*aim, states);
    spread.bulletSpreadParams = {{"Idle", 5, 5, 5, 5}};
    spread.BulletSpreadProcessing(*aim, states);
    EXPECT_NEAR(Aim().x, 1, 1e-3f);
    EXPECT_NEAR(Aim().y, 2, 1e-3f);
}

TEST_F(SpreadTest, ARangeWrittenBackwardsStaysBetweenItsEnds) {
    spread.bulletSpreadParams = {{"Idle", 2, 5, 1, -1}};  // max 2 below min 5; max 1 above min -1
    Only(WeaponAnimationSystem::Idle);
    // The pick is random, so one draw could land inside by luck; fifty make a wrong range likely
    // to show.
    for (int i = 0; i < 50; ++i) {
        spread.BulletSpreadProcessing(*aim, states);
        EXPECT_GE(Aim().x, 2 - 1e-3f);
        EXPECT_LE(Aim().x, 5 + 1e-3f);
    }
}

// A player with the look kit, its camera holder the recoil's camera.
class RecoilTest : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        auto& p = world().Create("Player");
        p.AddComponent<sv::CharacterController>();
        cam = &world().Create("Camera", &p.transform()).transform();
        look = &p.AddComponent<sv::FirstPersonController>();
        // Empty input keeps the mouse out of it: a change of pitch comes from the recoil alone.
        look->readInput = [] { return sv::FpsInput{}; };
        spread.Initialize(cam, look);
        spread.amplitudeX = 0.05f;
        spread.force = 20;
        spread.speed = 0.3f;
        Frames(2);
    }
    sv::Transform* cam = nullptr;
    sv::FirstPersonController* look = nullptr;
    SpreadSystem spread;
};

TEST_F(RecoilTest, EachShotKicksTheCameraAndRaisesTheLookUnlessLocked) {
    const float dt = sv::Time().FrameTime();
    spread.CameraSpreadProcessing();
    // The look target's x went down by speed x dt (then normalised): the view is raised.
    const float s = spread.speed * dt;
    // A quaternion with w 1 and x -s, normalised, turns by twice atan(s). With a frame of 1/60 s,
    // s is 0.3 / 60 = 0.005 and the pitch about -0.57 degrees.
    EXPECT_NEAR(look->pitch(), -2 * std::atan(s) * sv::math::kRad2Deg, 1e-3f);
    EXPECT_LT(cam->localRotation().x, 0.0f) << "the camera kicks up";
    Frames(60);
    EXPECT_NEAR(look->pitch(), -2 * std::atan(s) * sv::math::kRad2Deg, 1e-3f) << "the raise stays";
    EXPECT_NEAR(sv::math::Angle(cam->localRotation(), sv::math::Euler(look->pitch(), 0, 0)), 0, 0.05f)
        << "the kick settles back onto the look";
    const float before = look->pitch();
    spread.lockCamera = true;
    spread.CameraSpreadProcessing();
    EXPECT_FLOAT_EQ(look->pitch(), before) << "a locked camera keeps its look target";
}

TEST_F(RecoilTest, NoForceNoKickAndBrokenNumbersChangeNothing) {
    spread.force = 0;
    // The lock holds the look target still, and no frame runs before the comparison, so the exact
    // match tests the kick alone.
    spread.lockCamera = true;
    const sv::Quaternion q = cam->localRotation();
    spread.CameraSpreadProcessing();
    EXPECT_EQ(cam->localRotation(), q);
    spread.force = 20;
    spread.amplitudeX = std::nanf("");
    spread.CameraSpreadProcessing();
    const sv::Quaternion r = cam->localRotation();
    EXPECT_TRUE(std::isfinite(r.w) && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
    EXPECT_NEAR(glm::length(r), 1.0f, 1e-4f);
    // A zero quaternion has no length to divide by, so normalising it would give NaN and spoil the
    // pitch.
    look->SetCameraTargetRotation(sv::Quaternion(0, 0, 0, 0));  // zero: ignored
    look->SetCameraTargetRotation(sv::Quaternion(std::nanf(""), 0, 0, 0));
    EXPECT_TRUE(std::isfinite(look->pitch()));
}

class RaySpreadTest : public WeaponScene {};

TEST_F(RaySpreadTest, RaysGoAlongTheViewWhateverTheSpread) {
    auto& w = AddWeapon("Rifle", 20, [](WeaponAttackSystem& a, WeaponReloadSystem&) {
        // At 25 degrees a round would be 12 x tan 25, about 5.6 units, off after 12 units, so a
        // spread applied to the rays would show as lost hits.
        a.spreadSystem.bulletSpreadParams = {
            {"Idle", -25, 25, -25, 25}, {"Fire", -25, 25, -25, 25}, {"TakeUp", -25, 25, -25, 25}};
    });
    AimAtHeight(w, kChestY);
    Soldier s = AddSoldier({0, 0, 12});
    Frames(2);
    for (int i = 0; i < 8; ++i) {
        Script().Tap("Fire");
        Frames(8);
    }
    EXPECT_EQ(Rounds(w), 22);
    EXPECT_FLOAT_EQ(s.h().health, 1000 - 8 * 20.0f) << "every round hit the chest straight ahead";
}

}  // namespace
