/*
 * A routine started in OnStart repeats the sight test; each test turns the angle and one ray into
 * isPlayerVisible and lastPlayerPosition. FOV doubles as state: a sighting widens it and a blocked
 * ray restores it from orgFOV.
 */
#include "enemies/NPCVision.hpp"

#include "enemies/SightPoint.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/DebugLines.hpp"

void NPCVision::OnStart() {
    if (sv::SceneObject* p = sv::engine().world.FindWithTag("Player")) player = &p->transform();
    // Kept before the routine starts, because a sighting overwrites FOV.
    orgFOV = FOV;
    StartRoutine(Watch(visibilityCheckInterval));
}

sv::Routine NPCVision::Watch(float interval) {
    while (true) {
        CheckVisibility();
        co_await sv::Seconds(interval);
    }
}

void NPCVision::CheckVisibility() {
    const sv::Transform* p = player.get();
    if (!p) return;
    const sv::Vector3 eye = transform().position();
    const sv::Vector3 target = enemies::SightPoint(*p);
    const sv::Vector3 d = target - eye;
    const float a = sv::math::Angle(d, transform().forward());
    // FOV is the full opening, so 100 allows 50 degrees to either side and the widened 200 allows
    // 100.
    if (a < FOV * 0.5f) {
        sv::RayHit hit;
        // A ray that reaches nothing leaves the last verdict standing.
        if (!sv::Physics::CastRay(eye, d, hit, detectionRange)) return;
        if (hit.transform() && hit.transform()->object().HasTag("Player")) {
            FOV = 200;
            isPlayerVisible = true;
            lastPlayerPosition = p->position();
            sv::DebugLines::DrawLine(eye, target, sv::Color::Green());
            return;
        }
        FOV = orgFOV;
    }
    isPlayerVisible = false;
    sv::DebugLines::DrawLine(eye, target, sv::Color::Red());
}
