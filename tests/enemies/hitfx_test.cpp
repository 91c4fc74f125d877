/*
 * Checks how a soldier's model equips one of its guns, drops loot and hands back its place in the
 * match's count, and what effect an enemy shot leaves on a wall. Model() builds a kit soldier by
 * hand with parallel lists of three guns, and a frame is stepped before the chosen index, num, is
 * read. The count test adds the arena, because it needs the match manager. The wall test spawns a
 * soldier from the real template instead, and both looping tests restart the world for each case.
 */
#include <gtest/gtest.h>

#include "SoldierFixture.hpp"
#include "enemies/AgentRefHolder.hpp"
#include "enemies/IK.hpp"
#include "enemies/LiveEnemy.hpp"
#include "platform/kits/squad/SquadAim.hpp"
#include "platform/kits/squad/SquadGun.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "weapons/HitFxManager.hpp"

using sv::Vector3;

class HitFxTest : public svtest::SoldierFixture {
  protected:
    // A kit soldier's model with three guns; the soldier itself carries the gun and aim parts.
    HitFxManager& Model() {
        // The soldier is the parent and holds the gun and aim parts; the model below it holds the
        // effects and the IK. myParent leads from the model back to the soldier.
        auto& soldier = sv::CreateObject("KitSoldier");
        gun = &soldier.AddComponent<sv::squad::SquadGun>();
        aim = &soldier.AddComponent<sv::squad::SquadAim>();
        auto& model = sv::CreateObject("Model", &soldier.transform());
        model.transform().SetPosition({4, 0, -2});
        model.AddComponent<AgentRefHolder>().myParent = &soldier.transform();
        ik = &model.AddComponent<IK>();
        auto& fx = model.AddComponent<HitFxManager>();
        // Index i means the same gun in every list. The lists must stay equally long and in the
        // same order, or the chosen number would pair one gun with another's muzzle, sound or
        // loot.
        for (int i = 0; i < 3; ++i) {
            auto& g = sv::CreateObject("Gun" + std::to_string(i), &model.transform());
            auto& muzzle = sv::CreateObject("Muzzle", &g.transform());
            auto& flash = sv::CreateObject("Flash", &muzzle.transform()).AddComponent<sv::ParticleSystem>();
            auto& grip = sv::CreateObject("Grip", &g.transform());
            fx.guns.emplace_back(&g);
            fx.shootPoints.emplace_back(&muzzle.transform());
            fx.muzzleFlashes.emplace_back(&flash);
            fx.IKPoints.emplace_back(&grip.transform());
            fx.fireSounds.push_back(sv::AudioClip::Create("shot" + std::to_string(i), 0.2f));
            fx.LootGuns.push_back(
                sv::Prefab{"GunLoot" + std::to_string(i), {}, sv::math::kIdentity, {1, 1, 1}, {}});
        }
        fx.LootItems = {sv::Prefab{"Ammo", {}, sv::math::kIdentity, {1, 1, 1}, {}},
                        sv::Prefab{"Medkit", {}, sv::math::kIdentity, {1, 1, 1}, {}}};
        return fx;
    }
    // Counts copies by the "(Clone)" ending of their names, and only among root objects, so a copy
    // parented to something else is not seen.
    int Count(const std::string& name) {
        int n = 0;
        for (auto* o : world().Roots())
            if (o->name() == name + "(Clone)") ++n;
        return n;
    }
    sv::squad::SquadGun* gun = nullptr;
    sv::squad::SquadAim* aim = nullptr;
    IK* ik = nullptr;
};

TEST_F(HitFxTest, TheChosenGunIsShownAndArmsTheKitSoldier) {
    auto& fx = Model();
    Frames(1);
    // Any of the three guns may be chosen, so everything below is checked against the index read
    // here and not against a fixed gun.
    const int n = fx.num;
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fx.guns[static_cast<size_t>(i)]->activeSelf(), i == n);
    EXPECT_EQ(gun->bulletSpawnPoint.get(), fx.shootPoints[static_cast<size_t>(n)].get());
    EXPECT_EQ(aim->aimPoint.get(), fx.shootPoints[static_cast<size_t>(n)].get());
    EXPECT_EQ(gun->muzzleFlash.get(), &fx.muzzleFlashes[static_cast<size_t>(n)]->object());
    EXPECT_EQ(gun->shotSound, fx.fireSounds[static_cast<size_t>(n)]);
    EXPECT_EQ(ik->leftHandObj.get(), fx.IKPoints[static_cast<size_t>(n)].get());
}

