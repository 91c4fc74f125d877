#pragma once
// A camera: what part of the world a view shows, as plain numbers the window's drawer reads.
// Camera space: x right, y up, z forward (the way the camera's transform faces).
//
// Viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the top right; their z
// is the depth along the camera's forward axis in world units, negative behind the camera.
// Screen coordinates are the same in pixels of pixelWidth x pixelHeight.
#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"

namespace sv {

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // drawing order: lower first
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    int cullingMask = -1;        // layer bits drawn
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // The part of the surface it draws to: x, y from the lower-left, width, height, as fractions.
    Vector4 viewportRect{0, 0, 1, 1};
    // The size of the surface it draws to; the window writes it on every resize.
    int pixelWidth = 1280;
    int pixelHeight = 720;

    float aspect() const;
    static Camera* Main();

    Vector3 ProjectToViewport(const Vector3& world) const;
    Vector3 ProjectToScreen(const Vector3& world) const;
    // The point at viewport (x, y) and z world units in front of the camera.
    Vector3 UnprojectViewport(const Vector3& viewport) const;
    Vector3 UnprojectScreen(const Vector3& screen) const;
    Vector3 ScreenToViewport(const Vector3& screen) const;
    Vector3 ViewportToScreen(const Vector3& viewport) const;
    // From the near plane through the point, direction of unit length.
    Ray RayThroughViewport(const Vector2& viewport) const;
    Ray RayThroughViewport(const Vector3& viewport) const { return RayThroughViewport(Vector2(viewport)); }
    Ray RayThroughScreen(const Vector2& screen) const;
    Ray RayThroughScreen(const Vector3& screen) const { return RayThroughScreen(Vector2(screen)); }

    // For the drawer: world to camera space (z forward), and camera space to clip space
    // (x, y, z in [-1, 1] after the divide, as OpenGL expects).
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;

    void OnCreate() override;

  private:
    float TanHalfFov() const;
    float SafeNear() const;
};

}  // namespace sv
