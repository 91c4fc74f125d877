// Projectiles and impacts: rocket blasts, grenades and shot explosives, crossbow bolts,
// impact marks by surface and the lifetime of spawned effects.
#include "WeaponScene.hpp"
#include "platform/kits/ObjectPool.hpp"
#include "platform/render/Renderer.hpp"
#include "weapons/Arrow.hpp"
#include "weapons/DecalDestroyer.hpp"
#include "weapons/FastProjectile.hpp"
#include "weapons/Grenade.hpp"
#include "weapons/PhysicsBullet.hpp"
#include "weapons/WeaponHit.hpp"

namespace {

using namespace wtest;

// Spawns rockets, grenades, bolts and impact effects into a simulated scene, steps it frame by
// frame, and checks soldiers' health, sounds played and objects left behind. The fixture's helpers
// return prefabs whose build callbacks attach and configure the components at spawn time, so a
// test can tune or wrap a prefab before launching it. Waits are counted in frames at 60 to the
// second, each chosen to fall just before or well after a fuse, flight or lifetime ends. Objects
// expected to vanish are watched through sv::Ref, which turns false once its target is destroyed.
class ProjectileTest : public WeaponScene {
  protected:
    // How much each soldier lost.
    static float Lost(const Soldier& s, float start = 1000) { return start - s.h().health; }

