#pragma once
// Bullet spread and recoil of one weapon, embedded in its attack system: before a shot it
// tilts the aim point by a random angle for the weapon's current state; after it, it kicks
// the camera and raises the view.
#include <string>
#include <vector>

#include "platform/core/Ref.hpp"
#include "platform/math/Math.hpp"

namespace sv {
class FirstPersonController;
class Transform;
}  // namespace sv
class WeaponAnimationSystem;

struct BulletSpreadParam {
    std::string state;
    float maxX = 0, minX = 0;  // pitch deviation, degrees
    float maxY = 0, minY = 0;  // yaw deviation, degrees
};

class SpreadSystem {
  public:
    float amplitudeX = 0;
    float amplitudeZmin = 0;
    float amplitudeZmax = 0;
    float force = 0;
    bool lockCamera = false;
    float speed = 0;
    std::vector<BulletSpreadParam> bulletSpreadParams;
    sv::Ref<sv::Transform> fpsCamera;
    sv::Ref<sv::FirstPersonController> mouseLook;

    void Initialize(sv::Transform* camera, sv::FirstPersonController* look);
    virtual ~SpreadSystem() = default;
    virtual void BulletSpreadProcessing(sv::Transform& attackPoint,
                                        const WeaponAnimationSystem* weaponAnimation);
    virtual void CameraSpreadProcessing();

  private:
    // (x - amplitudeX, y, z' in [z - amplitudeZmin, z + amplitudeZmax], w) of the camera's q.
    sv::Quaternion RecoilTarget(const sv::Quaternion& q) const;
};
