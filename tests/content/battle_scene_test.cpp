#include <gtest/gtest.h>

#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/FloatingPoints.hpp"
#include "match/GameManager.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/WeaponHolders.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Log.hpp"
#include "platform/kits/squad/HitBox.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/PlayerHealth.hpp"
#include "support/BattleWorld.hpp"
#include "weapons/HitFxManager.hpp"
#include "weapons/WeaponAttackSystem.hpp"

class BattleSceneTest : public svtest::BattleWorld {};

TEST_F(BattleSceneTest, CampaignSceneRunsFromAFreshDataFolder) {
    sv::LogCapture log(sv::LogLevel::Warning);
    engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, 1);
    engine->scenes.Load(2);
    Frames(600);
    EXPECT_EQ(log.CountAt(sv::LogLevel::Error), 0u);
    for (auto& l : log.lines()) ADD_FAILURE() << l.text;
    auto* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->levelNum, 1);
    EXPECT_GT(gm->LevelTotalEnemies, 0);
    EXPECT_FALSE(gm->levelFinished);
    EXPECT_TRUE(gm->Player->object().activeSelf());
    // The player stands on the floor of the arena, not in the void.
    EXPECT_NEAR(gm->Player->position().y, 0.0f, 0.2f);
    auto soldiers = world().FindAllWithTag("AI");
    EXPECT_GE(soldiers.size(), 1u) << "the first enemy comes at once";
    for (auto* s : soldiers) {
        auto* agent = s->Get<sv::NavAgent>();
        ASSERT_NE(agent, nullptr);
        EXPECT_TRUE(agent->isOnNavMesh()) << s->name();
        EXPECT_GT(glm::distance(s->transform().position(), gm->Player->position()), 10.0f);
    }
}

// A soldier the match itself sent, shot in the head: the real ray cast finds its head's hit box
// and the scene's own rifle deals the damage of what the ray hit, so the kill and the headshot
// reach the match.
TEST_F(BattleSceneTest, ShootingTheHeadThroughTheRealRayCastKillsAndCounts) {
    engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, 1);
    engine->scenes.Load(2);
    auto* gm = GameManager::instance.get();
    ASSERT_TRUE(StepUntil([&] { return !world().FindAllWithTag("AI").empty(); }, 600));
    Frames(2);
    gm->SpawnEnemies = false;
    sv::SceneObject* soldier = world().FindAllWithTag("AI")[0];
    sv::Ref<sv::squad::SquadAgent> agent(soldier->Get<sv::squad::SquadAgent>());
    sv::SceneObject* headObj = nullptr;
    for (auto* hb : soldier->GetAllInChildren<sv::squad::HitBox>(true))
        if (hb->object().HasTag("Head")) headObj = &hb->object();
    ASSERT_NE(headObj, nullptr);
    ASSERT_TRUE(agent);
    auto* rifle = gm->Guns[7]->Get<WeaponAttackSystem>();
    ASSERT_NE(rifle, nullptr);
    const int damage = rifle->rayBullet->damage;
    for (int shot = 0; shot < 20 && agent && !agent->dead(); ++shot) {
        const sv::Vector3 head = headObj->transform().position();
        // From above: whichever way the soldier faces, nothing of his is over his head.
        const sv::Vector3 from = head + sv::Vector3(0, 3, 0);
        sv::RayHit hit;
        ASSERT_TRUE(sv::Physics::CastRay(from, head - from, hit, 10.0f, sv::LayerMask::kDefaultQueryLayers,
                                         sv::TriggerQuery::Skip));
        ASSERT_EQ(&hit.collider()->object(), headObj) << hit.collider()->object().name();
        rifle->SendDamage(hit, damage);
    }
    EXPECT_TRUE(!agent || agent->dead()) << "twenty head shots and still standing";
    Frames(2);
    EXPECT_EQ(gm->levelKilledEnemies, 1);
    EXPECT_EQ(gm->headShots, 1);
}