    // The callback captures damage and radius by value, because it runs at spawn time, after this
    // function has returned.
    static sv::Prefab Rocket(int damage, float radius) {
        return sv::Prefab{"Rocket", {}, sv::math::kIdentity, {1, 1, 1}, [=](sv::SceneObject& o) {
                              o.AddComponent<sv::SphereCollider>(0.1f);
                              // Without gravity the rocket keeps its height, so it meets the wall
                              // level with its launch point.
                              o.AddComponent<sv::Rigidbody>().SetUseGravity(false);
                              o.AddComponent<sv::AudioSource>().playOnAwake = false;
                              auto& pb = o.AddComponent<PhysicsBullet>();
                              pb.damage = damage;
                              pb.radius = radius;
                              pb.power = 10;
                              // Five seconds outlasts the waits in the rocket tests, so a rocket
                              // that disappears there has hit something rather than expired.
                              pb.lifetime = 5;
                              pb.destroyOnHit = true;
                              WeaponHitParams fx;
                              // The mark needs no components; the tests look it up by its clone
                              // name alone.
                              fx.HitDecal = {sv::Prefab{"Scorch", {}, sv::math::kIdentity, {1, 1, 1}, {}}};
                              fx.HitSound = {sv::AudioClip::Create("Boom", 0.1f)};
                              pb.bulletHitEffects = {fx};
                          }};
    }
    static sv::Prefab ThrownGrenade(float fuse) {
        return sv::Prefab{"Grenade", {}, sv::math::kIdentity, {1, 1, 1}, [=](sv::SceneObject& o) {
                              o.AddComponent<sv::SphereCollider>(0.05f);
                              o.AddComponent<sv::Rigidbody>().SetMass(0.4f);
                              auto& g = o.AddComponent<Grenade>();
                              g.damage = 100;
                              g.radius = 5;
                              g.power = 1;
                              // The fuse is in seconds: 2.0 is 120 frames and 0.1 is 6.
                              g.time = fuse;
                              g.effect = sv::Prefab{"Explosion", {}, sv::math::kIdentity, {1, 1, 1}, {}};
                          }};
    }
    static sv::Prefab Bolt(int damage) {
        return sv::Prefab{"Bolt", {}, sv::math::kIdentity, {1, 1, 1}, [=](sv::SceneObject& o) {
                              o.AddComponent<sv::SphereCollider>(0.03f);
                              auto& body = o.AddComponent<sv::Rigidbody>();
                              body.SetMass(40);  // the launch impulse of 4000 gives 100 m/s
                              body.SetUseGravity(false);
                              o.AddComponent<arrow>().damage = damage;
                              // The radius repeats that of the sphere collider above; change the
                              // two together.
                              o.AddComponent<FastProjectile>().radius = 0.03f;
                              auto& mesh = sv::CreateObject("Mesh", &o.transform());
                              mesh.AddComponent<sv::MeshInstance>();
                          }};
    }
    // A body of the player's that blasts can reach.
    void GivePlayerACollider() {
        // Height 1.8 centred at 0.9 makes the capsule stand on the player's origin, from 0 to 1.8
        // m.
        player->AddComponent<sv::CapsuleCollider>(0.35f, 1.8f, 1, sv::Vector3(0, 0.9f, 0));
    }
};

// The rocket starts 1.5 m short of the wall's centre at 20 m/s, so it hits within about five
// frames. The near soldier is then under 2 m away, inside the radius of 4, and the far one about
// 12 m away.
TEST_F(ProjectileTest, RocketBlastHurtsInsideItsRadiusOnly) {
    GivePlayerACollider();
    AddWall(3);
    Soldier near = AddSoldier({1.5f, 0, 2});
    Soldier far = AddSoldier({12, 0, 2});
    Frames(1);
    sv::SceneObject& rocket = sv::Spawn(Rocket(100, 4), {0, 1, 1.5f}, sv::math::kIdentity);
    rocket.Get<sv::Rigidbody>()->SetVelocity({0, 0, 20});
    // After the blast only this reference may be asked about the rocket; the plain one above
    // dangles.
    sv::Ref<sv::SceneObject> ref(&rocket);
    ASSERT_TRUE(StepUntil([&] { return !ref; }, 60));
    // A soldier has four zones, Head, Chest, Upper and Lower, and each loses 100 + 50, which makes
    // 600 of the 1000 health.
    EXPECT_FLOAT_EQ(Lost(near), 4 * 150) << "every zone in range takes damage + 50";
    EXPECT_FLOAT_EQ(Lost(far), 0);
    // Comparing the whole list checks the number of hits as well as the amount: a second hit would
    // add an element.
    EXPECT_EQ(playerHealth->taken, std::vector<int32_t>{45}) << "his own blast hurts the player once";
    EXPECT_EQ(Played("Boom"), 1u);
    EXPECT_NE(world().Find("Wall")->transform().Find("Scorch(Clone)"), nullptr)
        << "the mark sticks to the wall";
}

TEST_F(ProjectileTest, RocketWithoutItsEffectsStillBlasts) {
    AddWall(3);
    Soldier near = AddSoldier({1, 0, 2});
    Frames(1);
    sv::Prefab p = Rocket(60, 4);
    // The original callback is copied first. If the new lambda called p.build instead, it would
    // call itself without end.
    auto build = p.build;
    p.build = [build](sv::SceneObject& o) {
        build(o);
        // Only the sound list is emptied; the decal list still holds its Scorch prefab.
        o.Get<PhysicsBullet>()->bulletHitEffects.front().HitSound.clear();
    };
    sv::SceneObject& rocket = sv::Spawn(p, {0, 1, 1.5f}, sv::math::kIdentity);
    rocket.Get<sv::Rigidbody>()->SetVelocity({0, 0, 20});
    Frames(30);
    // Four zones at 60 + 50 each.
    EXPECT_FLOAT_EQ(Lost(near), 4 * 110);
    // The missing sound keeps the mark from appearing too, although the blast itself is
    // unaffected.
    EXPECT_EQ(world().Find("Scorch(Clone)"), nullptr);
}

TEST_F(ProjectileTest, LauncherFiresARocketAtTheAimPoint) {
    auto& w = AddWeapon("Launcher_M90", 0, [](WeaponAttackSystem& a, WeaponReloadSystem& r) {
        a.attackType = AttackType::Physics;
        a.bullet = Rocket(100, 3);
        a.attackImpulse = 20;
        r.bulletCount = 1;
    });
    Soldier s = AddSoldier({0, 0, 12}, 1000);
    AddWall(13);
    // The look is level with the chest, so the aiming ray meets the soldier before the wall one
    // metre behind him.
    look->transform().SetPosition({0, kChestY, 0});
    Frames(2);
    EXPECT_NEAR(w.hitPoint.z, 11.85f, 0.01f) << "the aim-assist ray found the soldier";
    Script().Hold("Fire", 1);
    Frames(60);
    EXPECT_EQ(gm->Usedlauncher, 1);
    // One zone's share of a blast would be 100 + 50, so a loss above 200 means that more than one
    // zone was reached.
    EXPECT_GT(Lost(s), 200);
    EXPECT_EQ(world().Find("Rocket(Clone)"), nullptr);
}

TEST_F(ProjectileTest, GrenadeCommandThrowsAndTheFuseGoesOff) {
    GivePlayerACollider();
    // The stock has to be stored before the first frames run, because the match reads it during
    // them. The weapon itself is created with no rounds, so the 3 found later can only come from
    // here.
    sv::Preferences().SetInt("TotalGrenades", 3);
    auto& rifle = AddWeapon("Rifle", 10);
    auto& nade = AddWeapon("Grenade", 0, [](WeaponAttackSystem& a, WeaponReloadSystem&) {
        a.attackType = AttackType::Throw;
        a.bullet = ThrownGrenade(2.0f);
        // 0.3 s is 18 frames: the check after 15 frames finds no grenade in the world, and the one
        // after 20 finds it.
        a.attackRange = 0.3f;  // the throw leaves the hand this long after the command
        a.attackImpulse = 0.4f;
    });
    // The rifle sits at index 0, the number given to preActivatedGunNum below, and that is how the
    // match knows which weapon to bring back.
    gm->Guns = {&rifle.object()};
    gm->Gernade = &nade.object();
    AddWall(0, "Stone").transform().SetRotation(sv::math::Euler(90, 0, 0));  // the floor
    Soldier s = AddSoldier({2, 0, 2});
    Frames(10);  // the match loads the grenade stock and puts the grenade away
    ASSERT_FALSE(nade.object().activeSelf());
    EXPECT_EQ(Rounds(nade), 3);
    // The grenade command: the weapon in hand goes, the grenade comes, and is thrown.
    gm->preActivatedGunNum = 0;
    gm->lockGrenade = true;
    gm->fireBomb = true;
    rifle.object().SetActive(false);
    nade.object().SetActive(true);

    nade.ThrowGernadeUsingCutomButton();
    // The round is spent at the command, well before the grenade leaves the hand.
    EXPECT_EQ(Rounds(nade), 2);
    Frames(15);
    EXPECT_EQ(world().Find("Grenade(Clone)"), nullptr) << "still in the hand";
    Frames(5);
    sv::Ref<sv::SceneObject> thrown(world().Find("Grenade(Clone)"));
    ASSERT_TRUE(thrown);
    EXPECT_FALSE(gm->lockGrenade);
    EXPECT_FALSE(gm->fireBomb);
    EXPECT_FALSE(nade.object().activeSelf()) << "the grenade weapon is put away";
    Frames(20);
    EXPECT_TRUE(rifle.object().activeSelf()) << "the weapon held before comes back";
    EXPECT_FLOAT_EQ(Lost(s), 0) << "nothing before the fuse";
    // The fuse needs 120 frames from the throw and some have already passed, so 200 is only an
    // upper limit.
    ASSERT_TRUE(StepUntil([&] { return !thrown; }, 200));
    // The same sum as for the rocket: four zones at 100 + 50.
    EXPECT_FLOAT_EQ(Lost(s), 4 * 150);
    EXPECT_EQ(playerHealth->taken, std::vector<int32_t>{85});
    EXPECT_NE(world().Find("Explosion(Clone)"), nullptr);
}

// A Grenade component on a scene object stays idle until MakeExplosion starts its countdown.
TEST_F(ProjectileTest, ShotBarrelHurtsHitBoxesByItsOwnDamage) {
    auto& barrel = AddWall(4, "Metal", "Explosive");
    barrel.transform().SetLocalScale({0.05f, 0.05f, 1});
    auto& g = barrel.AddComponent<Grenade>();
    // With this set, the time below counts from MakeExplosion instead of from the spawn.
    g.explodeExternally = true;
    g.damage = 100;
    g.radius = 5;
    g.time = 0.2f;
    Soldier s = AddSoldier({1, 0, 5});
    // Half a second is well past the 0.2 s countdown, so a fuse that ran from the start would
    // already show as damage.
    Frames(30);
    EXPECT_FLOAT_EQ(Lost(s), 0) << "no fuse until shot";
    g.MakeExplosion();
    g.MakeExplosion();  // two shots in the same frame: both countdowns end together
    Frames(15);
    // Two blasts on four zones at 100 each give 800, without the extra 50 that thrown grenades
    // add. The soldier's 1000 health leaves room for the full sum to show.
    EXPECT_FLOAT_EQ(Lost(s), 2 * 4 * 100);
}

TEST_F(ProjectileTest, ProtectedSoldierIsSparedByBlasts) {
    Soldier s = AddSoldier({1, 0, 1});
    s.h().isProtectionActive = true;
    // The soldier stands little more than a metre away, inside the radius of 5, and the fuse ends
    // after 6 of the 20 frames. Only the protection flag can account for the unchanged health.
    sv::Spawn(ThrownGrenade(0.1f), {0, 0.2f, 0.5f}, sv::math::kIdentity);
    Frames(20);
    EXPECT_FLOAT_EQ(Lost(s), 0);
}

// One shot at a named zone: the bolt's damage, the health it takes, the number displayed and the
// length of the push.
struct BoltCase {
    const char* zone;
    float height;
    int damage;
    // Kept apart from the displayed text because the two can differ: a 100-damage bolt in Upper
    // takes 100 health but shows 90.
    float applied;
    const char* shown;
    float push;
};

TEST_F(ProjectileTest, BoltHurtsByZoneAndSticks) {
    const BoltCase cases[] = {
        {"Head", kHeadY, 50, 95, "95", 20},    {"Chest", kChestY, 50, 50, "50", 2},
        {"Upper", kUpperY, 50, 40, "40", 2},   {"Lower", kLowerY, 50, 35, "35", 2},
        {"Upper", kUpperY, 100, 100, "90", 2}, {"Lower", kLowerY, 100, 100, "85", 20},
    };
    // Each pass builds its own crossbow and soldier and removes both at the end, so the lookups by
    // name cannot find leftovers of an earlier case.
    for (const BoltCase& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.damage));
        auto& w = AddWeapon("CrossBow", 0, [&](WeaponAttackSystem& a, WeaponReloadSystem&) {
            a.bulletProjectile = Bolt(c.damage);
            // The bolt starts at the height of the zone and flies without gravity, so it arrives
            // where the ray was aimed.
            a.projectilePoint->SetPosition({0, c.height, 0.5f});
        });
        Soldier s = AddSoldier({0, 0, 10});
        AimAtHeight(w, c.height);
        Frames(2);
        // Counted before the shot, so that exactly one new number can be required whatever texts
        // already exist.
        const size_t numbers = world().FindAll<sv::Text>().size();
        w.SnniperFire();
        EXPECT_FLOAT_EQ(Lost(s), 0) << "the ray itself does no damage";
        // The flight of about 9.5 m at 100 m/s takes some 6 frames; 20 leave time for the hit to
        // be handled.
        Frames(20);
        EXPECT_FLOAT_EQ(Lost(s), c.applied);
        EXPECT_NEAR(glm::length(s.h().lastPush()), c.push, 1e-4f);
        EXPECT_GT(s.h().lastPush().z, 0) << "pushed along the bolt's flight";
        const auto texts = world().FindAll<sv::Text>();
        ASSERT_EQ(texts.size(), numbers + 1);
        EXPECT_EQ(texts.back()->text(), c.shown);
        sv::SceneObject* bolt = world().Find("Bolt(Clone)");
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->transform().parent(), s.root->transform().Find(c.zone)) << "it sticks in the zone";
        EXPECT_EQ(bolt->Get<sv::Rigidbody>(), nullptr) << "stripped of its body";
        sv::Ref<sv::SceneObject> ref(bolt);
        // Five seconds are 300 frames, and the bolt has already been stuck for several, so 320
        // more pass its end.
        Frames(320);
        EXPECT_FALSE(ref) << "gone 5 s later";
        sv::Destroy(w.object());
        sv::Destroy(*s.root.get());
        Frames(1);
    }
}

