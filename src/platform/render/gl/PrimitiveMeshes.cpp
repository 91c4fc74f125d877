/*
 * Builds vertex and index lists for a few basic shapes. BuildPrimitive picks a builder, which
 * starts an empty MeshData and fills it through AddQuad, AddRevolution and AddDisc or, for the
 * grid, directly. The helpers append: each takes the current vertex count as the base of its
 * indices, so several can be chained on one mesh. Indices are 16-bit, so a mesh can hold at most
 * 65536 vertices; the largest here, the sphere, has 425.
 */
#include "platform/render/gl/PrimitiveMeshes.hpp"


namespace sv::gl {
namespace {

constexpr const char* kNames[kPrimitiveCount] = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};

// Adds a quad a-b-c-d (counter-clockwise seen from outside) with one flat normal.
void AddQuad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    const auto base = static_cast<uint16_t>(m.vertices.size());
    for (const Vector3& p : {a, b, c, d}) m.vertices.push_back({p, n});
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<uint16_t>(base + i));
}

MeshData Cube() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {1.0f, -1.0f}) {
            Vector3 n(0), u(0), v(0);
            n[axis] = s;
            // The other two axes are taken cyclically, which makes cross(u, v) point along +axis:
            // for axis 1 (y), u is z and v is x, and z cross x is y.
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            if (s < 0) std::swap(u, v);  // keep the winding outward on the negative side
            const Vector3 c = n * h;
            AddQuad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
    }
    return m;
}

// A surface of revolution around y from a profile of (radius, y, normal radius, normal y)
// points, bottom to top.
struct ProfilePoint {
    float r, y, nr, ny;
};
void AddRevolution(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<uint16_t>(m.vertices.size());
    const int rows = static_cast<int>(profile.size());
    for (const ProfilePoint& p : profile) {
        // Runs one step past the last segment: the extra column falls on the first one, so the
        // index code can use i0 + 1 without wrapping.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * math::kPi * float(s) / float(segments);
            const float cx = std::cos(a), sz = std::sin(a);
            m.vertices.push_back(
                {{p.r * cx, p.y, p.r * sz}, glm::normalize(Vector3(p.nr * cx, p.ny, p.nr * sz))});
        }
    }
    const int stride = segments + 1;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            const auto i0 = static_cast<uint16_t>(base + r * stride + s);
            const auto i1 = static_cast<uint16_t>(i0 + 1);
            const auto j0 = static_cast<uint16_t>(i0 + stride);
            const auto j1 = static_cast<uint16_t>(j0 + 1);
            // Skip the degenerate triangles at the poles.
            if (profile[r].r > 0) m.indices.insert(m.indices.end(), {i0, j0, i1});
            // Each of the two triangles has two corners on one row, and these coincide when that
            // row's radius is 0. A pole at the bottom drops the first triangle, a pole at the top
            // the second.
            if (profile[r + 1].r > 0) m.indices.insert(m.indices.end(), {i1, j0, j1});
        }
    }
}

void AddHemisphere(std::vector<ProfilePoint>& out, float radius, float centerY, bool top, int rings) {
    for (int i = 0; i <= rings; ++i) {
        // Bottom cap runs from the pole up to the equator, the top cap from the equator up.
        const float t = float(i) / float(rings);
        const float phi = top ? t * math::kPi * 0.5f : -math::kPi * 0.5f + t * math::kPi * 0.5f;
        const float c = std::cos(phi), s = std::sin(phi);
        // In floats the cosine at a pole comes out as a tiny non-zero number; snapping it to 0
        // lets AddRevolution's radius test recognise the pole.
        out.push_back({radius * (std::fabs(c) < 1e-6f ? 0.0f : c), centerY + radius * s, c, s});
    }
}

MeshData Sphere() {
    MeshData m;
    std::vector<ProfilePoint> p;
    AddHemisphere(p, 0.5f, 0, false, 8);
    std::vector<ProfilePoint> top;
    AddHemisphere(top, 0.5f, 0, true, 8);
    // Both caps contain the equator at the same height, so the second copy is left out: 9 + 8 = 17
    // rows.
    p.insert(p.end(), top.begin() + 1, top.end());
    AddRevolution(m, p, 24);
    return m;
}

MeshData Capsule() {
    MeshData m;
    std::vector<ProfilePoint> p;
    AddHemisphere(p, 0.5f, -0.5f, false, 6);
    std::vector<ProfilePoint> top;
    AddHemisphere(top, 0.5f, 0.5f, true, 6);
    // Here both equators stay, at y = -0.5 and 0.5: the band between them is the straight side.
    p.insert(p.end(), top.begin(), top.end());
    AddRevolution(m, p, 20);
    return m;
}

void AddDisc(MeshData& m, float y, float radius, bool up, int segments) {
    const auto center = static_cast<uint16_t>(m.vertices.size());
    const Vector3 n(0, up ? 1.0f : -1.0f, 0);
    m.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s < segments; ++s) {
        const float a = 2.0f * math::kPi * float(s) / float(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n});
    }
    for (int s = 0; s < segments; ++s) {
        const auto a = static_cast<uint16_t>(center + 1 + s);
        // The remainder closes the fan: with 20 segments the last triangle goes from rim vertex 19
        // back to 0.
        const auto b = static_cast<uint16_t>(center + 1 + (s + 1) % segments);
        if (up)
            m.indices.insert(m.indices.end(), {center, b, a});
        else
            m.indices.insert(m.indices.end(), {center, a, b});
    }
}

MeshData Cylinder() {
    MeshData m;
    AddRevolution(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, 20);
    // The discs bring their own rim vertices, since their normals differ from the wall's; this
    // keeps the edge hard.
    AddDisc(m, 1, 0.5f, true, 20);
    AddDisc(m, -1, 0.5f, false, 20);
    return m;
}

MeshData Plane() {
    MeshData m;
    // A grid rather than one quad, so per-vertex fog and lighting stay smooth on big floors.
    const int n = 10;
    const Vector3 up(0, 1, 0);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) m.vertices.push_back({{-5.0f + float(x), 0, -5.0f + float(z)}, up});
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const auto a = static_cast<uint16_t>(z * (n + 1) + x);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + n + 1);
            const auto d = static_cast<uint16_t>(c + 1);
            // a and b are neighbours along x, c and d the pair one row further in z; a, c, b turns
            // from +z to +x, so the face points up.
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
    return m;
}

MeshData Quad() {
    MeshData m;
    const float h = 0.5f;
    AddQuad(m, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, {0, 0, -1});
    return m;
}

}  // namespace

const char* PrimitiveName(Primitive p) {
    return kNames[static_cast<int>(p)];
}

Bounds MeshData::bounds() const {
    if (vertices.empty()) return {};
    // Starts as a point at the first vertex, so the origin is not taken in unless the mesh reaches
    // it.
    Bounds b{vertices[0].position, Vector3(0)};
    for (const MeshVertex& v : vertices) b.Encapsulate(v.position);
    return b;
}

MeshData BuildPrimitive(Primitive p) {
    switch (p) {
        case Primitive::Cube:
            return Cube();
        case Primitive::Sphere:
            return Sphere();
        case Primitive::Capsule:
            return Capsule();
        case Primitive::Cylinder:
            return Cylinder();
        case Primitive::Plane:
            return Plane();
        case Primitive::Quad:
            return Quad();
    }
    return {};
}

}  // namespace sv::gl
