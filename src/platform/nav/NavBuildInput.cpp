/*
 * Collects world-space triangle meshes and boxes for baking and files each as a surface or a
 * solid. AddTriangles and AddBox check their input, place the vertices, settle the winding and
 * pass the finished mesh to Add, the step that changes the lists, so a refused call leaves them as
 * they were. AddSources offers this object to each enabled source in a world. The bounds stored
 * with each mesh feed bounds(), and Fingerprint reads both lists in their order, so adding the
 * same meshes in another order gives different input.
 */
#include "platform/nav/NavBuildInput.hpp"

#include <cmath>
#include <cstring>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavSources.hpp"

namespace sv {

namespace {

void Fail(std::string* error, const std::string& msg) {
    if (error) *error = msg;
}

bool FiniteVec(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Covers every vertex, including ones no triangle uses. An empty mesh keeps its zero bounds,
// though Add never passes one: its indices are not empty, and Check has matched them to vertices.
void Bound(NavBuildInput::Mesh& m) {
    if (m.vertices.empty()) return;
    m.min = m.max = m.vertices.front();
    for (const Vector3& v : m.vertices) {
        m.min = glm::min(m.min, v);
        m.max = glm::max(m.max, v);
    }
}

// Xors in each byte and then multiplies, so the value depends on the order of the bytes as well as
// on their content.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    void Mesh(const NavBuildInput::Mesh& m) {
        // The counts go in ahead of the arrays, so bytes cannot move from the vertices to the
        // indices unnoticed. Floats are hashed as raw bytes: 0.0 and -0.0 give different values
        // although they compare equal.
        Int(static_cast<int64_t>(m.vertices.size()));
        Bytes(m.vertices.data(), m.vertices.size() * sizeof(Vector3));
        Int(static_cast<int64_t>(m.indices.size()));
        Bytes(m.indices.data(), m.indices.size() * sizeof(int));
        Int(m.area);
    }
};

}  // namespace

// Runs before anything is stored. An empty index list passes, as zero is a multiple of three; four
// indices fail because one is left over. The area is tested for obstacles too, although they do
// not keep it.
bool NavBuildInput::Check(std::span<const Vector3> vertices, std::span<const int> indices, int area,
                          std::string* error) const {
    if (area < 0 || area >= kNavAreaCount) {
        Fail(error, "nav geometry: area " + std::to_string(area) + " is outside 0.." +
                        std::to_string(kNavAreaCount - 1));
        return false;
    }
    if (indices.size() % 3 != 0) {
        Fail(error,
             "nav geometry: " + std::to_string(indices.size()) + " indices do not make whole triangles");
        return false;
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) {
            Fail(error, "nav geometry: index " + std::to_string(indices[i]) + " at " + std::to_string(i) +
                            " is outside the " + std::to_string(vertices.size()) + " vertices");
            return false;
        }
    }
    for (const Vector3& v : vertices) {
        if (!FiniteVec(v)) {
            Fail(error, "nav geometry: a vertex is not a finite number");
            return false;
        }
    }
    return true;
}

void NavBuildInput::Add(Mesh mesh, NavSourceKind kind, bool solid) {
    // A mesh without triangles is dropped quietly, so AddTriangles can return true and add
    // nothing.
    if (mesh.indices.empty()) return;
    Bound(mesh);
    if (solid)
        solids_.push_back({std::move(mesh), kind});
    else
        surfaces_.push_back(std::move(mesh));
}

bool NavBuildInput::AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices,
                                 NavSourceKind kind, int area, std::string* error) {
    return AddTriangles(Matrix4(1.0f), vertices, indices, kind, area, error);
}

bool NavBuildInput::AddTriangles(const Matrix4& localToWorld, std::span<const Vector3> vertices,
                                 std::span<const int> indices, NavSourceKind kind, int area,
                                 std::string* error) {
    if (!Check(vertices, indices, area, error)) return false;
    Mesh m;
    // An obstacle gets the default area whatever was passed, so obstacles that differ only in that
    // argument have the same Fingerprint.
    m.area = kind == NavSourceKind::Walkable ? area : kNavAreaWalkable;
    m.vertices.reserve(vertices.size());
    for (const Vector3& v : vertices) {
        const Vector3 w = Vector3(localToWorld * Vector4(v, 1.0f));
        // Finite input can still overflow when placed: 1e30 scaled by 1e10 exceeds the range of a
        // float and becomes infinite.
        if (!FiniteVec(w)) {
            Fail(error, "nav geometry: the placement moves a vertex to a non-finite position");
            return false;
        }
        m.vertices.push_back(w);
    }
    m.indices.assign(indices.begin(), indices.end());
    // A mirroring placement turns faces inside out; swap the winding back.
    if (glm::determinant(glm::mat3(localToWorld)) < 0)
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
    Add(std::move(m), kind, kind == NavSourceKind::Obstacle);
    return true;
}

