#pragma once
// Private to platform/nav: the Detour objects behind NavMesh and the shared search rules.
// Nothing outside src/platform/nav includes this header.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "platform/nav/NavMesh.hpp"

namespace sv {

namespace navdetail {

inline void ToDt(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vector3 FromDt(const float* p) {
    return {p[0], p[1], p[2]};
}

// Polygon flags hold the area bit, so the mask is the include set.
inline dtQueryFilter MakeFilter(uint32_t areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    f.setExcludeFlags(0);
    return f;
}

}  // namespace navdetail

struct NavMesh::Impl {
    ~Impl();

    // Nearest point (straight-line distance) on admitted polygons overlapping the box.
    bool NearestInBox(const float* center, const float* halfExtents, const dtQueryFilter& filter,
                      dtPolyRef& ref, float* point) const;
    // Nearest point within maxDistance, searching outward in growing boxes.
    bool NearestWithin(const Vector3& p, float maxDistance, const dtQueryFilter& filter, dtPolyRef& ref,
                       float* point) const;
    // The placement rule of FindPlacement.
    bool Place(const Vector3& p, const dtQueryFilter& filter, dtPolyRef& ref, float* point) const;
    // A path end: the nearest polygon within 32 m, and whether the point counts as on the mesh.
    bool Target(const Vector3& p, const dtQueryFilter& filter, dtPolyRef& ref, float* point,
                bool& onMesh) const;
    // Surface height under a point of a polygon, or the fallback when Detour has none.
    float HeightAt(dtPolyRef ref, const float* point, float fallback) const;
    // Straight-path length from start along a polygon corridor to end.
    float CorridorLength(const float* start, const float* end, const dtPolyRef* polys, int count) const;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    std::shared_ptr<const NavMeshData> data;
    float placeHorizontal = 0, placeVertical = 0, targetHorizontal = 0, targetVertical = 0;
    // Search buffers shared by the queries.
    mutable std::vector<dtPolyRef> polys;
    mutable std::vector<float> straight;
};

}  // namespace sv
