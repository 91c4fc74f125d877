// The player's respawn point: the countdown and the key prompt it shows while the player is
// dead, where and how the player comes back, and a routine that never moves a living player.
#include <gtest/gtest.h>

#include "enemies/AIHealth.hpp"
#include "match/SpawnManager.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Text.hpp"
#include "support/TestWorld.hpp"

namespace {

class Respawn : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        auto& p = sv::CreateObject("Player");
        p.transform().SetPosition({40, 0, 40});
        health = &p.AddComponent<AIHealth>();  // anything with hit points will do
        player = &p.transform();
        panel = &sv::CreateObject("Panel");
        message = &sv::CreateObject("Message", &panel->transform()).AddComponent<sv::Text>();
        panel->SetActive(false);
        auto& o = sv::CreateObject("SpawnManager");
        o.transform().SetPosition({5, 1, -3});
        o.AddComponent<sv::AudioSource>();
        manager = &o.AddComponent<SpawnManager>();
        manager->player = player;
        manager->panel = panel;
        manager->message = message;
        manager->time = 3;
        manager->autoSpawn = true;
        manager->shape = SpawnShape::Circle;
        manager->radius = 0;
        manager->rotation = {0, 45, 0};
        manager->sound = sv::AudioClip::Create("respawn", 0.5f);
        Frames(1);
    }
    void Die() { health->health = 0; }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    std::string Shown() { return panel->activeSelf() ? message->text() : std::string("<hidden>"); }

    AIHealth* health = nullptr;
    sv::Transform* player = nullptr;
    sv::SceneObject* panel = nullptr;
    sv::Text* message = nullptr;
    SpawnManager* manager = nullptr;
};

TEST_F(Respawn, CountsDownWholeSecondsAndBringsThePlayerBackAfterThem) {
    Die();
    engine->Step();
    EXPECT_EQ(Shown(), "Respawn after: 3");
    Seconds(1);
    EXPECT_EQ(Shown(), "Respawn after: 2");
    Seconds(1);
    EXPECT_EQ(Shown(), "Respawn after: 1");
    Seconds(0.95);
    EXPECT_FALSE(health->IsAlive());
    EXPECT_EQ(Shown(), "Respawn after: ");  // nothing at all for 0
    Seconds(0.1);
    ASSERT_TRUE(health->IsAlive());
    EXPECT_EQ(health->health, health->maxHealth);
    // A circle of radius 0 is the manager's own point; turned as set.
    EXPECT_NEAR(sv::math::Distance(player->position(), {5, 1, -3}), 0, 1e-5f);
    EXPECT_NEAR(player->eulerAngles().y, 45, 0.01f);
    EXPECT_EQ(sv::Audio().CountPlayed("respawn"), 1u);
    engine->Step();
    EXPECT_EQ(Shown(), "<hidden>");
    // Ready for the next death.
    Die();
    engine->Step();
    EXPECT_EQ(Shown(), "Respawn after: 3");
}

TEST_F(Respawn, WithoutAutoSpawnItWaitsForTheKey) {
    manager->autoSpawn = false;
    Die();
    Seconds(3.2);
    EXPECT_EQ(Shown(), "Respawn after: Press the \"R\" Key");
    Seconds(10);
    EXPECT_FALSE(health->IsAlive());
    auto& input = engine->System<sv::InputSystem>();
    input.KeyEvent(sv::KeyCode::R, true);
    Frames(2);
    input.KeyEvent(sv::KeyCode::R, false);
    EXPECT_TRUE(health->IsAlive());
    engine->Step();
    EXPECT_EQ(Shown(), "<hidden>");
}

TEST_F(Respawn, ARectangleKeepsTheManagersHeight) {
    manager->shape = SpawnShape::Rectangle;
    manager->weight = 4;
    manager->lenght = 2;
    for (int i = 0; i < 5; ++i) {
        Die();
        Seconds(3.2);
        ASSERT_TRUE(health->IsAlive());
        const sv::Vector3 p = player->position();
        EXPECT_FLOAT_EQ(p.y, 1);
        EXPECT_LE(std::abs(p.x - 5), 2 + 1e-4f);
        EXPECT_LE(std::abs(p.z + 3), 1 + 1e-4f);
        engine->Step();
    }
}

// The routine must not outlive the death it was started for.
TEST_F(Respawn, APlayerBroughtBackOtherwiseIsNeverMovedLater) {
    Die();
    Seconds(1);
    health->health = 100;  // a medkit, a revival by the match ...
    player->SetPosition({30, 0, 30});
    Seconds(4);
    EXPECT_NEAR(sv::math::Distance(player->position(), {30, 0, 30}), 0, 1e-5f);
    EXPECT_EQ(Shown(), "<hidden>");
    // And the next death counts down from the start.
    Die();
    engine->Step();
    EXPECT_EQ(Shown(), "Respawn after: 3");
}

TEST_F(Respawn, ADisabledManagerBringsNobodyBack) {
    Die();
    Seconds(1);
    manager->SetEnabled(false);
    Seconds(4);
    EXPECT_FALSE(health->IsAlive());
    EXPECT_EQ(Shown(), "<hidden>");
    manager->SetEnabled(true);
    Seconds(3.2);
    EXPECT_TRUE(health->IsAlive());
}

}  // namespace
