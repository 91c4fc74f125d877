#include "weapons/SpreadSystem.hpp"

#include <cmath>
#include <utility>

#include "platform/core/Engine.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "weapons/WeaponAnimationSystem.hpp"

namespace {

// A range written the wrong way round still means the span between its ends.
float Between(float a, float b) {
    if (a > b) std::swap(a, b);
    return sv::Rng().Range(a, b);
}

bool Usable(const sv::Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           glm::length(q) > 1e-6f;
}

}  // namespace

void SpreadSystem::Initialize(sv::Transform* camera, sv::FirstPersonController* look) {
    fpsCamera = camera;
    mouseLook = look;
}

void SpreadSystem::BulletSpreadProcessing(sv::Transform& attackPoint,
                                          const WeaponAnimationSystem* weaponAnimation) {
    if (bulletSpreadParams.empty() || !weaponAnimation) return;
    const std::string state = weaponAnimation->ActiveState();
    for (const BulletSpreadParam& p : bulletSpreadParams) {
        if (p.state != state) continue;
        const float x = Between(p.minX, p.maxX);
        const float y = Between(p.minY, p.maxY);
        attackPoint.SetLocalRotation(sv::math::Euler(x, y, 0));
    }
}

sv::Quaternion SpreadSystem::RecoilTarget(const sv::Quaternion& q) const {
    const float z = Between(q.z - amplitudeZmin, q.z + amplitudeZmax);
    return sv::Quaternion(q.w, q.x - amplitudeX, q.y, z);
}

void SpreadSystem::CameraSpreadProcessing() {
    const float dt = sv::Time().FrameTime();
    if (sv::Transform* cam = fpsCamera.get(); cam && force != 0) {
        const sv::Quaternion q = cam->localRotation();
        // The components are shifted as they stand; the blend's result is normalised, and a
        // degenerate one leaves the camera as it was.
        const sv::Quaternion target = RecoilTarget(q);
        if (Usable(target)) {
            const sv::Quaternion kicked = glm::slerp(q, sv::math::Normalize(target), force * dt);
            if (Usable(kicked)) cam->SetLocalRotation(sv::math::Normalize(kicked));
        }
    }
    if (lockCamera) return;
    // The view stays raised: the look target's x component goes down by speed x dt.
    if (auto* look = mouseLook.get()) {
        sv::Quaternion t = look->CameraTargetRotation();
        t.x -= speed * dt;
        look->SetCameraTargetRotation(t);
    }
}
