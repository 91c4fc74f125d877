// Aiming down the sights and the sniper's scope, in the game's own battle scene.
#include <gtest/gtest.h>

#include "match/Crosshair.hpp"
#include "match/GameManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Prefs.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Slider.hpp"
#include "support/BattleWorld.hpp"
#include "weapons/WeaponAnimationSystem.hpp"
#include "weapons/WeaponAttackSystem.hpp"
#include "weapons/WeaponPose.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {

// Drives real weapons in the battle scene through scripted buttons and checks what the player
// would notice: sights, scope, field of view, look speed, recoil and moving weapon parts. The
// fixture starts a match and caches its manager, player controller and camera; tests then draw a
// weapon by its index in gm->Guns and wait until it is ready before using it. Sights toggle on a
// tap, while the sniper's scope follows the held fire button. Changes of view are eased, so checks
// on them come after some frames and allow a tolerance.
constexpr int kM4 = 7, kMP5 = 3, kAWM = 14;

// Holds pointers into the running match. They are fetched anew in SetUp for each test and belong
// to the scene, not to the fixture.
class SightsScopeTest : public svtest::BattleWorld {
  protected:
    void SetUp() override {
        // The base class has to go first, because the lines below use the engine and the match.
        BattleWorld::SetUp();
        // Stored before the match is started, so that whatever reads the preference there finds
        // 1.6.
        engine->prefs.SetFloat(menus::prefkey::Sensitivity, 1.6f);
        gm = QuietMatch();
        // Stops SetUp here on failure, as the next lines dereference gm.
        ASSERT_NE(gm, nullptr);
        fps = gm->Player->object().Get<sv::FirstPersonController>();
        view = gm->Player->GetChild(0)->object().Get<sv::Camera>();
        ASSERT_NE(fps, nullptr);
    }
    sv::SceneObject& Weapon(int n) { return *gm->Guns[static_cast<size_t>(n)].get(); }
    // Takes the weapon in hand; false when the draw never finished.
    bool Draw(int n) {
        gm->SelectGun(n);
        auto* anim = Weapon(n).Get<WeaponAnimationSystem>();
        // A weapon becomes active before its draw animation has finished, so both conditions are
        // needed. Callers must check the result, which is false after 120 frames without success.
        return StepUntil([&] { return Weapon(n).activeSelf() && anim->isReady; }, 120);
    }
    sv::ScriptedInput& Script() { return engine->System<sv::InputSystem>().scripted(); }
    int Rounds(int n) { return Weapon(n).Get<WeaponReloadSystem>()->bulletCount; }
    // The weapon's second child carries the model. Inactive children are searched too, and a
    // single disabled renderer makes the answer false.
    bool ModelShown(int n) {
        for (auto* r : Weapon(n).transform().GetChild(1)->object().GetAllInChildren<sv::Renderer>(true))
            if (!r->enabled()) return false;
        return true;
    }
    // Both parts of the scope must be up: the weapon's own dot and the match's first panel. The
    // null check comes first, so a weapon without a dot simply answers false.
    bool ScopeUp(int n) {
        auto* attack = Weapon(n).Get<WeaponAttackSystem>();
        return attack->dot_c_hair && attack->dot_c_hair->activeSelf() && gm->scopePanels[0]->activeSelf();
    }
    GameManager* gm = nullptr;
    sv::FirstPersonController* fps = nullptr;
    sv::Camera* view = nullptr;
};

