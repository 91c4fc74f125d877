// The match's commands, items, pickups and results in the game's own battle scene, pressed
// through the interface where a player would press them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/battle/MatchPanels.hpp"
#include "match/FloatingPoints.hpp"
#include "match/GameManager.hpp"
#include "match/HUDManager.hpp"
#include "match/OnLevelFinish.hpp"
#include "match/Pickups.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerInventory.hpp"
#include "support/BattleWorld.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {
namespace key = menus::prefkey;

// Runs commands in the real battle scene, where the helpers find controls by object name and press
// them through the interface. Tests begin with Match, act, step frames if the effect takes time,
// and then compare the manager's panels with the saved prefs. Prefs that the match reads at its
// start have to be written before Match.
class MatchCommandsTest : public svtest::BattleWorld {
  protected:
    // Starts the given level in build index 2. Callers check the result for null before using it.
    GameManager* Match(int level = 1) {
        GameManager* gm = QuietMatch(level, 2);
        Frames(40);  // the loadout in hand, the grenade stock loaded
        return gm;
    }
    // A tap on the named control, through the interface's pointer handling.
    void Press(const std::string& name) {
        // The lookup is by name, so the control has to exist when pressed. An ASSERT in this
        // helper leaves only Press: the failure is recorded, but the calling test runs on.
        sv::SceneObject* o = world().Find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_NE(engine->System<sv::UiSystem>().Click(*o), nullptr) << name << " could not be pressed";
    }
    float Scale() const { return engine->clock.TimeScale(); }
    std::string TextOf(const sv::Ref<sv::SceneObject>& o) const {
        const sv::Text* t = o ? o->Get<sv::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    // Looks at the object's own flag and not at its parents', so it tells whether the manager
    // switched this panel on.
    static bool Shown(const sv::Ref<sv::SceneObject>& o) { return o && o->activeSelf(); }
    // Counts only labels that are active and enabled, so a warning that is still in the scene but
    // hidden is not counted.
    int Texts(const std::string& text) {
        int n = 0;
        for (sv::Text* t : world().FindAll<sv::Text>())
            if (t->plainText() == text && t->isActiveAndEnabled()) ++n;
        return n;
    }
    // The collider handed to the trigger handlers when a test stands in for the physics contact.
    sv::Collider& PlayerCollider(GameManager& gm) { return *gm.Player->object().Get<sv::CapsuleCollider>(); }
    // Gives the index of the first gun that is switched on, or -1 while none is, which a test must
    // rule out before using it as an index.
    int ShownWeapon(GameManager& gm) {
        for (size_t i = 0; i < gm.Guns.size(); ++i)
            if (Shown(gm.Guns[i])) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(MatchCommandsTest, PauseStopsTheClockAndExitThenNoLeavesItPaused) {
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    Press("Pause");
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_TRUE(Shown(gm->pausePanel));
    // Only the beginning is compared; the objective may go on after the first line.
    EXPECT_EQ(TextOf(gm->objectiveText).rfind("      Kill 3 enemies\n", 0), 0u) << TextOf(gm->objectiveText);
    // Frames still run at time scale 0, so both the time and its label are recorded. The
    // comparison is exact because not even a fraction may be lost while paused.
    const float left = gm->LevelTotalTime;
    const std::string clock = TextOf(gm->timeCountText);
    Frames(60);
    EXPECT_EQ(gm->LevelTotalTime, left);
    EXPECT_EQ(TextOf(gm->timeCountText), clock);
    Press("Exit");
    EXPECT_TRUE(Shown(gm->exitPanel));
    // The exit question lies over the pause panel, and No takes away the question only. Resuming
    // is left to the pause panel's own button.
    Press("No");
    EXPECT_FALSE(Shown(gm->exitPanel));
    EXPECT_EQ(Scale(), 0.0f) << "No does not resume";
    EXPECT_TRUE(Shown(gm->pausePanel));
    Press("Resume");
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(Shown(gm->pausePanel));
    Frames(30);
    EXPECT_LT(gm->LevelTotalTime, left);
}

// A phone sends the app to the background mid-fight: it comes back to the pause panel.
TEST_F(MatchCommandsTest, GoingToTheBackgroundPausesARunningMatchOnly) {
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    // The pause takes effect in the call itself, without a frame in between, as an app in the
    // background may not get another one.
    engine->SetAppPaused(true);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_TRUE(Shown(gm->pausePanel));
    engine->SetAppPaused(false);
    Frames(5);
    EXPECT_EQ(Scale(), 0.0f) << "back from the background, still paused";
    EXPECT_TRUE(Shown(gm->pausePanel));
    Press("Resume");
    // With the weapon panel up the match is held already: nothing else opens over it.
    Press("SelectGun");
    ASSERT_TRUE(Shown(gm->SelectGunsPanel));
    engine->SetAppPaused(true);
    EXPECT_FALSE(Shown(gm->pausePanel));
    engine->SetAppPaused(false);
}

TEST_F(MatchCommandsTest, SettingsPreviewCancelAndSave) {
    auto& prefs = engine->prefs;
    // These values are chosen to differ from the defaults, 0.6 for music and the tick on, so that
    // each step below changes something visible. They are written before the match because it
    // loads them as it starts.
    prefs.SetFloat(key::MusicVolume, 0.3f);
    prefs.SetFloat(key::SoundVolume, 0.4f);
    prefs.SetFloat(key::Sensitivity, 2.0f);
    prefs.SetInt(key::Tick, 0);
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    Press("Pause");
    Press("Settings");
    ASSERT_TRUE(Shown(gm->settingsPanel));
    EXPECT_FLOAT_EQ(gm->senstivitySlider->value(), 2.0f);
    EXPECT_FLOAT_EQ(gm->SoundSlider->value(), 0.4f);
    EXPECT_FLOAT_EQ(gm->MusicSlider->value(), 0.3f);
    EXPECT_FALSE(Shown(gm->aimAssistTick));
    // Default changes the panel and the preview volumes, saves nothing; Cancel undoes the preview.
    Press("Default");
    EXPECT_FLOAT_EQ(gm->MusicSlider->value(), 0.6f);
    EXPECT_FLOAT_EQ(gm->MusicAS->volume(), 0.6f);
    EXPECT_TRUE(Shown(gm->aimAssistTick));
    // Cancel has to put back both the panel and the volumes already heard: the music goes from the
    // previewed 0.6 to the saved 0.3, while the prefs were not touched at all.
    Press("Cancel");
    EXPECT_FALSE(Shown(gm->settingsPanel));
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(gm->MusicAS->volume(), 0.3f);
    EXPECT_FLOAT_EQ(gm->UIsoundAS->volume(), 0.4f);
    EXPECT_FLOAT_EQ(prefs.GetFloat(key::MusicVolume), 0.3f);
    EXPECT_FLOAT_EQ(prefs.GetFloat(key::Sensitivity), 2.0f);
    EXPECT_EQ(prefs.GetInt(key::Tick), 0);
    // Save applies and writes what the panel shows (the pause panel is still up behind).
    Press("Settings");
    gm->SoundSlider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(gm->UIsoundAS->volume(), 0.8f) << "the slider previews";
    // The panel was filled again from the saved tick of 0 when it reopened, so one toggle gives 1.
    // If the tick set by Default had survived Cancel, the toggle would have ended at 0.
    Press("AimAssistToggle");
    Press("ControlsToggle");
    Press("Save");
    EXPECT_FALSE(Shown(gm->settingsPanel));
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(prefs.GetFloat(key::SoundVolume), 0.8f);
    EXPECT_FLOAT_EQ(gm->AS->volume(), 0.8f);
    EXPECT_EQ(prefs.GetInt(key::Tick), 1);
    EXPECT_TRUE(Shown(gm->aimAssistGamePlay));
    // The value 2 goes with the dynamic stick shown and the static one hidden, as the next two
    // checks pin down.
    EXPECT_EQ(prefs.GetInt(key::StaticJoystick), 2);
    EXPECT_TRUE(Shown(gm->dynamicJoyStick));
    EXPECT_FALSE(Shown(gm->staticJoyStick));
}

TEST_F(MatchCommandsTest, ANewWeaponChangeCancelsTheRunningOne) {
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    auto* inv = gm->Player->object().Get<PlayerInventory>();
    const int start = ShownWeapon(*gm);
    ASSERT_GE(start, 0);
    // Picks two weapons that differ from each other and from the one in hand, whichever that is:
    // starting with 4 gives 5 and 10, starting with 10 gives 4 and 11. Selecting the weapon
    // already held would not prove a change.
    const int a = start == 4 ? 5 : 4, b = start == 10 ? 11 : 10;
    gm->SelectGun(a);
    // Six frames are 0.1 s, so the first change is still under way when the second is asked for.
    Frames(6);
    gm->SelectGun(b);
    EXPECT_TRUE(inv->isSelect);
    Frames(12);  // past the first change's 0.3 s: it was cancelled
    EXPECT_FALSE(Shown(gm->Guns[size_t(a)]));
    // 18 frames after the first request but only 12, or 0.2 s, after the second, so the change now
    // running is the second one and the flag must still be up.
    EXPECT_TRUE(inv->isSelect);
    // Makes 22 frames since the second request, about 0.37 s, which is past the 0.3 s a change
    // takes.
    Frames(10);
    EXPECT_EQ(ShownWeapon(*gm), b);
    EXPECT_FALSE(inv->isSelect);
    EXPECT_EQ(gm->orgActivedWeaponIndex, b);
    // The weapons button opens the panel and stops the match; closing it goes on.
    Press("SelectGun");
    EXPECT_TRUE(Shown(gm->SelectGunsPanel));
    EXPECT_EQ(Scale(), 0.0f);
    Press("GunsCancel");  // the panel's own way back
    EXPECT_FALSE(Shown(gm->SelectGunsPanel));
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(MatchCommandsTest, MedkitsHealToFullAndWarnOnce) {
    // The stock lives in the prefs and is set before the match, which shows it on the button.
    engine->prefs.SetInt(key::TotalMedkits, 2);
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    auto* health = gm->Player->object().Get<PlayerHealth>();
    // Ten points short, while a medkit is worth 25: the heal has to stop at 100.
    health->health = 90;
    Press("MedkitBtn");
    EXPECT_EQ(health->health, 100) << "capped, not 115";
    EXPECT_EQ(gm->UsedMedkits, 1);
    EXPECT_EQ(engine->prefs.GetInt(key::TotalMedkits), 1);
    // The button's second child is the label with the number left.
    EXPECT_EQ(TextOf(&gm->MedkitBtn->transform().GetChild(1)->object()), "1");
    Frames(1);
    Press("MedkitBtn");
    EXPECT_EQ(engine->prefs.GetInt(key::TotalMedkits), 1) << "nothing to heal keeps the medkit";
    // Lets the first warning run out, because a warning still on screen would keep the next one
    // from showing.
    Frames(70);  // the warning has gone
    // Emptied in the prefs behind the manager's back, so the press has to read the stock there.
    // The player is still at full health, so the empty stock must also be tested before the
    // health.
    engine->prefs.SetInt(key::TotalMedkits, 0);
    Press("MedkitBtn");
    Press("MedkitBtn");
    Frames(1);
    EXPECT_EQ(Texts(" No Medkits"), 1) << "one warning while it is up";
    EXPECT_EQ(engine->prefs.GetInt(key::TotalMedkits), 0);
}

TEST_F(MatchCommandsTest, AMedkitDoesNotRaiseAFallenPlayer) {
    engine->prefs.SetInt(key::TotalMedkits, 2);
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    auto* health = gm->Player->object().Get<PlayerHealth>();
    // Shot down in the frame the button is tapped: the tap lands before the match sees the death.
    health->health = 0;
    Press("MedkitBtn");
    // The frames let the match notice the death. The press came before them, so the medkit code
    // has to test for zero health itself and cannot rely on levelFinished.
    Frames(2);
    EXPECT_EQ(health->health, 0);
    EXPECT_EQ(gm->UsedMedkits, 0);
    EXPECT_EQ(engine->prefs.GetInt(key::TotalMedkits), 2) << "the saved medkit is not spent";
    EXPECT_TRUE(gm->levelFinished);
}

TEST_F(MatchCommandsTest, AGrenadeWaitsForAWeaponChangeThenReturnsTheWeapon) {
    engine->prefs.SetInt(key::TotalGrenades, 3);
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    const int start = ShownWeapon(*gm);
    const int other = start == 4 ? 5 : 4;
    // The press follows without a frame in between, so the weapon change is certainly still
    // running.
    gm->SelectGun(other);
    Press("GrenadeBtn");
    EXPECT_EQ(engine->prefs.GetInt(key::TotalGrenades), 3) << "no throw during a weapon change";
    EXPECT_EQ(gm->UsedGrenades, 0);
    // Half a second, enough for the 0.3 s change to finish.
    Frames(30);
    ASSERT_EQ(ShownWeapon(*gm), other);
    Press("GrenadeBtn");
    // The stock goes down with the press, before the grenade has left the hand.
    EXPECT_EQ(engine->prefs.GetInt(key::TotalGrenades), 2);
    EXPECT_EQ(gm->UsedGrenades, 1);
    EXPECT_EQ(TextOf(&gm->GrenadeBtn->transform().GetChild(1)->object()), "2");
    // Either sign will do to show that the throw went ahead: the grenade is in the world, or the
    // lock has already been released again.
    ASSERT_TRUE(
        StepUntil([&] { return world().Find("Grenade(Clone)") != nullptr || !gm->lockGrenade; }, 120));
    // The throw is over only when both hold: the weapon held before it is back, and lockGrenade is
    // free for the next one.
    ASSERT_TRUE(StepUntil([&] { return ShownWeapon(*gm) == other && !gm->lockGrenade; }, 180))
        << "the weapon comes back after the throw";
}

TEST_F(MatchCommandsTest, PeekArrowsShowTheLeanAndCrouchSwapsTheSprite) {
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    Press("PeekRight");
    EXPECT_EQ(gm->rightPeekArrow->color, gm->peekArrowClicked);
    EXPECT_EQ(gm->leftPeekArrow->color, gm->peekArrowNormal);
    EXPECT_TRUE(gm->shouldPeekRight);
    // Going from one side straight to the other must clear the first arrow, as the player can lean
    // only one way at a time.
    Press("PeekLeft");
    EXPECT_EQ(gm->leftPeekArrow->color, gm->peekArrowClicked);
    EXPECT_EQ(gm->rightPeekArrow->color, gm->peekArrowNormal);
    Press("PeekLeft");
    EXPECT_EQ(gm->leftPeekArrow->color, gm->peekArrowNormal) << "a second press stands up straight";
    EXPECT_FALSE(gm->shouldPeekLeft);
    Press("CrouchBtn");
    // The first press crouches and shows sprite 0, the second stands up and shows sprite 1.
    EXPECT_EQ(gm->CrouhBtn->sprite, gm->crouchSprites[0]);
    Press("CrouchBtn");
    EXPECT_EQ(gm->CrouhBtn->sprite, gm->crouchSprites[1]);
}

TEST_F(MatchCommandsTest, ACrateStopsTheMatchUntilCollectedAndPaysOnlyItsOwnReward) {
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    auto& prefs = engine->prefs;
    // The reward panel's second child holds the rows, and children 3, 4 and 5 of that are coins,
    // medkits and grenades. The checks at the end of the test rely on this order.
    sv::Transform& content = gm->RewardPanel->transform().GetChild(1)->object().transform();
    // Opens a new crate and reports which reward row lit up, with its text. The crate is put 30 m
    // away so that it does not touch the player by itself, and the contact is then made by calling
    // its handler. A result of 0 means that no row was shown.
    auto open = [&]() -> std::pair<int, std::string> {
        sv::SceneObject& crate = sv::Spawn(gm->AirDropPrefab, gm->Player->position() + sv::Vector3(0, 0, 30),
                                           gm->AirDropPrefab.rotation);
        crate.Get<AirDropScript>()->OnTriggerBegin(PlayerCollider(*gm));
        for (int i = 3; i <= 5; ++i)
            if (content.GetChild(i)->object().activeSelf())
                return {i, content.GetChild(i)->GetChild(0)->object().Get<sv::Text>()->text()};
        return {0, ""};
    };
    // Crates until one holds 2,000 coins.
    std::pair<int, std::string> big;
    // The reward is drawn at random, hence the many tries. Other rewards are collected to clear
    // the panel, but the loop leaves the 2000 coins uncollected, because the following checks need
    // the panel open and the match paused.
    for (int tries = 0; tries < 400 && big.second != "<color=orange>2000</color> COINS"; ++tries) {
        big = open();
        ASSERT_NE(big.first, 0);
        if (big.second != "<color=orange>2000</color> COINS") Press("CollectReward");
        Frames(1);
    }
    ASSERT_EQ(big.second, "<color=orange>2000</color> COINS") << "written without a separator";
    EXPECT_EQ(Scale(), 0.0f);
    const float left = gm->LevelTotalTime;
    Frames(60);
    EXPECT_EQ(gm->LevelTotalTime, left) << "paused until collected";
    EXPECT_TRUE(Shown(gm->RewardPanel));
    // A second crate before collecting: the button now pays that one.
    const int cash = prefs.GetInt(key::Cash), medkits = prefs.GetInt(key::TotalMedkits),
              grenades = prefs.GetInt(key::TotalGrenades);
    std::pair<int, std::string> second = open();
    Press("CollectReward");
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(Shown(gm->RewardPanel));
    const std::string& t = second.second;
    // Reads the number after the first tag: in "<color=orange>2000</color> COINS" the parse starts
    // behind the first ">" and stops at the next "<". It depends on the missing separator, since
    // "2,000" would be read as 2.
    const int value = std::stoi(t.substr(t.find('>') + 1));
    // Only the reward whose row was lit may grow; the other two must stay as they were.
    EXPECT_EQ(prefs.GetInt(key::Cash), cash + (second.first == 3 ? value : 0));
    EXPECT_EQ(prefs.GetInt(key::TotalMedkits), medkits + (second.first == 4 ? value : 0));
    EXPECT_EQ(prefs.GetInt(key::TotalGrenades), grenades + (second.first == 5 ? value : 0));
    EXPECT_EQ(TextOf(&gm->MedkitBtn->transform().GetChild(1)->object()),
              std::to_string(prefs.GetInt(key::TotalMedkits)));
}

TEST_F(MatchCommandsTest, ACrateReachedOnceTheLevelIsDecidedStaysShut) {
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    gm->levelFinished = true;  // the last kill landed as the player reached the crate
    sv::SceneObject& crate = sv::Spawn(gm->AirDropPrefab, gm->Player->position() + sv::Vector3(0, 0, 30),
                                       gm->AirDropPrefab.rotation);
    // The crate has to look at levelFinished itself when touched, since opening would stop the
    // clock that the delayed results panel depends on.
    crate.Get<AirDropScript>()->OnTriggerBegin(PlayerCollider(*gm));
    EXPECT_FALSE(Shown(gm->RewardPanel)) << "no reward panel over the results";
    EXPECT_EQ(Scale(), 1.0f) << "the results keep their clock";
}

TEST_F(MatchCommandsTest, PickupsOfEachKind) {
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    auto& prefs = engine->prefs;
    // The pickup is spawned 40 m off, out of reach, and touched by calling its handler. The frame
    // before the touch lets it start up, and the one after lets its removal take effect.
    auto touch = [&](const sv::Prefab& p) {
        sv::SceneObject& o = sv::Spawn(p, gm->Player->position() + sv::Vector3(0, 0, 40), p.rotation);
        Frames(1);
        o.Get<CollectMoney>()->OnTriggerBegin(PlayerCollider(*gm));
        Frames(1);
    };
    const std::vector<sv::Prefab> loot = {content::battle::CoinPickupPrefab(),
                                          content::battle::HealthPickupPrefab(),
                                          content::battle::AmmoPickupPrefab()};
    const int cash = prefs.GetInt(key::Cash);
    touch(loot[0]);
    EXPECT_EQ(gm->cashPickUps, 1);
    // The coins are only counted in cashPickUps during a campaign match, so the saved cash must
    // not move yet.
    EXPECT_EQ(prefs.GetInt(key::Cash), cash) << "campaign coins are paid at the end";
    EXPECT_EQ(Texts(" + 300 Coins"), 1);
    auto* health = gm->Player->object().Get<PlayerHealth>();
    // Five points short of full, so the result also shows that the heal is capped at 100.
    health->health = 95;
    touch(loot[1]);
    EXPECT_EQ(health->health, 100);
    auto* reload =
        gm->Player->object().Get<PlayerInventory>()->GetActiveWeapon()->object().Get<WeaponReloadSystem>();
    // With the count at zero, what stands there after the touch is exactly the amount given: 10,
    // 20 or 30, drawn at random. The message on screen must name the same amount.
    reload->SetClipCount(0);
    touch(loot[2]);
    EXPECT_TRUE(reload->clipCount == 10 || reload->clipCount == 20 || reload->clipCount == 30)
        << reload->clipCount;
    EXPECT_EQ(Texts(" + " + std::to_string(reload->clipCount) + " Ammo"), 1);
    EXPECT_TRUE(world().FindAll<CollectMoney>().empty()) << "each pickup is used up";
}

TEST_F(MatchCommandsTest, HudAmmunitionFollowsTheWeaponEveryTenthFrame) {
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    auto* hud = gm->hudManager->Get<HUDManager>();
    auto* weapon = gm->Player->object().Get<PlayerInventory>()->GetActiveWeapon();
    auto* reload = weapon->object().Get<WeaponReloadSystem>();
    EXPECT_EQ(TextOf(hud->bulletCount), std::to_string(reload->bulletCount));
    EXPECT_EQ(TextOf(hud->clipCount), std::to_string(reload->clipCount));
    EXPECT_FALSE(TextOf(hud->weaponName).empty());
    // Changes the rounds behind the HUD's back and counts the frames until the label shows them,
    // or gives -1 if 20 frames were not enough.
    auto framesUntilShown = [&](int rounds) {
        reload->bulletCount = rounds;
        for (int n = 1; n <= 20; ++n) {
            Frames(1);
            if (TextOf(hud->bulletCount) == std::to_string(rounds)) return n;
        }
        return -1;
    };
    // Where the HUD stands in its cycle is unknown at first, so 1 to 10 frames are allowed. The
    // call returns right after a refresh, which is why the second measurement must take exactly
    // 10.
    const int first = framesUntilShown(7);
    ASSERT_GE(first, 1);
    ASSERT_LE(first, 10);
    EXPECT_EQ(framesUntilShown(3), 10) << "refreshed on every tenth frame";
}

// The results: tallies counting by 15, the failed panel's four steps, the doubled reward.
class ResultsTest : public MatchCommandsTest {};

TEST_F(ResultsTest, TheFailedPanelTalliesWithoutTimeAndStopsAtFour) {
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    // Stops the match, so that it neither changes the figures set below nor opens panels of its
    // own.
    gm->levelFinished = true;
    gm->levelKilledEnemies = 4;
    gm->headShots = 1;
    gm->cashPickUps = 2;
    // Time is left on purpose: the failed panel must not pay for it. The total is 4 * 70 + 35 + 2
    // * 70 = 455, without these 100 seconds.
    gm->LevelTotalTime = 100;
    gm->FailedPanel->SetActive(true);
    auto* r = gm->FailedPanel->Get<OnLevelFinish>();
    ASSERT_TRUE(StepUntil([&] { return r->finished(); }, 300));
    EXPECT_EQ(r->count, 4);
    EXPECT_EQ(TextOf(r->enmiesKilledScore), "280");
    EXPECT_EQ(TextOf(r->headShotsScore), "35");
    EXPECT_EQ(TextOf(r->cashPickupsScore), "140");
    EXPECT_EQ(TextOf(r->totalReward), "455");
    EXPECT_EQ(TextOf(r->MissionNum), "MISSION     1-1");
    // Another second of frames shows that the step counter rests at 4 and does not run on to the
    // steps of the complete panel.
    Frames(60);
    EXPECT_EQ(r->count, 4);
}

TEST_F(ResultsTest, ATallyCountsByFifteenOneStepAFrame) {
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    gm->levelFinished = true;  // the clock stands, as on a decided match
    gm->TotalStars = 1;
    // The fraction shows two roundings at once: the tally pays 31 whole seconds, while the clock
    // label rounds to 00:32.
    gm->LevelTotalTime = 31.6f;
    gm->CompletePanel->SetActive(true);
    auto* r = gm->CompletePanel->Get<OnLevelFinish>();
    std::vector<std::string> seen;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Notes the label only once it can be seen, and only when its text has changed. A
            // tally that took two steps in one frame would leave out a value such as 15.
            if (r->timeRemainingScore->activeInHierarchy()) {
                const std::string t = TextOf(r->timeRemainingScore);
                if (seen.empty() || seen.back() != t) seen.push_back(t);
            }
            return r->count >= 4;
        },
        600));
    // The last step is cut short, from 30 to 31 and not to 45, so the tally ends on the exact
    // amount.
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "15", "30", "31"}));
    // One star earned: its sound, and none for the stars not won.
    EXPECT_EQ(sv::Audio().CountPlayed("ui_star_1"), 1u);
    EXPECT_EQ(sv::Audio().CountPlayed("ui_star_2"), 0u);
    EXPECT_EQ(sv::Audio().CountPlayed("ui_star_3"), 0u);
    EXPECT_EQ(TextOf(r->TimeRemainingCount), "00:32");
}

