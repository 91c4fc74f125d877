#pragma once
// Magazine and reserve of one weapon.
#include "platform/core/Object.hpp"

class WeaponReloadSystem : public sv::Component {
public:
    int bulletCount = 0;     // rounds in the magazine
    int maxBulletCount = 0;  // magazine size
    int clipCount = 0;       // reserve rounds
    int maxClipCount = 0;    // reserve cap

    int BulletCount() const { return bulletCount; }
    void SetBulletCount(int v) { bulletCount = v < 0 ? 0 : (maxBulletCount > 0 && v > maxBulletCount ? maxBulletCount : v); }
    int ClipCount() const { return clipCount; }
    void SetClipCount(int v) { clipCount = v < 0 ? 0 : (maxClipCount > 0 && v > maxClipCount ? maxClipCount : v); }
    bool BulletsIsEmpty() const { return bulletCount <= 0; }
};
