#pragma once
// The magazine and the reserve of one weapon: starts a reload when the player asks or the
// magazine runs dry, waits the reload time, moves rounds from the reserve into the magazine,
// and calls out low ammunition once per magazine. While the saved EndlessMode is on the
// reserve is never spent.
#include <vector>

#include "platform/core/Object.hpp"

enum class ReloadType {
    Default = 0,     // one fixed time (a longer one from an empty magazine)
    Sequential = 1,  // a start time plus a time per missing round
};

class WeaponReloadSystem : public sv::Component {
  public:
    WeaponReloadSystem();

    ReloadType reloadType = ReloadType::Default;
    int bulletCount = 0;           // rounds in the magazine
    int clipCount = 0;             // rounds in reserve
    int maxBulletCount = 0;        // magazine capacity
    int maxClipCount = 0;          // reserve capacity
    float reloadTime = 1.5f;       // Default: with rounds left
    float emptyReloadTime = 2.0f;  // Default: from an empty magazine
    float startTime = 0.5f;        // Sequential: fixed part
    float iterationTime = 0.4f;    // Sequential: per missing round
    bool isButtonPressed = false;  // a reload just started: the animation picks it up
    bool isReloading = false;
    bool check = true;                 // a new reload may start
    bool finishReloading = true;       // the reload animation has finished
    bool playReloadSoundOnce = false;  // the low-ammunition call-out was given for this magazine
    int myBulletCountAtStart = 0, myClipCountAtStart = 0;
    bool didActiveOnce = false;

    int BulletCount() const { return bulletCount; }
    // Never beyond the magazine's capacity (nor below empty).
    void SetBulletCount(int v) { bulletCount = v < 0 ? 0 : (v > maxBulletCount ? maxBulletCount : v); }
    int ClipCount() const { return clipCount; }
    // Never beyond the reserve's capacity (nor below empty).
    void SetClipCount(int v) { clipCount = v < 0 ? 0 : (v > maxClipCount ? maxClipCount : v); }
    int MaxBulletCount() const { return maxBulletCount; }
    void SetMaxBulletCount(int v) { maxBulletCount = v; }
    int MaxClipCount() const { return maxClipCount; }
    void SetMaxClipCount(int v) { maxClipCount = v; }
    bool BulletsIsEmpty() const { return bulletCount <= 0; }
    bool ClipsIsEmpty() const { return clipCount <= 0; }
    bool IsReloading() const { return isReloading; }
    ReloadType W_ReloadType() const { return reloadType; }
    void SetW_ReloadType(ReloadType t) { reloadType = t; }

    // Back to the counts of the first time the weapon was taken out (a respawn).
    void RefillDefaultBulletAndClipCount();
    virtual void ReCalculateAmmo();
    virtual void DefaultReload();
    virtual void SequentialReload();
    sv::Routine Reload(float time);
    virtual float CalculateMaxTime(int bullets, int maxBullets, float start, float iteration) const;
    // The end of a reload timed by its animation (the unscoped sniper).
    void ReloadThroughAimation();
    // The reload animation's last frame.
    void FinishReloadAnimFunction() { finishReloading = true; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDisabled() override;

  private:
    void LowAmmoWarning();
    void Complete();
};

// The shotgun's reload times and animation variants by the number of missing shells.
class ShotGunReloadingAnimation : public sv::Component {
  public:
    static inline sv::Ref<ShotGunReloadingAnimation> instance;

    // Index: missing shells - 1.
    std::vector<float> ReloadingTime;
    std::vector<float> ReloadingAnimationNum;

    void OnCreate() override;
    void OnDestroyed() override;
};