TEST_F(SightsScopeTest, SightsWaitForTheDrawHalveTheLookAndPuttingAwayRestoresIt) {
    fps->SetLookSensitivity(1.6f);
    // SelectGun is called directly rather than through Draw, because the test needs the moment
    // when the weapon is active but not yet ready.
    gm->SelectGun(kM4);
    auto* anim = Weapon(kM4).Get<WeaponAnimationSystem>();
    ASSERT_TRUE(StepUntil([&] { return Weapon(kM4).activeSelf(); }, 60));
    ASSERT_FALSE(anim->isReady) << "still drawing";
    // This tap falls into the draw and is ignored, leaving the look at its full speed. The one
    // after isReady raises the sights.
    Script().Tap("Sight");
    Frames(2);
    EXPECT_FALSE(anim->stateValue[WeaponAnimationSystem::Sight]) << "no sights while the weapon is drawn";
    EXPECT_FLOAT_EQ(fps->XSensitivity, 1.6f);
    ASSERT_TRUE(StepUntil([&] { return anim->isReady; }, 120));
    Script().Tap("Sight");
    // Half a second for the view to ease from 60 to about 40 degrees.
    Frames(30);
    EXPECT_TRUE(anim->stateValue[WeaponAnimationSystem::Sight]);
    EXPECT_TRUE(gm->sight);
    // Half of 1.6, on both axes.
    EXPECT_FLOAT_EQ(fps->XSensitivity, 0.8f);
    EXPECT_FLOAT_EQ(fps->YSensitivity, 0.8f);
    EXPECT_TRUE(anim->EmptyZoom) << "the zoomed pose is reported once the sights are up";
    EXPECT_NEAR(view->fieldOfView, 40, 0.5f);
    EXPECT_FALSE(gm->crossHair->Get<Crosshair>()->up->object().activeSelf()) << "no crosshair on the sights";
    EXPECT_GT(Weapon(kM4).Get<WeaponPose>()->offsetPosition().y, 0.03f) << "the weapon comes up to the eye";
    // Switching away with the sights up gives the look its full sensitivity back.
    ASSERT_TRUE(Draw(kMP5));
    // The full 1.6 is back as soon as the other weapon is ready, with no second tap on the sights.
    EXPECT_FLOAT_EQ(fps->XSensitivity, 1.6f);
    EXPECT_FALSE(gm->sight);
    Frames(30);
    EXPECT_NEAR(view->fieldOfView, 60, 0.5f);
    EXPECT_TRUE(gm->crossHair->Get<Crosshair>()->up->object().activeSelf());
    // A decided match has put the crosshair away; the weapon in hand does not bring it back.
    gm->levelFinished = true;
    gm->crossHair->Get<Crosshair>()->DeActiveCrossHair();
    Frames(5);
    EXPECT_FALSE(gm->crossHair->Get<Crosshair>()->up->object().activeSelf());
}

TEST_F(SightsScopeTest, TheSniperScopesWhileHeldAndFiresOnRelease) {
    ASSERT_TRUE(Draw(kAWM));
    // Later checks compare with this count, so they do not depend on the rifle's magazine size.
    const int before = Rounds(kAWM);
    Script().Press("Fire");
    Frames(40);
    EXPECT_EQ(Rounds(kAWM), before) << "no round while fire is held";
    EXPECT_TRUE(ScopeUp(kAWM));
    EXPECT_FALSE(ModelShown(kAWM)) << "the model hides behind the scope";
    EXPECT_TRUE(gm->AwmScopeSlider->object().activeSelf());
    EXPECT_TRUE(gm->CancelScopeBtn->activeSelf());
    // While the scope is up, the slider's value is the field of view itself, in degrees.
    EXPECT_NEAR(view->fieldOfView, gm->AwmScopeSlider->value(), 1.0f);
    Script().Release("Fire");
    // The round leaves some frames after the release, so the test waits up to 30 for it.
    ASSERT_TRUE(StepUntil([&] { return Rounds(kAWM) == before - 1; }, 30)) << "the release fires";
    EXPECT_FALSE(ScopeUp(kAWM));
    EXPECT_TRUE(ModelShown(kAWM));
    EXPECT_TRUE(gm->crossHair->activeSelf());
    Frames(30);
    EXPECT_NEAR(view->fieldOfView, 60, 1.0f) << "the view eases back";
}

TEST_F(SightsScopeTest, AfterACancelTheHeldButtonDoesNothingUntilPressedAgain) {
    ASSERT_TRUE(Draw(kAWM));
    const int before = Rounds(kAWM);
    Script().Press("Fire");
    Frames(10);
    ASSERT_TRUE(ScopeUp(kAWM));
    // Runs the cancel button's click handlers while fire is still held down.
    gm->CancelScopeBtn->Get<sv::Button>()->onClick.Invoke();
    Frames(10);
    // Ten more frames with the button held do not raise the scope again; that takes a release and
    // a new press.
    EXPECT_FALSE(ScopeUp(kAWM));
    EXPECT_TRUE(ModelShown(kAWM));
    Script().Release("Fire");
    // The ordinary release fires within 30 frames, so a shot wrongly left pending would show in
    // the count.
    Frames(30);
    EXPECT_EQ(Rounds(kAWM), before) << "a cancelled scope fires nothing";
    Script().Press("Fire");
    Frames(10);
    EXPECT_TRUE(ScopeUp(kAWM)) << "a new press raises it again";
    // The shot's event with nothing in the magazine fires nothing and never goes below 0.
    auto* attack = Weapon(kAWM).Get<WeaponAttackSystem>();
    Weapon(kAWM).Get<WeaponReloadSystem>()->bulletCount = 0;
    // Called directly, in place of the event, so that the empty magazine is met at the very moment
    // of the shot.
    attack->SimpleSniperFire();
    EXPECT_EQ(Rounds(kAWM), 0);
    EXPECT_FALSE(ScopeUp(kAWM)) << "the scope still comes down";
    Weapon(kAWM).Get<WeaponReloadSystem>()->bulletCount = before;
    // Putting the rifle away with the scope up lowers it.
    ASSERT_TRUE(Draw(kMP5));
    // Fire was held during the whole switch, so the rifle had to drop its scope without a release.
    Script().Release("Fire");
    EXPECT_FALSE(Weapon(kAWM).Get<WeaponAttackSystem>()->dot_c_hair->activeSelf());
    EXPECT_FALSE(gm->scopePanels[0]->activeSelf());
    EXPECT_TRUE(gm->crossHair->activeSelf());
}