TEST_F(ProjectileTest, BoltInAWallStaysForGood) {
    auto& w = AddWeapon("CrossBow", 0,
                        [&](WeaponAttackSystem& a, WeaponReloadSystem&) { a.bulletProjectile = Bolt(50); });
    AddWall(10);
    AimAtHeight(w, 1);
    w.projectilePoint->SetPosition({0, 1, 0.5f});
    Frames(2);
    w.SnniperFire();
    Frames(20);
    sv::Ref<sv::SceneObject> bolt(world().Find("Bolt(Clone)"));
    ASSERT_TRUE(bolt);
    const sv::Vector3 at = bolt->transform().position();
    // The wall is centred at 10 and its near face lies at 9.75; the tolerance leaves room for the
    // bolt's own radius of 0.03.
    EXPECT_NEAR(at.z, 9.75f, 0.05f);
    // Ten seconds, twice the time after which a bolt in a soldier is gone.
    Frames(600);
    ASSERT_TRUE(bolt);
    EXPECT_NEAR(sv::math::Distance(bolt->transform().position(), at), 0, 1e-3f);
    EXPECT_NE(bolt->Get<sv::Rigidbody>(), nullptr);
}

TEST_F(ProjectileTest, BoltInACorpseBleedsAndGoes) {
    auto& w = AddWeapon("CrossBow", 0,
                        [&](WeaponAttackSystem& a, WeaponReloadSystem&) { a.bulletProjectile = Bolt(50); });
    Soldier s = AddSoldier({0, 0, 10}, 100);
    // The corpse has to outlast the whole test of about 5.5 s; if it went earlier, the bolt could
    // vanish along with it.
    s.agent->corpseSeconds = 60;
    // 500 damage against 100 health makes him a corpse before the shot is fired.
    s.h().ApplyDamage(500, false);
    AimAtHeight(w, kChestY);
    w.projectilePoint->SetPosition({0, kChestY, 0.5f});
    Frames(2);
    w.SnniperFire();
    Frames(20);
    EXPECT_NE(s.root->transform().Find("Blood(Clone)"), nullptr);
    EXPECT_TRUE(world().FindAll<sv::Text>().empty()) << "no number for a corpse";
    sv::Ref<sv::SceneObject> bolt(world().Find("Bolt(Clone)"));
    ASSERT_TRUE(bolt);
    Frames(310);
    EXPECT_FALSE(bolt);
}

