/*
 * Builds checked triangle meshes and connects them to colliders. Create is the way to a
 * TriangleMesh, whose Bullet search tree is made when acceleration is first called. A MeshCollider
 * shares ownership of its mesh and gives the world a plain pointer through DescribeShape.
 */
#include "platform/physics/MeshCollider.hpp"

#include "platform/physics/detail/Access.hpp"

namespace sv {

TriangleMesh::~TriangleMesh() = default;

std::shared_ptr<const TriangleMesh> TriangleMesh::Create(std::string name, std::vector<Vector3> vertices,
                                                         std::vector<uint32_t> indices, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const TriangleMesh> {
        if (error) *error = "mesh '" + name + "': " + why;
        return nullptr;
    };
    if (indices.empty()) return fail("no triangles");
    if (indices.size() % 3 != 0)
        return fail("index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    // Bullet reads vertices through these indices by raw pointer, so each one is checked here,
    // before the mesh exists.
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size())
            return fail("index " + std::to_string(indices[i]) + " at position " + std::to_string(i) +
                        " is past the " + std::to_string(vertices.size()) + " vertices");
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<TriangleMesh> m(new TriangleMesh());
    m->name_ = std::move(name);
    m->vertices_ = std::move(vertices);
    m->indices_ = std::move(indices);
    return m;
}

std::shared_ptr<const TriangleMesh> TriangleMesh::Box(const Vector3& size) {
    const Vector3 h = size * 0.5f;
    // Corners 0 to 3 lie on the -z face and 4 to 7 on +z. For size (2, 4, 6), corner 0 is (-1, -2,
    // -3); triangle 0, 3, 2 has edges (0, 4, 0) and (2, 4, 0), whose cross product (0, 0, -8)
    // points out through -z.
    std::vector<Vector3> v = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                              {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    // Each face wound so that (b - a) × (c - a) points out of the box.
    std::vector<uint32_t> i = {0, 3, 2, 0, 2, 1,   // -z
                               4, 5, 6, 4, 6, 7,   // +z
                               0, 4, 7, 0, 7, 3,   // -x
                               1, 2, 6, 1, 6, 5,   // +x
                               0, 1, 5, 0, 5, 4,   // -y
                               3, 7, 6, 3, 6, 2};  // +y
    return Create("box", std::move(v), std::move(i));
}

TriangleMesh::Acceleration& TriangleMesh::acceleration() const {
    if (!accel_) {
        auto a = std::make_unique<Acceleration>();
        // Bullet keeps these pointers and does not copy the arrays, so vertices_ and indices_ must
        // not change or reallocate while the shape lives.
        btIndexedMesh part;
        part.m_numTriangles = triangleCount();
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
        part.m_triangleIndexStride = 3 * sizeof(uint32_t);
        part.m_numVertices = static_cast<int>(vertices_.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
        part.m_vertexStride = sizeof(Vector3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        a->arrays = std::make_unique<btTriangleIndexVertexArray>();
        a->arrays->addIndexedMesh(part, PHY_INTEGER);
        a->shape = std::make_unique<btBvhTriangleMeshShape>(a->arrays.get(), true);
        accel_ = std::move(a);
    }
    return *accel_;
}

// While enabled, a collider already in the world is rebuilt; one without a proxy is added instead,
// because ShapeChanged would return at once. Before creation or while disabled the mesh is only
// stored.
void MeshCollider::SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh) {
    if (mesh_ == mesh) return;
    auto old = std::move(mesh_);  // the world's old shape points into it until rebuilt
    mesh_ = std::move(mesh);
    if (!created() || !isActiveAndEnabled()) return;
    if (inWorld())
        ShapeChanged();
    else
        physics_detail::WorldOf(*this).AddCollider(*this);
}

Collider::ShapeSpec MeshCollider::DescribeShape() const {
    ShapeSpec s;
    s.type = Shape::Mesh;
    s.mesh = mesh_.get();
    return s;
}

}  // namespace sv
