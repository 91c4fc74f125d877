// Reloading: both reload types, capacities, endless mode, interruptions and the
// low-ammunition call-out.
#include "WeaponScene.hpp"

namespace {

using namespace wtest;

// Checks how rounds move from the reserve into the magazine, how long that takes and what starts,
// blocks or interrupts it. Gun builds a weapon with fixed timings, PressReload taps the button,
// and TimeToFinish steps the scene until isReloading drops and returns the game time spent. An
// empty magazine with a reserve starts reloading without a press, so tests either rely on that or
// keep a round loaded. The match's isRelaoding flag is shared by the weapons, which is why loops
// destroy each gun before building the next.
class ReloadTest : public WeaponScene {
  protected:
    // The timings are the same for each gun, so expected durations follow from them: 1.0 s with
    // rounds left, 1.5 s when empty, and 0.5 s plus 0.4 s a round for the sequential type. The
    // returned reference is valid until the weapon object is destroyed.
    WeaponReloadSystem& Gun(const std::string& name, int capacity, int loaded, int reserve,
                            ReloadType type = ReloadType::Default) {
        auto& w = AddWeapon(name, 1, [&](WeaponAttackSystem&, WeaponReloadSystem& r) {
            r.reloadType = type;
            r.maxBulletCount = capacity;
            r.bulletCount = loaded;
            r.maxClipCount = 200;
            r.clipCount = reserve;
            r.reloadTime = 1.0f;
            r.emptyReloadTime = 1.5f;
            r.startTime = 0.5f;
            r.iterationTime = 0.4f;
        });
        return *w.weaponReloadSystem.get();
    }
    // Seconds of game time until the reload has finished.
    double TimeToFinish(WeaponReloadSystem& r) {
        const double start = sv::Time().Time();
        // A reload that never ends fails here after 600 frames instead of hanging the test.
        EXPECT_TRUE(StepUntil([&] { return !r.isReloading; }, 600));
        return sv::Time().Time() - start;
    }
    // A fresh press (a frame apart from any earlier one).
    void PressReload() {
        Frames(1);
        Script().Tap("Reload");
        // This frame lets the weapon see the tap, so the reload is already running when the helper
        // returns.
        Frames(1);
    }
};

struct ReloadCase {
    ReloadType type;
    int capacity, loaded, reserve;
    bool press;  // an empty magazine reloads by itself
    double seconds;
    int loadedAfter, reserveAfter;
};

TEST_F(ReloadTest, MovesRoundsFromTheReserveByBothTypes) {
    // The sequential time counts the rounds missing, not those available: with 3 in reserve for 8
    // empty places it still takes 0.5 + 8 x 0.4 = 3.7 s.
    const ReloadCase cases[] = {
        {ReloadType::Default, 30, 20, 25, true, 1.0, 30, 15},    // timed by reloadTime
        {ReloadType::Default, 30, 0, 12, false, 1.5, 12, 0},     // empty: emptyReloadTime, short reserve
        {ReloadType::Default, 30, 20, 5, true, 1.0, 25, 0},      // short reserve on top of loaded rounds
        {ReloadType::Sequential, 8, 5, 10, true, 1.7, 8, 7},     // 0.5 + 3 x 0.4
        {ReloadType::Sequential, 8, 0, 3, false, 3.7, 3, 0},     // 0.5 + 8 x 0.4
        {ReloadType::Default, 30, 29, 200, true, 1.0, 30, 199},  // never beyond capacity
    };
    for (const ReloadCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.capacity) + "/" + std::to_string(c.loaded) + "/" +
                     std::to_string(c.reserve));
        auto& r = Gun("Rifle", c.capacity, c.loaded, c.reserve, c.type);
        // An empty magazine starts its reload within this frame, so those cases need no press.
        Frames(1);
        if (c.press) {
            EXPECT_FALSE(r.isReloading);
            PressReload();
        }
        ASSERT_TRUE(r.isReloading);
        EXPECT_TRUE(gm->isRelaoding);
        EXPECT_EQ(r.bulletCount, c.loaded) << "nothing moves before the time is up";
        // The allowance of one and a half frames covers the frame spent inside PressReload and the
        // rounding to whole frames.
        EXPECT_NEAR(TimeToFinish(r), c.seconds, 1.5 / 60);
        EXPECT_EQ(r.bulletCount, c.loadedAfter);
        EXPECT_EQ(r.clipCount, c.reserveAfter);
        EXPECT_FALSE(gm->isRelaoding);
        EXPECT_TRUE(r.check);
        sv::Destroy(r.object());
        Frames(1);
    }
}

