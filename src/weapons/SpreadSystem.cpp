#include "weapons/SpreadSystem.hpp"

#include "platform/core/Engine.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "weapons/WeaponAnimationSystem.hpp"

void SpreadSystem::Initialize(sv::Transform* camera, sv::FirstPersonController* look) {
    fpsCamera = camera;
    mouseLook = look;
}

void SpreadSystem::BulletSpreadProcessing(sv::Transform& attackPoint,
                                          const WeaponAnimationSystem* weaponAnimation) {
    if (bulletSpreadParams.empty() || !weaponAnimation) return;
    const std::string state = weaponAnimation->ActiveState();
    auto& rng = sv::Rng();
    for (const BulletSpreadParam& p : bulletSpreadParams) {
        if (p.state != state) continue;
        const float x = rng.Range(p.minX, p.maxX);
        const float y = rng.Range(p.minY, p.maxY);
        attackPoint.SetLocalRotation(sv::math::Euler(x, y, 0));
    }
}

void SpreadSystem::CameraSpreadProcessing() {
    const float dt = sv::Time().FrameTime();
    if (sv::Transform* cam = fpsCamera.get(); cam && force != 0) {
        const sv::Quaternion q = cam->localRotation();
        const float z = sv::Rng().Range(q.z - amplitudeZmin, q.z + amplitudeZmax);
        const sv::Quaternion target(q.w, q.x - amplitudeX, q.y, z);
        cam->SetLocalRotation(glm::slerp(q, target, force * dt));
    }
    if (lockCamera) return;
    // Lowering the look target's x component by s turns the view up by about 2s radians.
    if (auto* look = mouseLook.get()) look->AddLook(0, 2.0f * speed * dt * sv::math::kRad2Deg);
}
