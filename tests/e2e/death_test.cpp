// Dying in the game's own battle scene: the player walks away from the spawn, is hurt, and is
// killed while regeneration is already stepping health back up. From then on health stays 0,
// the view is the kill camera's over the body where the player fell, and the failed panel
// comes up; in endless the arena keeps sending enemies at a player who stays dead.
#include <gtest/gtest.h>

#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/kits/DamageEvents.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/kits/fps/KillCamera.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/render/Camera.hpp"
#include "player/PlayerHealth.hpp"
#include "support/TestWorld.hpp"

namespace {

float Flat(const sv::Vector3& a, const sv::Vector3& b) {
    return glm::length(sv::Vector2(a.x - b.x, a.z - b.z));
}

class DeathInBattle : public svtest::TestWorld, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Past the first match's guide, which would pause the match.
        engine->prefs.SetInt(menus::prefkey::GamePlayTutorial, 1);
        static auto data = content::LoadGameData();
        content::RegisterScenes(*engine, data);
        MainMenuManager::otherModNum = GetParam();
    }
    void TearDown() override {
        MainMenuManager::otherModNum = 0;
        TestWorld::TearDown();
    }
};

TEST_P(DeathInBattle, TheDeadStayDeadUnderTheKillCamera) {
    const bool endless = GetParam() == 2;
    engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, 1);
    engine->prefs.SetFloat(menus::prefkey::Sensitivity, 1);
    engine->scenes.Load(2);
    Frames(2);
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    sv::Transform& player = *gm->Player;
    auto* health = player.object().Get<PlayerHealth>();
    auto* fps = player.object().Get<sv::FirstPersonController>();
    auto* kill = player.object().Get<sv::KillCamera>();
    ASSERT_TRUE(health && fps && kill);
    sv::Transform& eye = *player.Find("MainCamera");
    if (!endless) gm->LevelTotalTime = 600;  // the clock is not what ends this match

    // Until the killing shot nobody else shoots, so the test alone decides what health does;
    // afterwards the arena plays on as it would.
    auto noEnemies = [&] {
        for (sv::SceneObject* ai : world().FindAllWithTag("AI"))
            if (auto* a = ai->Get<sv::squad::SquadAgent>()) a->DestroyNow();
    };
    auto quietFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            noEnemies();
            engine->Step();
        }
    };

    // Walk away from where the match placed the player.
    const sv::Vector3 spawn = player.position();
    sv::Input().scripted().SetAxis("Vertical", 1);
    sv::Input().scripted().SetAxis("Horizontal", 0.4f);
    quietFrames(120);
    sv::Input().scripted().Clear();
    ASSERT_GT(Flat(player.position(), spawn), 2.0f) << "the walk went nowhere";
    ASSERT_GE(health->health, 1) << "killed on the walk";

    // Hurt, then left alone until regeneration is stepping health up again.
    health->TakeDamage(DamageInfo(30));
    const int hurt = health->health;
    ASSERT_TRUE(StepUntil(
        [&] {
            noEnemies();
            return health->health > hurt + 1;
        },
        60 * 12));
    ASSERT_TRUE(health->regCall);
    ASSERT_FALSE(gm->levelFinished);

    // The killing shot lands between two regeneration steps.
    const sv::Vector3 fell = player.position();
    health->TakeDamage(DamageInfo(health->health));
    ASSERT_EQ(health->health, 0);
    Frames(1);
    EXPECT_TRUE(gm->levelFinished);
    EXPECT_TRUE(gm->preLevelFailedPanel->activeSelf());
    EXPECT_TRUE(fps->movementLocked());

    // The rest of the match, a minute: nothing brings the player back, and once a volley already
    // under way has ended, no enemy fights the dead.
    int hitsBefore = -1;
    bool failedShown = false;
    int aliveFrames = 0, unlockedFrames = 0;
    for (int f = 0; f < 60 * 60; ++f) {
        if (f == 60 * 2) hitsBefore = sv::DamageEvents::Current().damageEventCount();
        engine->Step();
        if (health->health != 0) ++aliveFrames;
        if (!fps->movementLocked()) ++unlockedFrames;
        failedShown = failedShown || gm->FailedPanel->activeSelf();
    }
    EXPECT_EQ(aliveFrames, 0);
    EXPECT_EQ(unlockedFrames, 0);
    EXPECT_EQ(sv::DamageEvents::Current().damageEventCount(), hitsBefore);
    EXPECT_FALSE(health->regCall) << "the regeneration routine ended with the player";
    EXPECT_TRUE(failedShown);
    EXPECT_TRUE(gm->FailedPanel->activeSelf());

    // The death view: the body lies where the player fell, not at the spawn, and the camera
    // hangs above and behind it, looking down at it.
    sv::SceneObject* body = kill->body.get();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->activeInHierarchy());
    EXPECT_LT(Flat(body->transform().position(), fell), 0.05f);
    EXPECT_GT(Flat(body->transform().position(), spawn), 2.0f);
    const sv::Vector3 toBody = body->transform().position() - eye.position();
    EXPECT_LT(Flat(eye.position(), fell), kill->backDistance + 0.3f);
    EXPECT_GT(eye.position().y - body->transform().position().y, kill->riseHeight - 0.3f);
    EXPECT_GT(glm::dot(eye.forward(), sv::math::Normalized(toBody)), 0.97f) << "the view looks at the body";
    // No weapon floats in front of the fallen body.
    sv::Transform* weaponCamera = player.Find("MainCamera/WeaponCamera");
    ASSERT_NE(weaponCamera, nullptr);
    EXPECT_FALSE(weaponCamera->object().Get<sv::Camera>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Modes, DeathInBattle, ::testing::Values(0, 2),
                         [](const auto& mode) { return mode.param == 2 ? "Endless" : "Campaign"; });

}  // namespace