TEST_F(ReloadTest, EndlessModeNeverSpendsTheReserve) {
    sv::Preferences().SetInt("EndlessMode", 1);
    auto& r = Gun("Rifle", 30, 3, 40);
    Frames(1);
    PressReload();
    TimeToFinish(r);
    EXPECT_EQ(r.bulletCount, 30);
    // The 27 missing rounds were filled without touching the reserve.
    EXPECT_EQ(r.clipCount, 40);
    // Switched off again, the reserve is spent as usual.
    sv::Preferences().SetInt("EndlessMode", 0);
    r.bulletCount = 10;
    PressReload();
    TimeToFinish(r);
    EXPECT_EQ(r.bulletCount, 30);
    // 20 rounds were missing, so 40 drops to 20. The same gun follows the changed setting without
    // being rebuilt.
    EXPECT_EQ(r.clipCount, 20);
}

TEST_F(ReloadTest, FullMagazineRunningReloadOrEmptyReserveDoNothing) {
    auto& r = Gun("Rifle", 30, 30, 40);
    Frames(1);
    PressReload();
    EXPECT_FALSE(r.isReloading);
    EXPECT_EQ(Played("Reloading"), 0u);
    r.bulletCount = 10;
    PressReload();
    ASSERT_TRUE(r.isReloading);
    // With the two frames of the next press this makes 30, half of the 1 s reload. A restarted
    // wait would leave a full second instead of 0.5.
    Frames(28);
    PressReload();  // half-way: does not start the wait again
    EXPECT_NEAR(TimeToFinish(r), 0.5, 2.0 / 60);
    EXPECT_EQ(Played("Reloading"), 1u);
    auto& dry = Gun("Pistol", 12, 0, 0);
    Frames(2);
    EXPECT_FALSE(dry.isReloading) << "nothing left to load";
}

TEST_F(ReloadTest, SwitchingAwayInterruptsWithoutMovingRounds) {
    auto& r = Gun("Rifle", 30, 10, 40);
    Frames(1);
    PressReload();
    ASSERT_TRUE(r.isReloading);
    Frames(20);
    r.object().SetActive(false);
    // Read without stepping a frame: switching the object off clears the state at once.
    EXPECT_FALSE(r.isReloading);
    EXPECT_TRUE(r.finishReloading);
    EXPECT_TRUE(r.check);
    EXPECT_FALSE(gm->isRelaoding);
    // Two seconds, longer than the whole reload, so a timer that survived the switch would have
    // moved the rounds by now.
    Frames(120);
    EXPECT_EQ(r.bulletCount, 10);
    EXPECT_EQ(r.clipCount, 40);
}

TEST_F(ReloadTest, ShotgunTakesItsTimeFromTheShellTable) {
    auto& table = sv::CreateObject("ShotgunTable").AddComponent<ShotGunReloadingAnimation>();
    // One time for each of the six shells. With 3 of 6 loaded the third entry applies, and 1.6
    // replaces the 1.0 set by Gun.
    table.ReloadingTime = {0.6f, 1.1f, 1.6f, 2.1f, 2.6f, 3.1f};
    table.ReloadingAnimationNum = {0, 1, 2, 3, 4, 5};
    auto& r = Gun("Shotgun_SPAS", 6, 3, 20);
    Frames(1);
    PressReload();
    EXPECT_FLOAT_EQ(r.reloadTime, 1.6f);
    EXPECT_NEAR(TimeToFinish(r), 1.6, 1.5 / 60);
    EXPECT_EQ(r.bulletCount, 6);
}

