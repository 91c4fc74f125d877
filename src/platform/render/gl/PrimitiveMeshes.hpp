#pragma once
// The greybox shapes every scene is built from, with the usual unit sizes: a cube of side 1,
// a sphere of diameter 1, a capsule and a cylinder 2 tall and 1 wide, a 10 x 10 plane facing
// up, and a 1 x 1 quad facing -z (seen by a camera looking along +z).
#include <cstdint>
#include <vector>

#include "platform/math/Math.hpp"

namespace sv::gl {

enum class Primitive : uint8_t { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
inline constexpr int kPrimitiveCount = 6;

// In the renderer's order (platform/render/Renderer.hpp names them).
const char* PrimitiveName(Primitive p);

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

// Triangles wind so that cross(b - a, c - a) points out of the surface.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    Bounds bounds() const;
};

MeshData BuildPrimitive(Primitive p);

}  // namespace sv::gl
