// Firing: body-zone damage, killing headshots, rate of fire under held and automatic fire,
// dry fire, the weapons fired by their animation, shotgun pellets and the aim probe.
#include <cmath>

#include "WeaponScene.hpp"
#include "platform/kits/ObjectPool.hpp"
#include "weapons/Grenade.hpp"

namespace {

using namespace wtest;

// Scripted weapons fire at soldiers or walls in a small scene, and the tests read the outcome from
// health, rounds, played sounds, floating texts and crosshair colour. A typical test adds a weapon
// and a target, aims, lets a frame or two pass so that the weapon is drawn, then presses the fire
// button and steps more frames. The tests of animation-fired weapons call the shot method directly
// instead, and those shots take effect within the call. Match counters, crosshair and inventory
// come from the fixture and keep their state for the whole test, so loops clean up or compare
// against a count taken beforehand.
class AttackTest : public WeaponScene {};

// One row of the damage table. The weapon's set damage, the health really lost and the number
// shown to the player are separate values and can all differ: a chest hit at 80 takes 105 health
// but shows "80".
struct ZoneCase {
    const char* zone;
    float height;
    int damage;
    float applied;
    const char* shown;  // the floating number
    sv::Color colour;
    float push;
};

// Pins where each zone changes its rule. Both head rows add 45 (50 becomes 95, 80 becomes 125).
// The chest adds 25 at 75 and 80 but nothing at 50. The upper zone takes off 10 at 75 yet deals
// the full 80 at 80, and the lower one takes off 15 at 75 yet deals the full 76 at 76, while the
// number shown is still the reduced one, 70 and 61.
TEST_F(AttackTest, BodyZonesDealTheirDamage) {
    const sv::Color orange = floating->Orange, red = floating->Red, white = sv::Color::White();
    // clang-format off
    const ZoneCase cases[] = {
        {"Head", kHeadY, 50, 95, "95", red, 20},      {"Head", kHeadY, 80, 125, "100", red, 20},
        {"Chest", kChestY, 80, 105, "80", orange, 2}, {"Chest", kChestY, 75, 100, "75", orange, 2},
        {"Chest", kChestY, 50, 50, "50", orange, 2},  {"Upper", kUpperY, 80, 80, "70", white, 2},
        {"Upper", kUpperY, 75, 65, "65", white, 2},   {"Lower", kLowerY, 75, 60, "60", white, 2},
        {"Lower", kLowerY, 76, 76, "61", white, 2},
    };
    // clang-format on
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.damage));
        auto& w = AddWeapon("Rifle", c.damage);
        Soldier s = AddSoldier({0, 0, 10});
        AimAtHeight(w, c.height);
        Frames(1);  // drawn and ready
        // Other texts may already be in the scene, so the check below looks for exactly one more
        // and reads the last of the list as the new one.
        const size_t numbersBefore = world().FindAll<sv::Text>().size();
        Script().Hold("Fire", 1);
        Frames(2);
        EXPECT_FLOAT_EQ(1000 - s.h().health, c.applied);
        EXPECT_NEAR(glm::length(s.h().lastPush()), c.push, 1e-4f);
        const auto texts = world().FindAll<sv::Text>();
        ASSERT_EQ(texts.size(), numbersBefore + 1);
        EXPECT_EQ(texts.back()->text(), c.shown);
        EXPECT_EQ(texts.back()->color, c.colour);
        // The next row puts its soldier on the same spot, so this one and its weapon must be gone
        // first or they would disturb the next shot.
        sv::Destroy(w.object());
        sv::Destroy(*s.root.get());
        Frames(1);
    }
}

// The ray stops at the first collider it meets, so a box that is not a body zone shields the chest
// behind it.
TEST_F(AttackTest, OtherCollidersOfASoldierTakeNothing) {
    auto& w = AddWeapon("Rifle", 50);
    Soldier s = AddSoldier({0, 0, 10}, 1000, true);  // the aim box stands in front
    AimAtHeight(w, kChestY);
    Frames(1);
    Script().Hold("Fire", 1);
    Frames(2);
    EXPECT_FLOAT_EQ(s.h().health, 1000);
    EXPECT_EQ(world().Find("Blood(Clone)"), nullptr) << "the aim box does not bleed";
}