TEST_F(ReloadTest, SniperReloadEndsWithItsAnimation) {
    auto& r = Gun("AWM_snniper", 5, 0, 10);
    // Two seconds exceed both reloadTime and emptyReloadTime, so either timer would have ended the
    // reload.
    Frames(120);
    EXPECT_TRUE(r.isReloading) << "no timer: the animation decides";
    EXPECT_EQ(r.bulletCount, 0);
    // The test calls the animation's events by name. This first one moves the rounds and ends the
    // reload; finishReloading waits for the second.
    EXPECT_TRUE(r.object().CallNamed("ReloadThroughAimation"));
    EXPECT_FALSE(r.isReloading);
    EXPECT_EQ(r.bulletCount, 5);
    EXPECT_EQ(r.clipCount, 5);
    EXPECT_FALSE(r.finishReloading);
    r.object().CallNamed("FinishReloadAnimFunction");
    EXPECT_TRUE(r.finishReloading);
}

TEST_F(ReloadTest, QuietWeaponsReloadWithoutTheVoice) {
    auto& r = Gun("CrossBow", 1, 0, 5);
    Frames(2);
    EXPECT_TRUE(r.isReloading);
    EXPECT_EQ(Played("Reloading"), 0u);
}

TEST_F(ReloadTest, LowAmmunitionIsCalledOutOncePerMagazine) {
    struct Case {
        const char* name;
        int warnsAt;  // 0: never aloud
    } cases[] = {{"Rifle", 6}, {"Revolver", 2}, {"Desert_Eagle", 2}, {"Launcher_M90", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& r = Gun(c.name, 12, 12, 50);
        Frames(1);
        // The played list is shared, so sounds from the previous case would otherwise be counted
        // here.
        sv::Audio().ClearPlayed();
        int warnedAt = -1;
        // The countdown stops at 1, since an empty magazine would start a reload of its own.
        for (int left = 11; left >= 1; --left) {
            r.bulletCount = left;
            Frames(1);
            if (Played("LowAmmo") > 0 && warnedAt < 0) warnedAt = left;
        }
        EXPECT_EQ(Played("LowAmmo"), c.warnsAt ? 1u : 0u);
        if (c.warnsAt) {
            EXPECT_EQ(warnedAt, c.warnsAt);
        }
        // A new magazine may warn again.
        PressReload();
        TimeToFinish(r);
        // The count jumps from full to 1 and skips the threshold, so the warning has to come at or
        // below it, not only on the exact number.
        r.bulletCount = 1;
        Frames(1);
        EXPECT_EQ(Played("LowAmmo"), c.warnsAt ? 2u : 0u);
        sv::Destroy(r.object());
        Frames(1);
    }
}

TEST_F(ReloadTest, PropertiesKeepTheCapacities) {
    auto& r = Gun("Rifle", 30, 10, 40);
    r.maxClipCount = 90;
    r.SetBulletCount(45);
    r.SetClipCount(120);
    // 45 is cut to the magazine's 30 and 120 to the reserve limit of 90; below, -3 becomes 0.
    EXPECT_EQ(r.BulletCount(), 30);
    EXPECT_EQ(r.ClipCount(), 90);
    r.SetBulletCount(-3);
    EXPECT_TRUE(r.BulletsIsEmpty());
    EXPECT_FALSE(r.ClipsIsEmpty());
    // The counts of the first time in hand come back for a respawn.
    r.RefillDefaultBulletAndClipCount();
    // These are the counts given to Gun, unaffected by the setters used since.
    EXPECT_EQ(r.bulletCount, 10);
    EXPECT_EQ(r.clipCount, 40);
}

TEST_F(ReloadTest, FiringEmptiesTheMagazineAndTheReloadRefillsIt) {
    auto& w = AddWeapon("Rifle", 1, [](WeaponAttackSystem& a, WeaponReloadSystem& r) {
        a.delay = 0.05f;
        r.maxBulletCount = r.bulletCount = 5;
        r.clipCount = 7;
        r.emptyReloadTime = 0.5f;
    });
    AddWall(20);
    Frames(1);
    // The trigger stays down throughout, so firing resumes as soon as the reload is over.
    Script().Press("Fire");
    ASSERT_TRUE(StepUntil([&] { return w.weaponReloadSystem->isReloading; }, 60));
    EXPECT_EQ(Rounds(w), 0);
    // Waiting for fewer than 5 rounds shows that a shot followed the reload. The reserve is then 7
    // - 5 = 2.
    ASSERT_TRUE(StepUntil([&] { return Rounds(w) < 5 && !w.weaponReloadSystem->isReloading; }, 120));
    EXPECT_EQ(w.weaponReloadSystem->clipCount, 2);
    Script().Release("Fire");
}

}  // namespace
