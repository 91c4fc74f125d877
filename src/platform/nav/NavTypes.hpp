#pragma once
// Navigation vocabulary shared by the baker, the mesh queries and the agents.
//
// Areas: every walkable polygon carries one area number, 0 to 15. Queries and agents take an
// area mask in which bit n (1 << n) admits area n. Area 0 is the walkable default, so the mask
// 1 admits exactly the default ground; kNavAllAreas admits everything.
// Units: metres and degrees; positions are world space, y up.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"

namespace sv {

inline constexpr int kNavAreaWalkable = 0;
inline constexpr int kNavAreaCount = 16;
inline constexpr uint32_t kNavAllAreas = 0xFFFFFFFFu;
inline constexpr uint32_t NavAreaMask(int area) {
    return area >= 0 && area < kNavAreaCount ? 1u << area : 0u;
}

// How a piece of build geometry takes part in the bake.
enum class NavSourceKind {
    Walkable,  // upward faces within the slope limit become ground of the source's area
    Obstacle,  // a solid nothing walks on or through
};

// Bake settings. The agent values shape the mesh (clearance from walls, head room, climbable
// steps and slopes); the voxel values trade precision for baking time.
struct NavBuildSettings {
    float agentRadius = 0.5f;           // walls are kept this far away
    float agentHeight = 2.0f;           // head room needed to walk under something
    float stepHeight = 0.4f;            // ledges up to this high are climbed
    float maxSlope = 45.0f;             // degrees; steeper faces are not walkable
    float cellSize = 0.2f;              // horizontal voxel size
    float cellHeight = 0.05f;           // vertical voxel size: surfaces may sit up to this much high
    float minRegionArea = 2.0f;         // m^2; smaller isolated patches are dropped
    float mergeRegionArea = 20.0f;      // m^2; patches below this merge into neighbours
    float maxEdgeLength = 12.0f;        // longest polygon edge along a border
    float maxEdgeError = 1.3f;          // cells a border may deviate from the voxel outline
    float detailSampleDistance = 6.0f;  // cells between height samples (below 0.9: none)
    float detailMaxError = 1.0f;        // cells of height error the detail mesh allows
    int tileSize = 128;                 // cells per tile side

    // Empty when the settings can be baked with; otherwise what is wrong.
    std::string Validate() const;
};

enum class NavPathStatus {
    Complete,  // the path ends at the requested point
    Partial,   // the point cannot be reached; the path ends at the nearest reachable place
    Invalid,   // no path: the start is not on the mesh or there is no mesh
};

const char* ToString(NavPathStatus status);

// Result of a sampling or ray query.
struct NavHit {
    Vector3 position{0};
    Vector3 normal{0};  // for rays: the normal of the edge that stopped the ray
    float distance = std::numeric_limits<float>::infinity();
    uint32_t mask = 0;  // area bit of the polygon at the position
    bool hit = false;
};

struct NavPath {
    std::vector<Vector3> corners;  // from the start to the end; empty when invalid
    NavPathStatus status = NavPathStatus::Invalid;
    float Length() const;
    void Clear() {
        corners.clear();
        status = NavPathStatus::Invalid;
    }
};

}  // namespace sv