TEST_F(AttackTest, KillingHeadshotCountsOnceAndPlaysItsCue) {
    // A delay of 0.05 s is three frames at 60 a second, short enough for the second, killing hit
    // (150 - 95 = 55 left, then dead) to fall within the six frames below.
    auto& w = AddWeapon("Rifle", 50, [](WeaponAttackSystem& a, WeaponReloadSystem&) { a.delay = 0.05f; });
    Soldier s = AddSoldier({0, 0, 10}, 150);
    AimAtHeight(w, kHeadY);
    Script().Press("Fire");
    Frames(6);  // two head hits kill (95 each); later hits land on a corpse
    Script().Release("Fire");
    Frames(1);
    EXPECT_TRUE(s.agent->dead());
    // Neither the first head hit, which does not kill, nor hits on the corpse may raise the count.
    EXPECT_EQ(gm->headShots, 1);
    EXPECT_EQ(Played("HeadShot"), 1u);
    EXPECT_EQ(gm->levelKilledEnemies, 1) << "the kill reached the match";
    sv::Transform* popup = gm->hudManager->transform().Find("HeadShotPopup(Clone)");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->localPosition(), sv::Vector3(0, -110, 0));
    EXPECT_GT(world().FindAll<sv::Text>().size(), 0u);
}

TEST_F(AttackTest, BodyKillIsNoHeadshot) {
    auto& w = AddWeapon("Rifle", 200);
    Soldier s = AddSoldier({0, 0, 10}, 100);
    AimAtHeight(w, kChestY);
    Frames(1);
    Script().Hold("Fire", 1);
    Frames(2);
    EXPECT_TRUE(s.agent->dead());
    EXPECT_EQ(gm->headShots, 0);
    EXPECT_EQ(Played("HeadShot"), 0u);
}

TEST_F(AttackTest, ProtectedSoldierNeitherBleedsNorTakesDamage) {
    auto& w = AddWeapon("Rifle", 50);
    Soldier s = AddSoldier({0, 0, 10}, 100);
    s.h().isProtectionActive = true;
    AimAtHeight(w, kHeadY);
    Frames(1);
    Script().Hold("Fire", 1);
    Frames(2);
    EXPECT_FLOAT_EQ(s.h().health, 100);
    EXPECT_EQ(world().Find("Blood(Clone)"), nullptr);
    EXPECT_TRUE(world().FindAll<sv::Text>().empty());
    EXPECT_EQ(Rounds(w), 29) << "the shot still costs a round";
}

// Frames on which a shot left, over a number of frames of held fire.
std::vector<int> ShotFrames(WeaponScene& scene, WeaponAttackSystem& w, int frames,
                            const std::function<void()>& step) {
    std::vector<int> out;
    int last = w.weaponReloadSystem->bulletCount;
    for (int f = 0; f < frames; ++f) {
        step();
        const int now = w.weaponReloadSystem->bulletCount;
        // A shot is seen only as a drop in the round count. A refill just raises the reference
        // value, and several rounds lost in one step would be recorded once, so each step should
        // advance a single frame.
        if (now < last) out.push_back(f);
        last = now;
    }
    return out;
}

TEST_F(AttackTest, RateOfFireHoldsUnderHeldFire) {
    auto& w = AddWeapon("Rifle", 10, [](WeaponAttackSystem& a, WeaponReloadSystem& r) {
        a.delay = 0.1f;
        // A hundred rounds outlast the two seconds of fire, so no reload can stretch a gap.
        r.bulletCount = r.maxBulletCount = 100;
    });
    AddWall(20);
    Frames(1);
    Script().Press("Fire");
    const auto shots = ShotFrames(*this, w, 120, [this] { Frames(1); });
    // 0.1 s is six frames at 60 a second. Over 120 frames, gaps of six give 20 shots and gaps of
    // seven give 18, so the bounds leave a little room on both sides.
    ASSERT_GE(shots.size(), 17u);
    ASSERT_LE(shots.size(), 21u);
    for (size_t i = 1; i < shots.size(); ++i) {
        const int gap = shots[i] - shots[i - 1];
        EXPECT_TRUE(gap == 6 || gap == 7) << "gap " << gap;
    }
}

