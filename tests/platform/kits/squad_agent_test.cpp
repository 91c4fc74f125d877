/*
 * Tests the health side of a soldier without navigation, weapon or behaviour. Damage enters
 * through a hit box, is scaled by its multiplier and taken from the owner's shared health. When
 * that runs out, the agent reports the death and drops loot through callbacks that the fixture
 * records. The tests also cover protection, removal without a death, and how long a body stays.
 */
#include <gtest/gtest.h>

#include "platform/kits/squad/HitBox.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "support/TestWorld.hpp"

using namespace sv::squad;

class SquadAgentTest : public svtest::TestWorld {
protected:
    struct Soldier {
        SquadAgent* agent;
        HitBox* head;
        HitBox* chest;
    };
    // The head doubles damage and the chest keeps its default multiplier. The callbacks are
    // attached after spawning, so no damage may be dealt before Make returns.
    Soldier Make(int team) {
        sv::Prefab p{"Soldier", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& root) {
                         root.AddComponent<SoldierHealth>();
                         root.AddComponent<SquadAgent>();
                         auto& head = sv::CreateObject("Head", &root.transform());
                         head.AddComponent<HitBox>().multiplier = 2.0f;
                         sv::CreateObject("Chest", &root.transform()).AddComponent<HitBox>();
                     }};
        auto& obj = world().Spawn(p);
        auto* a = obj.Get<SquadAgent>();
        a->team = team;
        a->reportDeath = [this](int t, bool byPlayer) { reports.push_back({t, byPlayer}); };
        a->dropLoot = [this] { ++loot; };
        return {a, obj.transform().Find("Head")->object().Get<HitBox>(),
                obj.transform().Find("Chest")->object().Get<HitBox>()};
    }
    std::vector<std::pair<int, bool>> reports;
    int loot = 0;
};

TEST_F(SquadAgentTest, HitBoxesScaleDamageAndDeathIsReportedOnce) {
    auto s = Make(2);
    s.chest->ApplyDamage(30, true);
    EXPECT_FLOAT_EQ(s.chest->ownerHealth(), 70);
    // Health starts at 100: the chest hit leaves 70, and 30 doubled to 60 leaves 10.
    s.head->ApplyDamage(30, 5.0f, {0, 0, 1}, true);
    EXPECT_FLOAT_EQ(s.head->ownerHealth(), 10) << "a head hit counts double";
    s.chest->ApplyDamage(50, true);
    // The hit before this one already killed the soldier. Damage to a dead body must not add a
    // second report or more loot.
    s.head->ApplyDamage(50, true);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (std::pair<int, bool>{2, true}));
    EXPECT_EQ(loot, 1);
    EXPECT_TRUE(s.agent->dead());
}

TEST_F(SquadAgentTest, ProtectionBlocksHitsAndDestroyNowReportsNothing) {
    auto s = Make(0);
    s.agent->health->isProtectionActive = true;
    EXPECT_TRUE(s.chest->ownerProtected());
    // Five times the full health, so it would kill if protection let any real share of it through.
    s.chest->ApplyDamage(500, true);
    EXPECT_FLOAT_EQ(s.chest->ownerHealth(), 100);
    // A Ref turns false once its object is gone, while the plain pointers in `s` would dangle.
    // That makes it the way to ask whether the soldier still exists.
    sv::Ref<SquadAgent> ref(s.agent);
    // Removes the soldier without treating it as a death, hence no report and no loot.
    s.agent->DestroyNow();
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(loot, 0);
}

TEST_F(SquadAgentTest, BodyStaysForItsCorpseTimeThenGoes) {
    auto s = Make(0);
    s.agent->corpseSeconds = 1.0f;
    sv::Ref<SquadAgent> ref(s.agent);
    s.chest->ApplyDamage(200, false);
    // The report comes within the damage call itself, before a frame has passed; only the body's
    // removal waits.
    EXPECT_EQ(reports[0], (std::pair<int, bool>{0, false}));
    // 0.5 s, within the corpse time of 1 s. The next 40 frames bring it to 1.17 s, past the limit.
    Frames(30);
    EXPECT_TRUE(ref);
    Frames(40);
    EXPECT_FALSE(ref);
}