// Checks which effects a hit produces and how spawned effects end: returned to the pool, or
// destroyed.
class ImpactTest : public WeaponScene {
  protected:
    // Each entry pairs a surface name with one mark and one sound. The mark lives for 1 s and is
    // marked as pooled, so when its time is up it becomes available again instead of being
    // destroyed.
    static WeaponHitParams Entry(const char* surface, const char* decal, const char* sound) {
        WeaponHitParams p;
        p.SurfaceName = surface;
        p.HitDecal = {sv::Prefab{decal, {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& o) {
                                     auto& d = o.AddComponent<DecalDestroyer>();
                                     d.lifeTime = 1;
                                     d.isPoolPart = true;
                                 }}};
        p.HitSound = {sv::AudioClip::Create(sound, 0.1f)};
        return p;
    }
};

TEST_F(ImpactTest, MarksAndSoundsFollowTheSurface) {
    auto ammo = std::make_shared<RayBullet>();
    // The two Wood entries stand on either side of a Stone one, which shows that matching neither
    // stops at the first hit nor runs on into other surfaces.
    ammo->damage = 1;
    ammo->bulletHitEffects = {Entry("Wood", "Splinters", "WoodHit"), Entry("Stone", "Chips", "StoneHit"),
                              Entry("Wood", "Dust", "WoodDust")};
    auto& w = AddWeapon("Rifle", 1, [&](WeaponAttackSystem& a, WeaponReloadSystem&) { a.rayBullet = ammo; });
    auto& wall = AddWall(10, "Wood");
    AimAtHeight(w, 1);
    Frames(1);
    Script().Hold("Fire", 1);
    Frames(2);
    // Every entry for the surface applies, in list order; the others do not.
    EXPECT_EQ(Played("WoodHit"), 1u);
    EXPECT_EQ(Played("WoodDust"), 1u);
    EXPECT_EQ(Played("StoneHit"), 0u);
    auto& pool = sv::ObjectPool::Current();
    EXPECT_EQ(pool.InUseCount("Splinters"), 1);
    EXPECT_EQ(pool.InUseCount("Dust"), 1);
    sv::SceneObject* mark = world().Find("Splinters(Clone)");
    ASSERT_NE(mark, nullptr);
    EXPECT_NEAR(mark->transform().position().z, 9.75f, 1e-3f);
    EXPECT_NEAR(glm::dot(mark->transform().forward(), sv::Vector3(0, 0, -1)), 1, 1e-4f)
        << "facing out of the wall";
    // Pooled marks go back after their lifetime and come out again with a fresh one.
    Frames(61);
    // The 61 frames just pass the mark's lifetime of 60.
    EXPECT_EQ(pool.InUseCount("Splinters"), 0);
    EXPECT_EQ(pool.AvailableCount("Splinters"), 1);
    Script().Hold("Fire", 1);
    Frames(2);
    EXPECT_EQ(pool.InUseCount("Splinters"), 1);
    // None available and one in use means that the same mark was taken out again, not a second one
    // built.
    EXPECT_EQ(pool.AvailableCount("Splinters"), 0);
    Frames(30);
    // Half a second into its second use the mark is still out; a timer left over from the first
    // use would have ended it.
    EXPECT_EQ(pool.InUseCount("Splinters"), 1);
    // A surface without a material gets nothing.
    wall.Get<sv::BoxCollider>()->SetSharedMaterial(nullptr);
    // Together with the 32 frames since the last shot this passes the second mark's lifetime too.
    Frames(40);
    Script().Hold("Fire", 1);
    Frames(2);
    // The count stays at the two earlier shots, so the third added no sound.
    EXPECT_EQ(Played("WoodHit"), 2u);
}

TEST_F(ImpactTest, UnpooledEffectIsRemovedAfterItsLifetime) {
    sv::Prefab fx{"Spark", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& o) {
                      // isPoolPart keeps its default here, so the effect is destroyed after 30
                      // frames: present at 25, gone at 35.
                      o.AddComponent<DecalDestroyer>().lifeTime = 0.5f;
                  }};
    sv::Ref<sv::SceneObject> spark(&sv::Spawn(fx));
    Frames(25);
    EXPECT_TRUE(spark);
    Frames(10);
    EXPECT_FALSE(spark);
}

TEST_F(ImpactTest, ProjectileRemovesItselfAfterItsLifetime) {
    sv::Prefab shell{"Shell", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& o) {
                         // The shell has no collider and so cannot hit anything; only its lifetime
                         // of 60 frames can remove it, between the checks at 55 and 65.
                         o.AddComponent<PhysicsBullet>().lifetime = 1;
                     }};
    sv::Ref<sv::SceneObject> s(&sv::Spawn(shell));
    Frames(55);
    EXPECT_TRUE(s);
    Frames(10);
    EXPECT_FALSE(s);
}

}  // namespace