TEST_F(SightsScopeTest, FiringKicksTheWeaponAndTheRiflesClimb) {
    ASSERT_TRUE(Draw(kM4));
    auto* pose = Weapon(kM4).Get<WeaponPose>();
    const float pitch = fps->pitch();
    Script().Press("Fire");
    float kick = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // The kick springs back between shots, so the largest value over the 30 frames is kept.
        // Upward rotation is negative about x, hence the sign.
        kick = std::max(kick, -pose->offsetRotation().x);
    }
    Script().Release("Fire");
    EXPECT_GT(kick, 2.0f) << "the muzzle rises on each shot";
    // A lower pitch means looking higher. Unlike the kick, this climb is still there after the
    // burst.
    EXPECT_LT(fps->pitch(), pitch - 1.0f) << "held fire climbs";
}

}  // namespace

namespace {

// Reuses the match, drawing helpers and scripted input of the sights tests for weapons with moving
// parts.
class WeaponPartsTest : public SightsScopeTest {};

TEST_F(WeaponPartsTest, TheBeltShowsTheLastRoundsAndTheCylinderCountsSpentOnes) {
    constexpr int kHMG = 11, kRevolver = 2;
    ASSERT_TRUE(Draw(kHMG));
    auto* belt = Weapon(kHMG).Get<HMG>();
    ASSERT_NE(belt, nullptr);
    ASSERT_EQ(belt->bullets.size(), 8u);
    auto* reload = Weapon(kHMG).Get<WeaponReloadSystem>();
    // The belt has 8 visible cartridges and hides them from the front: with 3 rounds only indices
    // 5 to 7 show. 0 hides them all, and 50 is capped at 8 and shows them all.
    for (int rounds : {3, 0, 8, 50}) {
        reload->bulletCount = rounds;
        // The belt follows the count during the frame, not at the assignment.
        Frames(1);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(belt->bullets[static_cast<size_t>(i)]->activeSelf(), i >= 8 - std::min(rounds, 8))
                << rounds << " rounds, cartridge " << i;
    }
    ASSERT_TRUE(Draw(kRevolver));
    auto* cylinder = Weapon(kRevolver).Get<RevolverBulletsAnimation>();
    ASSERT_NE(cylinder, nullptr);
    // Cartridge 5's place before anything moves, used both to judge how far cartridge 0 slides and
    // to check the return.
    const sv::Vector3 rest = cylinder->RevolverBullets[5]->localPosition();
    cylinder->BulletsNotReached();
    // A negative count asks for more spent rounds than there are cartridges, which checks that the
    // cylinder stays within its array.
    Weapon(kRevolver).Get<WeaponReloadSystem>()->bulletCount = -3;  // more spent than it holds
    Frames(5);
    EXPECT_LT(cylinder->RevolverBullets[0]->localPosition().z, rest.z) << "spent rounds slide out";
    cylinder->BulletsReached();
    // Exact equality without stepping a frame: BulletsReached puts the cartridges back at once
    // rather than sliding them.
    EXPECT_EQ(cylinder->RevolverBullets[5]->localPosition(), rest);
}

TEST_F(WeaponPartsTest, JumpingFromARunFreezesTheWeaponUntilJustAfterLanding) {
    ASSERT_TRUE(Draw(kM4));
    gm->m_IsWalking = false;  // running counts as running for the weapon
    auto* anim = Weapon(kM4).Get<sv::Animator>();
    Script().SetAxis("Vertical", 1);
    Frames(10);
    // Movement 2 is the running state, confirmed here so that the jump really starts from a run.
    EXPECT_EQ(anim->GetInt("Movement"), 2);
    Script().Tap("Jump");
    ASSERT_TRUE(StepUntil([&] { return !anim->enabled(); }, 20)) << "frozen in the air";
    // Letting go in the air means that the weapon thaws on landing without any running input.
    Script().ClearAxis("Vertical");
    int frames = 0;
    // The limit of 200 turns a weapon that never thaws into a failed check instead of an endless
    // loop.
    while (!anim->enabled() && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(anim->enabled());
    // 0.4 s is 24 frames. The count also includes the time in the air, so only a lower bound can
    // be checked.
    EXPECT_GT(frames, 24) << "0.4 s on the ground first";
}

}  // namespace