TEST_F(ResultsTest, DoublingCreditsTheShownTotalOnceAndALevelUpPays) {
    GameManager* gm = Match();
    ASSERT_NE(gm, nullptr);
    auto& prefs = engine->prefs;
    gm->levelFinished = true;
    gm->TotalStars = 3;
    gm->levelKilledEnemies = 5;  // 350 + 300 xp
    // 900 coins for the time and 350 for the kills give the total of 1,250. Counting 900 by 15
    // takes 60 steps, hence the longer limit below.
    gm->LevelTotalTime = 900;
    // The manager holds the level from before the match and the prefs the one after it; 0 against
    // 1 sets up a level gained.
    gm->prePlayerLevel = 0;
    gm->prePlayerLevelProgress = 700;
    prefs.SetInt(key::PlayerLevel, 1);  // as the victory saved it
    prefs.SetInt(key::PlayerLevelProgress, 120);
    const int cash = prefs.GetInt(key::Cash);
    gm->CompletePanel->SetActive(true);
    auto* r = gm->CompletePanel->Get<OnLevelFinish>();
    ASSERT_TRUE(StepUntil([&] { return r->finished(); }, 1200));
    EXPECT_EQ(TextOf(r->totalReward), "1,250");
    EXPECT_EQ(sv::Audio().CountPlayed("ui_star_3"), 1u) << "three stars, three sounds";
    EXPECT_EQ(TextOf(r->PlayerLevelText), "1");
    EXPECT_EQ(TextOf(r->PlayerLevelProgressText), "120/1210");
    EXPECT_TRUE(Shown(gm->LevelUpPanel));
    EXPECT_EQ(TextOf(gm->LevelUpTextInPanel), "Lv.1");
    EXPECT_EQ(TextOf(gm->CashTextInPanel), "1,000 Coins");
    // Showing the results adds only the 1,000 coins for the new level. The 1,250 on display is not
    // credited by the panel.
    EXPECT_EQ(prefs.GetInt(key::Cash), cash + 1000);
    Press("LevelUpOk");
    // No advert to show in this scene: the note says so and nothing is paid.
    Press("DoubleReward");
    EXPECT_TRUE(Shown(gm->ADNotAvailablePanel));
    Press("ADNotAvailablePanelClose");
    // A rewarded advert pays out for the doubling: once.
    gm->doubleReward = true;
    gm->GetRewardCallFromAdsManager();
    EXPECT_EQ(prefs.GetInt(key::Cash), cash + 1000 + 1250);
    EXPECT_EQ(TextOf(r->totalReward), "2,500");
    EXPECT_FALSE(Shown(gm->DoubleRewadBtn));
    gm->GetRewardCallFromAdsManager();
    EXPECT_EQ(prefs.GetInt(key::Cash), cash + 1000 + 1250) << "other rewards are not this screen's";
}

