/*
 * Decides when a weapon reloads, waits out the reload and then moves rounds from the reserve to
 * the magazine. OnFrame starts it and shuts the check gate; a timed routine or an animation event
 * ends it through Complete, which opens the gate again. Being disabled cancels the wait and opens
 * the gate without moving rounds. GameManager's isRelaoding is kept in step with isReloading at
 * each of these points.
 */
#include "weapons/WeaponReloadSystem.hpp"

#include "match/GameManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "player/UInput.hpp"
#include "weapons/Weapon.hpp"

namespace {

bool Has(const sv::SceneObject& o, std::string_view marker) {
    return weapons::HasMarker(o, marker);
}

// Weapons that say nothing when they start reloading or run low.
bool Quiet(const sv::SceneObject& o) {
    return Has(o, "CrossBow") || Has(o, "Launcher") || Has(o, "Grenade");
}

}  // namespace

WeaponReloadSystem::WeaponReloadSystem() {
    // Animation events; the sniper's reload ends with its animation.
    Expose("ReloadThroughAimation", &WeaponReloadSystem::ReloadThroughAimation);
    Expose("FinishReloadAnimFunction", &WeaponReloadSystem::FinishReloadAnimFunction);
}

void WeaponReloadSystem::OnCreate() {
    myBulletCountAtStart = bulletCount;
    myClipCountAtStart = clipCount;
    didActiveOnce = true;
}

void WeaponReloadSystem::OnFrame() {
    LowAmmoWarning();
    // An empty magazine reloads without a press, and a press on a full one is ignored. With no
    // reserve neither starts anything.
    const bool wanted =
        check && ((UInput::GetButtonDown("Reload") && bulletCount != maxBulletCount) || bulletCount <= 0);
    if (!wanted || clipCount <= 0) return;
    check = false;
    isButtonPressed = true;
    isReloading = true;
    finishReloading = false;
    GameManager* gm = GameManager::instance.get();
    if (gm) gm->isRelaoding = true;
    if (gm && !Quiet(object())) gm->PlaySfx(2);
    if (Has(object(), "Shotgun")) {
        // The table is indexed by missing rounds less one: 5 of 8 in the magazine gives 8 - 5 - 1
        // = 2, the third entry.
        const int missing = maxBulletCount - bulletCount - 1;
        const ShotGunReloadingAnimation* table = ShotGunReloadingAnimation::instance.get();
        // A table too short for this gap keeps the weapon's own times.
        if (table && missing >= 0 && missing < static_cast<int>(table->ReloadingTime.size()))
            reloadTime = emptyReloadTime = table->ReloadingTime[static_cast<size_t>(missing)];
    }
    // No timer is started here, so the gate stays shut until the animation event reaches Complete
    // or the weapon is disabled.
    if (Has(object(), "snniper")) return;
    if (reloadType == ReloadType::Default)
        DefaultReload();
    else
        SequentialReload();
}

void WeaponReloadSystem::LowAmmoWarning() {
    // One warning per magazine; ReCalculateAmmo clears the flag.
    if (bulletCount > 6 || playReloadSoundOnce) return;
    const sv::SceneObject& o = object();
    GameManager* gm = GameManager::instance.get();
    const bool smallMagazine =
        Has(o, "Sniper") || Has(o, "snniper") || Has(o, "Shotgun") || Has(o, "Desert") || Has(o, "Revolver");
    if (smallMagazine) {
        // Leaves the flag unset, so a small magazine at 5 rounds stays silent and is looked at
        // again until it reaches 2.
        if (bulletCount > 2) return;
        playReloadSoundOnce = true;
        if (gm) gm->PlaySfx(4);
        return;
    }
    playReloadSoundOnce = true;
    if (gm && !Quiet(o)) gm->PlaySfx(4);
}

void WeaponReloadSystem::DefaultReload() {
    // Drops a pending wait first, so that one reload cannot complete twice.
    StopAllRoutines();
    StartRoutine(Reload(bulletCount <= 0 ? emptyReloadTime : reloadTime));
}

void WeaponReloadSystem::SequentialReload() {
    StopAllRoutines();
    StartRoutine(Reload(CalculateMaxTime(bulletCount, maxBulletCount, startTime, iterationTime)));
}

float WeaponReloadSystem::CalculateMaxTime(int bullets, int maxBullets, float start, float iteration) const {
    // With 2 of 8 rounds, a start of 0.5 and 0.6 per round this gives 6 * 0.6 + 0.5 = 4.1 seconds.
    return static_cast<float>(maxBullets - bullets) * iteration + start;
}

sv::Routine WeaponReloadSystem::Reload(float time) {
    co_await sv::Seconds(time);
    Complete();
}

void WeaponReloadSystem::ReloadThroughAimation() {
    Complete();
}

void WeaponReloadSystem::Complete() {
    ReCalculateAmmo();
    isReloading = false;
    if (GameManager* gm = GameManager::instance.get()) gm->isRelaoding = false;
    check = true;
}

void WeaponReloadSystem::ReCalculateAmmo() {
    // Endless mode fills the magazine and leaves the reserve as it was.
    if (sv::Preferences().GetInt(menus::prefkey::EndlessMode) > 0) {
        bulletCount = maxBulletCount;
    } else {
        const int need = maxBulletCount - bulletCount;
        // With 10 of 30 loaded and 15 in reserve, 20 are needed, so the magazine ends at 25 and
        // the reserve at 0. With 50 in reserve they end at 30 and 30.
        if (clipCount < need) {
            bulletCount += clipCount;
            clipCount = 0;
        } else {
            bulletCount = maxBulletCount;
            clipCount -= need;
        }
    }
    playReloadSoundOnce = false;
}

void WeaponReloadSystem::RefillDefaultBulletAndClipCount() {
    // Before OnCreate has run there are no starting counts to go back to.
    if (!didActiveOnce) return;
    bulletCount = myBulletCountAtStart;
    clipCount = myClipCountAtStart;
}

// Put away mid-reload: nothing is moved, and the next time in hand it may reload afresh.
void WeaponReloadSystem::OnDisabled() {
    StopAllRoutines();
    isReloading = false;
    finishReloading = true;
    if (GameManager* gm = GameManager::instance.get()) gm->isRelaoding = false;
    check = true;
}

void ShotGunReloadingAnimation::OnCreate() {
    if (!instance) instance = this;
}

void ShotGunReloadingAnimation::OnDestroyed() {
    // A second table never became the instance, so its end must not clear the first one.
    if (instance.get() == this) instance = nullptr;
}