TEST_F(AttackTest, AutoFireFollowsTheAimProbe) {
    sv::Preferences().SetInt("Tick2", 1);  // the saved auto-shoot setting
    auto& w = AddWeapon("Rifle", 1, [](WeaponAttackSystem& a, WeaponReloadSystem& r) {
        a.delay = 0.1f;
        r.bulletCount = r.maxBulletCount = 100;
    });
    // At one damage a shot the soldier must outlive the whole test, as a dead target would end the
    // automatic fire early.
    Soldier s = AddSoldier({0, 0, 10}, 100000);
    AimAtHeight(w, kChestY);
    // Over the enemy the crosshair turns red and the weapon fires by itself, at its own rate.
    const auto shots = ShotFrames(*this, w, 60, [this] { Frames(1); });
    EXPECT_TRUE(gm->autoShoot);
    EXPECT_EQ(crosshair->up->color, crosshair->redColor);
    ASSERT_GE(shots.size(), 8u);
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i] - shots[i - 1], 6);
    // Over empty sky nothing changes; over scenery it stops.
    AimAtHeight(w, 50);
    w.attackPoint->SetRotation(sv::math::Euler(-80, 0, 0));
    // The probe now hits nothing, and it keeps its last verdict: only a hit on something else
    // switches the fire off.
    Frames(10);
    EXPECT_TRUE(gm->autoShoot);
    EXPECT_EQ(crosshair->up->color, crosshair->redColor);
    sv::Destroy(*s.root.get());
    AddWall(30);
    AimAtHeight(w, 1);
    Frames(12);
    EXPECT_FALSE(gm->autoShoot);
    EXPECT_EQ(crosshair->up->color, crosshair->greenColor);
    const int rounds = Rounds(w);
    // Thirty frames are five delays, ample time for a stray shot to show.
    Frames(30);
    EXPECT_EQ(Rounds(w), rounds);
}

TEST_F(AttackTest, WithoutAutoShootTheProbeOnlyColours) {
    auto& w = AddWeapon("Rifle", 1);
    AddSoldier({0, 0, 10});
    AimAtHeight(w, kChestY);
    Frames(5);
    EXPECT_FALSE(gm->autoShoot);
    EXPECT_EQ(crosshair->up->color, crosshair->redColor);
    EXPECT_EQ(Rounds(w), 30);
}

TEST_F(AttackTest, SquadSoldiersOfTheOtherSideAreTargets) {
    auto& w = AddWeapon("Rifle", 1);
    Soldier s = AddSoldier({0, 0, 10});
    s.root->SetTag("AI");
    AimAtHeight(w, kChestY);
    // Team 1 comes last so that the crosshair has to turn back from red to green, which a colour
    // that merely stuck would fail.
    for (int team : {0, 2, 1}) {
        s.agent->team = team;
        Frames(2);
        EXPECT_EQ(crosshair->up->color, team == 1 ? crosshair->greenColor : crosshair->redColor) << team;
    }
}

TEST_F(AttackTest, EmptyMagazineClicksOncePerPress) {
    auto& w = AddWeapon("Rifle", 10, [](WeaponAttackSystem&, WeaponReloadSystem& r) {
        r.bulletCount = 1;
        // With no reserve the weapon cannot reload, so it stays empty after its single round.
        r.clipCount = 0;
    });
    AddWall(20);
    Frames(1);
    Script().Press("Fire");
    Frames(30);
    Script().Release("Fire");
    Frames(1);
    EXPECT_EQ(Rounds(w), 0);
    EXPECT_EQ(Played("Shot"), 1u);
    EXPECT_EQ(Played("DryClick"), 0u) << "holding on after the last round is silent";
    for (int i = 0; i < 3; ++i) {
        Script().Hold("Fire", 1);
        // The pause lets the weapon's delay run out, since the delay also spaces the clicks.
        Frames(12);
    }
    EXPECT_EQ(Played("DryClick"), 3u);
    EXPECT_EQ(Played("OutOfAmmo"), 3u);
    // The click sounds at the weapon's own volume times the saved sound volume.
    EXPECT_FLOAT_EQ(sv::Audio().LastPlayed("DryClick")->volume, 0.5f);
}

