#pragma once
// Static triangle meshes: level geometry that is not a box. A mesh collider never moves with
// a dynamic rigid body (a concave shape cannot tumble); under one it stays a static collider
// that follows its transform, and the body ignores it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider.hpp"

namespace sv {

// Triangles in local space, shared by every collider that uses them. A triangle's front is
// the side its normal (b - a) × (c - a) points to; rays only hit front faces.
class TriangleMesh {
  public:
    // Fails (nullptr and *error set) for an index count that is not a multiple of 3, an
    // index out of range, or a mesh without triangles.
    static std::shared_ptr<const TriangleMesh> Create(std::string name, std::vector<Vector3> vertices,
                                                      std::vector<uint32_t> indices,
                                                      std::string* error = nullptr);
    // A closed axis-aligned box with outward faces, for tests and greybox levels.
    static std::shared_ptr<const TriangleMesh> Box(const Vector3& size);

    ~TriangleMesh();
    TriangleMesh(const TriangleMesh&) = delete;
    TriangleMesh& operator=(const TriangleMesh&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

    struct Acceleration;  // the physics world's search tree, built on first use
    Acceleration& acceleration() const;

  private:
    TriangleMesh() = default;
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
    mutable std::unique_ptr<Acceleration> accel_;
};

class MeshCollider final : public Collider {
  public:
    MeshCollider() : Collider(Shape::Mesh) {}
    explicit MeshCollider(std::shared_ptr<const TriangleMesh> mesh)
        : Collider(Shape::Mesh), mesh_(std::move(mesh)) {}

    const std::shared_ptr<const TriangleMesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh);
    ShapeSpec DescribeShape() const override;

  private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace sv