TEST_F(MatchCommandsTest, TheFirstMatchsGuidePausesAndEndsTheFirstRunGuide) {
    // The guide depends on this pref: 0 means that it has not been seen yet.
    engine->prefs.SetInt(key::GamePlayTutorial, 0);
    engine->prefs.SetInt(key::LastPlayedLevel, 1);
    engine->scenes.Load(2);
    Frames(20);
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(Shown(gm->TutotrialPanel));
    EXPECT_EQ(Scale(), 0.0f);
    sv::Transform* card = gm->TutotrialPanel->transform().Find("Card");
    ASSERT_NE(card, nullptr);
    // One text object serves all the cards, so it is kept and read again after each press.
    const sv::Ref<sv::SceneObject> text(&card->Find("Text")->object());
    const std::string first = TextOf(text);
    Press("TutorialOk");
    EXPECT_EQ(TextOf(text), "Weapons Inventory...!");
    Press("TutorialOk");
    EXPECT_EQ(TextOf(text), "Change Weapons Here...!");
    Press("TutorialOk");
    // The third press closes the guide, starts the clock again and saves the 1 that marks it as
    // seen.
    EXPECT_FALSE(Shown(gm->TutotrialPanel));
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(engine->prefs.GetInt(key::GamePlayTutorial), 1);
    EXPECT_NE(first, "");
}

}  // namespace