TEST_F(AttackTest, AnimationFiredWeaponsIgnoreTheButton) {
    AddWall(20);
    // The set-up matches that of "Rifle", which does fire on the button, so the object's name
    // decides. The spelling "snniper" is part of that name and must stay.
    for (const char* name : {"Shotgun_X", "AWM_snniper", "CrossBow", "Revolver", "Grenade"}) {
        SCOPED_TRACE(name);
        auto& w = AddWeapon(name, 10);
        Frames(1);
        Script().Press("Fire");
        Frames(20);
        Script().Release("Fire");
        Frames(1);
        EXPECT_EQ(Rounds(w), 30);
        w.weaponReloadSystem->bulletCount = 0;
        w.weaponReloadSystem->clipCount = 0;
        // Played sounds add up over the loop, so each weapon is measured from the count before its
        // own press.
        const size_t clicks = Played("DryClick");
        Script().Hold("Fire", 1);
        Frames(10);
        EXPECT_EQ(Played("DryClick"), clicks + 1) << "an empty one still clicks";
        sv::Destroy(w.object());
        Frames(1);
    }
}

TEST_F(AttackTest, AnimationEventFiresOneShot) {
    auto& w = AddWeapon("Revolver", 60);
    Soldier s = AddSoldier({0, 0, 10});
    AimAtHeight(w, kChestY);
    Frames(2);
    // The call goes by text, as an animation event does, so renaming the method without changing
    // this string would break it.
    EXPECT_TRUE(w.object().CallNamed("SnniperFire"));
    EXPECT_EQ(Rounds(w), 29);
    EXPECT_FLOAT_EQ(1000 - s.h().health, 60);
    EXPECT_TRUE(w.weaponAnimationSystem->shouldCrossPlay);
    EXPECT_TRUE(w.isAttack);
    // Not while a weapon change is under way, nor reloading, nor empty.
    inventory->isSelect = true;
    w.SnniperFire();
    inventory->isSelect = false;
    w.weaponReloadSystem->isReloading = true;
    w.SnniperFire();
    w.weaponReloadSystem->isReloading = false;
    w.weaponReloadSystem->bulletCount = 0;
    w.SnniperFire();
    EXPECT_FLOAT_EQ(1000 - s.h().health, 60);
}

TEST_F(AttackTest, ShotgunPelletsStayInTheirCone) {
    RayBulletPtr ammo = std::make_shared<RayBullet>();
    ammo->damage = 5;
    WeaponHitParams stone;
    stone.SurfaceName = "Stone";
    // The hole each pellet leaves on stone is the only trace of its direction, so the ammunition
    // gets a decal for that surface.
    stone.HitDecal = {sv::Prefab{"Hole", {}, sv::math::kIdentity, {1, 1, 1}, {}}};
    ammo->bulletHitEffects = {stone};
    auto& w =
        AddWeapon("Shotgun_SPAS", 5, [&](WeaponAttackSystem& a, WeaponReloadSystem&) { a.rayBullet = ammo; });
    AddWall(10.25f);  // the face is at z = 10
    AimAtHeight(w, 1.0f);
    Frames(1);
    for (int shot = 0; shot < 4; ++shot) {
        w.SnniperFire();
        // A shot raises this flag. Clearing it by hand lets four shots follow one another without
        // stepping frames.
        w.isAttack = false;
    }
    int holes = 0;
    bool sawNegative = false, sawPositive = false;
    // Every pooled object in use is taken for a hole, so nothing else in this scene may come from
    // the pool.
    sv::ObjectPool::Current().ForEachInUse([&](sv::SceneObject& hole) {
        ++holes;
        const sv::Vector3 d = hole.transform().position() - sv::Vector3(0, 1, 0);
        // Pitch and yaw of the pellet: whole degrees from -5 to 4.
        const float yaw = std::atan2(d.x, d.z) * sv::math::kRad2Deg;
        // Positive pitch looks down, hence the minus sign: a hole 0.70 below the muzzle's height
        // and 10 ahead gives a pitch of about 4 degrees.
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * sv::math::kRad2Deg;
        for (float a : {yaw, pitch}) {
            EXPECT_GE(a, -5.01f);
            EXPECT_LE(a, 4.01f);
            // With whole degrees, below -4.5 means exactly -5 and above 3.5 means exactly 4. Yaw
            // and pitch of all pellets count together, which makes missing an edge by chance
            // unlikely.
            sawNegative |= a < -4.5f;
            sawPositive |= a > 3.5f;
        }
    });
    EXPECT_EQ(holes, 4 * WeaponAttackSystem::kShotgunPellets);
    EXPECT_TRUE(sawNegative && sawPositive) << "the cone is used to its edges";
    // The spread must not remain on the attack point, or later shots would start from a turned
    // muzzle.
    EXPECT_EQ(w.attackPoint->localRotation(), sv::math::kIdentity);
}