bool NavBuildInput::AddBox(const Matrix4& localToWorld, const Vector3& center, const Vector3& size,
                           NavSourceKind kind, int area, std::string* error) {
    if (!FiniteVec(center) || !FiniteVec(size)) {
        Fail(error, "nav box: centre or size is not a finite number");
        return false;
    }
    // With no vertices or indices to look at, this tests the area alone.
    if (!Check({}, {}, area, error)) return false;
    // A negative size is taken as its magnitude: (-2, 4, 6) gives half sizes (1, 2, 3).
    const Vector3 h = glm::abs(size) * 0.5f;
    Mesh m;
    m.area = kind == NavSourceKind::Walkable ? area : kNavAreaWalkable;
    // The bits of i choose the side on x, y and z. Corner 5 is binary 101, so it lies at +x, -y,
    // +z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local =
            center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        const Vector3 w = Vector3(localToWorld * Vector4(local, 1.0f));
        if (!FiniteVec(w)) {
            Fail(error, "nav box: the placement moves a corner to a non-finite position");
            return false;
        }
        m.vertices.push_back(w);
    }
    // Faces as corner quads (corner bits: x, y, z); each triangle is wound so that its normal
    // points out of the box (the top face's up), whatever the placement does.
    struct Face {
        int a, b, c, d;
    };
    // Neighbouring corners in each quad differ in one bit, so they run around the edge and the
    // split into a-b-c and a-c-d covers the face without overlap.
    const Face faces[6] = {{2, 3, 7, 6}, {0, 1, 5, 4}, {1, 3, 7, 5},
                           {0, 2, 6, 4}, {4, 5, 7, 6}, {0, 1, 3, 2}};
    const Vector3 mid = Vector3(localToWorld * Vector4(center, 1.0f));
    auto tri = [&](int a, int b, int c, const Vector3& faceCentre) {
        const Vector3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        // For an unplaced box with half sizes of 1, top triangle 2, 3, 7 has edges (2,0,0) and
        // (2,0,2), whose cross product is (0,-4,0). Against the outward direction (0,1,0) the dot
        // product is -4, so b and c swap and the normal points up.
        if (glm::dot(n, faceCentre - mid) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    };
    for (const Face& f : faces) {
        const Vector3 fc = (m.vertices[f.a] + m.vertices[f.b] + m.vertices[f.c] + m.vertices[f.d]) * 0.25f;
        tri(f.a, f.b, f.c, fc);
        tri(f.a, f.c, f.d, fc);
    }
    Add(std::move(m), kind, true);
    return true;
}

int NavBuildInput::AddSources(const World& world) {
    int taken = 0;
    for (NavSource* s : world.FindAll<NavSource>()) {
        if (!s->enabled()) continue;
        // A fresh string for each source, so one source's message cannot show up in the warning
        // about another.
        std::string error;
        if (s->AppendTo(*this, &error))
            ++taken;
        else
            Log::Warning("nav source on '" + s->name() + "' skipped: " + error);
    }
    return taken;
}

void NavBuildInput::Append(const NavBuildInput& other) {
    surfaces_.insert(surfaces_.end(), other.surfaces_.begin(), other.surfaces_.end());
    solids_.insert(solids_.end(), other.solids_.begin(), other.solids_.end());
}

Bounds NavBuildInput::bounds() const {
    bool any = false;
    Vector3 lo{0}, hi{0};
    auto take = [&](const Mesh& m) {
        // The first mesh starts the box, which keeps the origin out of it: a single mesh from x =
        // 10 to 14 gives centre 12 and extent 2. With nothing added the result is a zero-size box
        // at the origin.
        if (!any) {
            lo = m.min;
            hi = m.max;
            any = true;
        } else {
            lo = glm::min(lo, m.min);
            hi = glm::max(hi, m.max);
        }
    };
    for (const Mesh& m : surfaces_) take(m);
    for (const Solid& s : solids_) take(s.mesh);
    Bounds b;
    b.center = (lo + hi) * 0.5f;
    b.extents = (hi - lo) * 0.5f;
    return b;
}

uint64_t NavBuildInput::Fingerprint() const {
    Hasher h;
    h.Int(static_cast<int64_t>(surfaces_.size()));
    for (const Mesh& m : surfaces_) h.Mesh(m);
    h.Int(static_cast<int64_t>(solids_.size()));
    for (const Solid& s : solids_) {
        // The kind is part of the value because the same shape bakes differently as an obstacle
        // and as a walkable solid. The stored bounds are left out, being derived from the
        // vertices.
        h.Int(static_cast<int64_t>(s.kind));
        h.Mesh(s.mesh);
    }
    return h.h;
}

size_t NavBuildInput::triangleCount() const {
    size_t n = 0;
    for (const Mesh& m : surfaces_) n += m.indices.size() / 3;
    for (const Solid& s : solids_) n += s.mesh.indices.size() / 3;
    return n;
}

}  // namespace sv
