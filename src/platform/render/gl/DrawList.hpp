#pragma once
// What one frame shows, as plain data: camera passes with their meshes, ribbons and sprites,
// then the interface on top. Whatever reads the scene fills it; the GL drawer turns it into
// draw calls. Nothing here touches OpenGL, so filling it is testable without a display.
#include <cstdint>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/render/gl/PrimitiveMeshes.hpp"
#include "platform/render/gl/SpriteAtlas.hpp"
#include "platform/render/gl/UiBatch.hpp"

namespace sv {
struct TextureImage;
}

namespace sv::gl {

enum MeshFlags : uint8_t {
    kMeshUnlit = 1,       // flat colour, no light (glowing things, markers)
    kMeshDecal = 2,       // drawn over the surface it lies on without fighting it for depth
    kMeshNoShadow = 4,    // casts no shadow
    kMeshStationary = 8,  // does not move: its shadow can be kept between frames
};

struct MeshDraw {
    Matrix4 model{1};
    Color color;  // already multiplied by the texture's mean colour, when there is one
    Primitive mesh = Primitive::Cube;
    uint8_t flags = 0;
    // The material's main picture, wrapped over the mesh from three sides in the mesh's own
    // metres (no texture coordinates needed); it adds its detail around its mean colour.
    const TextureImage* texture = nullptr;
};

// A strip through points that always faces the camera: tracers and line renderers.
struct Ribbon {
    std::vector<Vector3> points;
    float startWidth = 0.05f, endWidth = 0.05f;
    Color startColor, endColor;
};

// A camera-facing sprite: particles.
struct Billboard {
    Vector3 position{0};
    float size = 1;
    float rotation = 0;  // degrees, around the view direction
    Color color;
    SpriteRegion sprite;
    bool additive = false;
};

enum class ClearMode : uint8_t {
    Sky,  // a gradient from the background colour at the top to a paler horizon
    SolidColor,
    DepthOnly,  // keeps what earlier passes drew (the weapon camera)
    Nothing
};

struct DirectionalLight {
    Vector3 direction{0.3f, -1.0f, 0.45f};  // the way the light travels
    Color color{1, 0.97f, 0.9f};
    float intensity = 1;
    bool shadows = false;
};

struct PointLight {
    Vector3 position{0};
    float range = 10;
    Color color;
    float intensity = 1;
};
inline constexpr int kMaxPointLights = 8;

// Sky, ambient and fog of a pass. Without an atmosphere in the scene these follow the
// camera's background colour.
struct SkyLook {
    Color top{0.42f, 0.6f, 0.85f};
    Color horizon{0.8f, 0.85f, 0.9f};
    Color ground{0.35f, 0.35f, 0.36f};
    float sunDiscSize = 0;
    Color ambientSky{0.38f, 0.4f, 0.45f};
    Color ambientGround{0.19f, 0.2f, 0.225f};
    Color fogColor{0.8f, 0.85f, 0.9f};
};

struct ViewPass {
    Matrix4 view{1};        // world to camera (camera looks along +z)
    Matrix4 projection{1};  // camera to clip space
    Vector3 eye{0};
    ClearMode clear = ClearMode::Sky;
    Color background{0.42f, 0.6f, 0.85f};
    // Part of the window, as fractions: x, y (from the lower-left), width, height.
    float viewport[4] = {0, 0, 1, 1};
    DirectionalLight light;
    Color ambient{0.38f, 0.4f, 0.45f};
    float fogDensity = 0.006f;
    SkyLook sky;
    // The part of the world the sun's shadow map covers (a sphere).
    Vector3 shadowCenter{0};
    float shadowRadius = 30;
    std::vector<PointLight> lamps;  // the nearest few, at most kMaxPointLights

    std::vector<MeshDraw> meshes;
    std::vector<Ribbon> ribbons;
    std::vector<Billboard> billboards;
};

// Perspective for the engine's axes (x right, y up, z forward); fov is vertical, in degrees.
Matrix4 PerspectiveProjection(float fovDegrees, float aspect, float nearPlane, float farPlane);
Matrix4 OrthographicProjection(float halfHeight, float aspect, float nearPlane, float farPlane);
// World to camera for a camera at position with rotation.
Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation);

struct DrawList {
    std::vector<ViewPass> passes;  // drawn in order
    UiBatch ui;                    // drawn last, over everything
    void Clear() {
        passes.clear();
        ui.Clear();
    }
};

}  // namespace sv::gl