TEST_F(AttackTest, ShootingAnExplosiveSetsItOff) {
    auto& w = AddWeapon("Rifle", 10);
    auto& barrel = AddWall(8, "Metal", "Explosive");
    auto& g = barrel.AddComponent<Grenade>();
    g.explodeExternally = true;
    // The fuse is 30 frames, so the barrel still stands after 20 and is gone after 40.
    g.time = 0.5f;
    AimAtHeight(w, 1);
    Frames(2);
    EXPECT_EQ(crosshair->up->color, crosshair->redColor) << "explosives are targets";
    // The reference turns false once the object is destroyed, whereas the plain one above must not
    // be touched after that.
    sv::Ref<sv::SceneObject> ref(&barrel);
    Script().Hold("Fire", 1);
    Frames(20);
    EXPECT_TRUE(ref) << "it waits its fuse";
    Frames(20);
    EXPECT_FALSE(ref);
}

TEST_F(AttackTest, LauncherShotsAreCounted) {
    auto& w =
        AddWeapon("Launcher_M90", 10, [](WeaponAttackSystem& a, WeaponReloadSystem&) { a.delay = 0.5f; });
    AddWall(20);
    Frames(1);
    Script().Press("Fire");
    // A delay of 0.5 s is 30 frames, so 70 frames hold shots at about 0, 30 and 60; a fourth would
    // need 90.
    Frames(70);
    EXPECT_EQ(gm->Usedlauncher, 3);
    EXPECT_EQ(Rounds(w), 27);
}

TEST_F(AttackTest, NothingHappensWithoutAimAssistOrCrosshair) {
    auto& w = AddWeapon("Rifle", 10);
    AddWall(20);
    // Firing depends on this object: once it is gone, twenty frames of held fire spend none of the
    // 30 rounds.
    sv::Destroy(*look);
    Frames(1);
    Script().Press("Fire");
    Frames(20);
    EXPECT_EQ(Rounds(w), 30);
}

}  // namespace

namespace {

using namespace wtest;

class CrosshairTest : public WeaponScene {};

TEST_F(CrosshairTest, FollowsTheWeaponInHand) {
    auto& rifle = AddWeapon("Rifle", 10);
    auto& pistol = AddWeapon("Pistol", 10, {}, false);
    // The crosshair keeps references to the active weapon's systems, so the call is repeated after
    // each change of weapon.
    crosshair->ActiveWeapon();
    EXPECT_EQ(crosshair->weaponReloadSystem.get(), rifle.weaponReloadSystem.get());
    rifle.object().SetActive(false);
    pistol.object().SetActive(true);
    crosshair->ActiveWeapon();
    EXPECT_EQ(crosshair->weaponAnimationSystem.get(), pistol.weaponAnimationSystem.get());
    pistol.object().SetActive(false);
    crosshair->ActiveWeapon();
    // With no weapon active the reference must be cleared, not left on the pistol.
    EXPECT_FALSE(crosshair->weaponReloadSystem);
    crosshair->DeActiveCrossHair();
    EXPECT_FALSE(crosshair->active);
    EXPECT_FALSE(crosshair->up->object().activeSelf());
    crosshair->ActiveCrossHair();
    EXPECT_TRUE(crosshair->right->object().activeSelf());
}

}  // namespace