TEST_F(HitFxTest, LootIsTheOwnGunAboutHalfTheTimeAndLiesWhereTheSoldierFell) {
    auto& fx = Model();
    Frames(1);
    fx.yPos = 1.5f;
    // With even odds, 400 drops give about 200 guns with a standard deviation of 10, so the limits
    // of 160 and 240 lie four deviations out. The other 200 or so split between two items, about
    // 100 each, well above 50.
    for (int i = 0; i < 400; ++i) fx.GenerateObject();
    const int guns = Count("GunLoot" + std::to_string(fx.num));
    const int items = Count("Ammo") + Count("Medkit");
    EXPECT_EQ(guns + items, 400);
    EXPECT_GT(guns, 160);
    EXPECT_LT(guns, 240);
    EXPECT_GT(Count("Ammo"), 50);
    EXPECT_GT(Count("Medkit"), 50);
    for (int i = 0; i < 3; ++i) {
        if (i == fx.num) continue;
        EXPECT_EQ(Count("GunLoot" + std::to_string(i)), 0) << "only the gun it carried";
    }
    const auto* drop = world().Find("Ammo(Clone)");
    ASSERT_TRUE(drop);
    // x and z are the model's own, not those of its parent at the origin. The height is yPos, 1.5,
    // plus 0.2.
    EXPECT_EQ(drop->transform().position(), Vector3(4, 1.7f, -2));
}

// The match counts only the enemies it spawned: a later drop hands back the count of such an
// enemy once, and never lowers it for one the match did not count (a team bot, say), so the
// count cannot fall below zero.
TEST_F(HitFxTest, ALaterDropCountsAnEnemyTheMatchSpawnedAsGoneOnce) {
    struct Case {
        const char* what;
        bool counted;
        int before, after;
    };
    const Case cases[] = {{"spawned by the match", true, 2, 1},
                          {"never counted", false, 2, 2},
                          {"never counted, none alive", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Arena({0, 0, 10});
        auto& fx = Model();
        // The mark goes on the soldier, the model's parent, and not on the model that drops the
        // loot.
        if (c.counted) enemies::MarkLiveEnemy(fx.transform().parent()->object());
        // Set after Arena(), whose match manager this is, so the case's own number is what the
        // drop finds.
        gm->enemiesCount = c.before;
        Frames(1);
        fx.GenerateObject(1.9f, true);
        // 100 frames are about 1.67 s, short of the 1.9 s delay, so the count must not have moved.
        // The next 20 bring it to 2 s, past the drop.
        Frames(100);
        EXPECT_EQ(gm->enemiesCount, c.before);
        Frames(20);
        EXPECT_EQ(gm->enemiesCount, c.after);
        EXPECT_EQ(Count("Ammo") + Count("Medkit") + Count("GunLoot" + std::to_string(fx.num)), 1);
        // One drop at once and one after 0.1 s, or 6 frames, both done within the 10 stepped. For
        // the marked soldier a second deduction would show as 0 instead of 1.
        fx.GenerateObject();
        fx.GenerateObject(0.1f, true);
        Frames(10);
        EXPECT_EQ(gm->enemiesCount, c.after) << "counted once, whatever drops follow";
        EXPECT_GE(gm->enemiesCount, 0);
    }
}

TEST_F(HitFxTest, EnemyShotsLeaveTheSurfacesOwnEffectOnTheHitCollider) {
    const std::pair<const char*, const char*> cases[] = {{"Wood", "WoodImpact"},
                                                         {"Sand", "SandImpact"},
                                                         {"Stone", "StoneImpact"},
                                                         {"Metal", "MetalImpact"},
                                                         {nullptr, nullptr}};
    for (auto [material, effect] : cases) {
        SCOPED_TRACE(material ? material : "none");
        Restart();
        // The list belongs to the fixture and outlives Restart(), and Arena() builds a wall for
        // each entry. Without clearing it, the second pass would have two screens.
        walls.clear();
        walls.push_back({"Screen", {0, 1.5f, 6}, {6, 3, 0.4f}, material});
        Arena({0, 0, 12});
        auto& n = Soldier({0, 0, 0});
        Frames(1);
        sv::RayHit hit;
        // The screen is 0.4 thick around z = 6, so its near face is at 5.8. It reaches from the
        // floor to 3 high, which takes in the ray at 1.4.
        ASSERT_TRUE(sv::Physics::CastRay({0, 1.4f, 0}, {0, 0, 1}, hit, 20));
        // The hit is passed in directly, so aim, spread and rate of fire play no part in where the
        // effect lands.
        n.ApplyHit(hit);
        sv::Transform* screen = world().Find("Screen") ? &world().Find("Screen")->transform() : nullptr;
        ASSERT_TRUE(screen);
        if (!effect) {
            EXPECT_EQ(screen->childCount(), 0);
            continue;
        }
        // The effect hangs under the screen as its child, so counting children shows both that it
        // appeared and that only one did.
        ASSERT_EQ(screen->childCount(), 1);
        const sv::Transform* e = screen->GetChild(0);
        EXPECT_EQ(e->object().name(), std::string(effect) + "(Clone)");
        EXPECT_NEAR(sv::math::Distance(e->position(), hit.point), 0, 1e-4f);
        EXPECT_NEAR(glm::dot(e->forward(), hit.normal), 1, 1e-4f) << "facing along the surface normal";
        EXPECT_EQ(playerHealth->health, 100) << "a wall is not hurt";
    }
}