TEST_F(BattleSceneTest, EveryArenaBuildsAndBakes) {
    for (int index = 2; index <= 6; ++index) {
        sv::LogCapture log(sv::LogLevel::Error);
        engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, (index - 2) * 20 + 7);
        engine->scenes.Load(index);
        Frames(3);
        EXPECT_EQ(log.lines().size(), 0u) << "build index " << index;
        auto* gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(gm->levelNum, 7);
        // The arena's own ambience plays from the start, under everything else.
        const std::string ambience = "ambience_" + std::to_string(index - 1);
        sv::AudioSource* bed = nullptr;
        for (sv::AudioSource* src : sv::Audio().PlayingSources())
            if (src->clip() && src->clip()->name() == ambience && src->loop) bed = src;
        ASSERT_NE(bed, nullptr) << ambience;
        // It follows the effects' volume, which the sound setting sets.
        gm->AS->SetVolume(0.2f);
        Frames(1);
        EXPECT_NEAR(bed->volume(), 0.1f, 1e-4f);
    }
}

// Damage numbers belong to the play: the results panels draw over them, and each one floats
// away within a second instead of staying on the screen.
TEST_F(BattleSceneTest, DamageNumbersStayUnderTheResultsAndFloatAway) {
    engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, 1);
    engine->scenes.Load(2);
    Frames(3);
    auto* gm = GameManager::instance.get();
    FloatingPoints* floating = FloatingPoints::instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(floating, nullptr);
    // A number nothing else on the HUD shows (a full magazine reads 30).
    floating->FloatPoints(97, "Orange");
    Frames(1);
    auto numbers = [&] {
        std::vector<sv::Text*> out;
        for (sv::Text* t : world().FindAll<sv::Text>())
            if (t->plainText() == "97") out.push_back(t);
        return out;
    };
    ASSERT_EQ(numbers().size(), 1u);
    const sv::Text* number = numbers()[0];
    for (const sv::Ref<sv::SceneObject>& panel : {gm->CompletePanel, gm->FailedPanel}) {
        panel->SetActive(true);
        const std::vector<sv::DrawItem> items = engine->System<sv::UiSystem>().DrawList();
        int numberAt = -1, panelAt = -1;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            if (items[size_t(i)].graphic == number) numberAt = i;
            const sv::Transform* t = &items[size_t(i)].graphic->transform();
            for (; t && panelAt < 0; t = t->parent())
                if (t == &panel->transform()) panelAt = i;
        }
        ASSERT_GE(numberAt, 0);
        ASSERT_GE(panelAt, 0) << panel->name();
        EXPECT_LT(numberAt, panelAt) << "the number is drawn over " << panel->name();
        panel->SetActive(false);
    }
    Frames(70);
    EXPECT_TRUE(numbers().empty()) << "the number floated away";
}

// What a fallen soldier leaves behind: his rifle as a weapon pickup that spins, and that the
// player takes up by walking into it (the lent weapon comes to hand in the fourth holder).
TEST_F(BattleSceneTest, AFallenSoldiersRifleCanBeTakenUp) {
    GameManager* gm = QuietMatch();
    ASSERT_NE(gm, nullptr);
    ASSERT_FALSE(gm->Enemies.empty());
    sv::SceneObject& soldier = sv::Spawn(gm->Enemies[0], {20, 0, 20}, sv::math::kIdentity);
    auto* fx = soldier.GetInChildren<HitFxManager>(true);
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->LootGuns.size(), 2u);
    const sv::Vector3 at = gm->Player->position() + sv::Vector3(0, 0.2f, 3.0f);
    sv::SceneObject& pickup = sv::Spawn(fx->LootGuns[0], at, sv::math::kIdentity);
    auto* spin = pickup.Get<RotateObject>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->gunNum, 9);
    ASSERT_NE(gm->Guns[9], nullptr);
    EXPECT_FALSE(gm->Guns[9]->activeSelf());
    const sv::Quaternion before = pickup.transform().rotation();
    Frames(2);
    EXPECT_NE(pickup.transform().rotation(), before) << "a pickup spins where it lies";
    gm->Player->SetPosition(at);
    sv::Ref<sv::SceneObject> lying(&pickup);
    EXPECT_TRUE(StepUntil([&] { return gm->Guns[9]->activeSelf(); }, 120))
        << "walking into the rifle takes it up";
    EXPECT_FALSE(lying) << "the pickup is used up";
    EXPECT_TRUE(gm->isAkPickedUp);
    ASSERT_NE(gm->GunHolder3, nullptr);
    EXPECT_TRUE(gm->GunHolder3->activeSelf()) << "the lent weapon shows in the fourth holder";
}
