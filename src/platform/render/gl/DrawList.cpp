/*
 * Builds glm matrices for a camera that looks along +z, with depth running from -1 at the near
 * plane to 1 at the far plane.
 */
#include "platform/render/gl/DrawList.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace sv::gl {

Matrix4 PerspectiveProjection(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(fovDegrees * math::kDeg2Rad, aspect, nearPlane, farPlane);
}

Matrix4 OrthographicProjection(float halfHeight, float aspect, float nearPlane, float farPlane) {
    const float hw = halfHeight * aspect;
    return glm::orthoLH_NO(-hw, hw, -halfHeight, halfHeight, nearPlane, farPlane);
}

Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation) {
    const Matrix4 world = glm::translate(Matrix4(1), position) * glm::mat4_cast(rotation);
    // Undoes the camera's placement: seen from (0, 0, -10), unrotated, the world origin lands at
    // (0, 0, 10), in front.
    return glm::inverse(world);
}

}  // namespace sv::gl
