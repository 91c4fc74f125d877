/*
 * Converts points and rays between world, viewport and screen space, and supplies the matrices for
 * drawing. World points pass through camera space, where z runs forward, to a viewport whose
 * visible range is 0 to 1 on x and y; screen versions only scale that by the pixel size. The z of
 * a projected point is its distance along the camera's forward axis, not a depth buffer value, and
 * the unproject methods expect the same.
 */
#include "platform/render/Camera.hpp"

#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/render/RenderSystem.hpp"

namespace sv {

void Camera::OnCreate() {
    RenderSystem::Of(*this).Add(*this);
}

Camera* Camera::Main() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    RenderSystem* rs = e->FindSystem<RenderSystem>();
    return rs ? rs->MainCamera() : nullptr;
}

// Falls back to square while the pixel size is unset, so callers can divide by the result.
float Camera::aspect() const {
    return (pixelWidth > 0 && pixelHeight > 0)
               ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight)
               : 1.0f;
}

float Camera::TanHalfFov() const {
    // A NaN or infinite angle becomes 60 degrees; the clamp keeps the tangent above zero and short
    // of its blow-up at 180.
    const float fov = math::Clamp(std::isfinite(fieldOfView) ? fieldOfView : 60.0f, 0.01f, 179.0f);
    return std::tan(fov * 0.5f * math::kDeg2Rad);
}

float Camera::SafeNear() const {
    // Written so that a NaN near plane also fails the comparison and yields the minimum.
    return nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
}

Vector3 Camera::ProjectToViewport(const Vector3& world) const {
    const Transform& t = transform();
    const Vector3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float z = local.z;
    if (orthographic) {
        const float h = orthographicSize != 0 ? orthographicSize : 1e-4f;
        return {local.x / (h * aspect()) * 0.5f + 0.5f, local.y / h * 0.5f + 0.5f, z};
    }
    // Behind the camera the divide mirrors x and y, as a projection does; z tells the two apart.
    float d = z;
    // Only the divisor is nudged away from zero, keeping its sign; the returned z stays exact.
    // With a 90 degree view and square aspect, local (1, 0, 2) gives x = 1 / 2 * 0.5 + 0.5 = 0.75.
    if (std::fabs(d) < 1e-6f) d = std::signbit(d) ? -1e-6f : 1e-6f;
    const float th = TanHalfFov();
    return {local.x / (d * th * aspect()) * 0.5f + 0.5f, local.y / (d * th) * 0.5f + 0.5f, z};
}

Vector3 Camera::UnprojectViewport(const Vector3& v) const {
    const Transform& t = transform();
    Vector3 local;
    if (orthographic) {
        local = {(2 * v.x - 1) * orthographicSize * aspect(), (2 * v.y - 1) * orthographicSize, v.z};
    } else {
        const float th = TanHalfFov();
        // Undoes the perspective divide: viewport (0.75, 0.5, 2) in that same view returns to
        // local (1, 0, 2). At z = 0 every x and y lands on the camera's position.
        local = {(2 * v.x - 1) * th * aspect() * v.z, (2 * v.y - 1) * th * v.z, v.z};
    }
    return t.position() + t.rotation() * local;
}

Ray Camera::RayThroughViewport(const Vector2& v) const {
    const Transform& t = transform();
    const Quaternion rot = t.rotation();
    const float n = SafeNear();
    if (orthographic) {
        const Vector3 local{(2 * v.x - 1) * orthographicSize * aspect(), (2 * v.y - 1) * orthographicSize, n};
        // Orthographic rays are parallel, so the viewport point moves the origin and not the
        // direction.
        return {t.position() + rot * local, rot * math::kForward};
    }
    const float th = TanHalfFov();
    const Vector3 through{(2 * v.x - 1) * th * aspect(), (2 * v.y - 1) * th, 1};  // on the plane z = 1
    // Scaling by n puts the origin on the near plane, so distances along the ray count from there,
    // not from the camera.
    return {t.position() + rot * (through * n), glm::normalize(rot * through)};
}

Vector3 Camera::ScreenToViewport(const Vector3& s) const {
    return {pixelWidth > 0 ? s.x / static_cast<float>(pixelWidth) : 0.0f,
            pixelHeight > 0 ? s.y / static_cast<float>(pixelHeight) : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreen(const Vector3& v) const {
    return {v.x * static_cast<float>(pixelWidth), v.y * static_cast<float>(pixelHeight), v.z};
}

Vector3 Camera::ProjectToScreen(const Vector3& world) const {
    return ViewportToScreen(ProjectToViewport(world));
}

Vector3 Camera::UnprojectScreen(const Vector3& screen) const {
    return UnprojectViewport(ScreenToViewport(screen));
}

Ray Camera::RayThroughScreen(const Vector2& screen) const {
    return RayThroughViewport(Vector2(ScreenToViewport(Vector3(screen, 0))));
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation alone, so scale on the transform does not distort the view.
    const Matrix4 m = glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(m);
}

Matrix4 Camera::projectionMatrix() const {
    const float n = SafeNear();
    // Keeps far beyond near, as equal planes would divide by zero in the projection.
    const float f = farClipPlane > n ? farClipPlane : n + 1;
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    // Taking the angle back from TanHalfFov applies the same clamp as the point conversions, so
    // drawing and picking agree.
    return glm::perspectiveLH_NO(2 * std::atan(TanHalfFov()), aspect(), n, f);
}

}  // namespace sv
