#pragma once
// The geometry a nav mesh is baked from, in world space: walkable surfaces and solids.
//
// Surfaces are plain triangles: a face whose normal, cross(b - a, c - a), points up within the
// slope limit is ground; other faces block. Solids (boxes, obstacle meshes) are filled from
// their lowest to their highest face in every voxel column, so the space inside a crate or a
// wall is never walkable; a walkable solid keeps its top as ground. Order of additions is kept,
// which keeps baking deterministic.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/nav/NavTypes.hpp"

namespace sv {

class World;

class NavBuildInput {
  public:
    struct Mesh {
        std::vector<Vector3> vertices;
        std::vector<int> indices;  // three per triangle
        int area = kNavAreaWalkable;
        Vector3 min{0}, max{0};
    };

    // Raw triangles. Walkable ones become surfaces of `area`; obstacle ones one solid.
    // False (and nothing added) for bad data: indices out of range or not whole triangles,
    // non-finite vertices, an area outside [0, 15].
    bool AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices,
                      NavSourceKind kind = NavSourceKind::Walkable, int area = kNavAreaWalkable,
                      std::string* error = nullptr);
    // Triangles in an object's local space, placed by localToWorld. A mirroring transform keeps
    // the faces' up side up.
    bool AddTriangles(const Matrix4& localToWorld, std::span<const Vector3> vertices,
                      std::span<const int> indices, NavSourceKind kind = NavSourceKind::Walkable,
                      int area = kNavAreaWalkable, std::string* error = nullptr);
    // A box with a local centre and size, placed by localToWorld; always a solid.
    bool AddBox(const Matrix4& localToWorld, const Vector3& center, const Vector3& size,
                NavSourceKind kind = NavSourceKind::Obstacle, int area = kNavAreaWalkable,
                std::string* error = nullptr);
    // Every enabled nav source on an active object of the world, in creation order.
    // Returns the number of sources taken; bad sources are logged and skipped.
    int AddSources(const World& world);
    void Append(const NavBuildInput& other);

    bool empty() const { return surfaces_.empty() && solids_.empty(); }
    // World-space box around everything added.
    Bounds bounds() const;
    // Stable 64-bit hash of the geometry; equal input gives an equal value on every run.
    uint64_t Fingerprint() const;
    size_t triangleCount() const;

    const std::vector<Mesh>& surfaces() const { return surfaces_; }
    // Solids with their kind: obstacle solids have no area.
    struct Solid {
        Mesh mesh;
        NavSourceKind kind = NavSourceKind::Obstacle;
    };
    const std::vector<Solid>& solids() const { return solids_; }

  private:
    bool Check(std::span<const Vector3> vertices, std::span<const int> indices, int area,
               std::string* error) const;
    void Add(Mesh mesh, NavSourceKind kind, bool solid);

    std::vector<Mesh> surfaces_;
    std::vector<Solid> solids_;
};

}  // namespace sv
