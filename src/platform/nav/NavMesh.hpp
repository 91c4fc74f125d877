#pragma once
// A baked navigation mesh and its queries.
//
// Baking turns NavBuildInput into NavMeshData (plain bytes, one blob per tile) and NavMesh
// loads such data for queries; the data can be cached and loaded again without re-baking.
// Queries are const and single-threaded (they share one search buffer); area masks admit
// polygons whose area bit is set (see NavTypes.hpp).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/nav/NavTypes.hpp"

namespace sv {

class NavBuildInput;
class Random;

struct NavMeshData {
    struct Tile {
        int x = 0, z = 0;
        int polygons = 0;
        std::vector<unsigned char> bytes;
    };
    std::vector<Tile> tiles;
    Vector3 origin{0};
    float tileWidth = 0;
    int maxTiles = 1;
    int maxPolysPerTile = 1;
    NavBuildSettings settings;
    Bounds bounds;

    // Hash of the tiles: equal for equal bakes.
    uint64_t Fingerprint() const;
    size_t byteSize() const;
    int polygonCount() const;
};

class NavMesh {
  public:
    // Bakes input with settings. Null, with the reason in error (and nothing else changed),
    // for bad settings, empty input, or geometry that gives no walkable ground.
    static std::shared_ptr<const NavMeshData> BakeData(const NavBuildInput& input,
                                                       const NavBuildSettings& settings,
                                                       std::string* error = nullptr);
    // Loads baked data (copied: the mesh owns its tiles).
    static std::shared_ptr<NavMesh> Create(std::shared_ptr<const NavMeshData> data,
                                           std::string* error = nullptr);
    // Both in one.
    static std::shared_ptr<NavMesh> Bake(const NavBuildInput& input, const NavBuildSettings& settings,
                                         std::string* error = nullptr);

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshData& data() const;
    const NavBuildSettings& settings() const { return data().settings; }
    int polygonCount() const { return data().polygonCount(); }

    // Nearest mesh point within maxDistance (straight-line) of source, on polygons admitted by
    // areaMask. False, with hit.hit false, when there is none.
    bool NearestPoint(const Vector3& source, NavHit& hit, float maxDistance,
                        uint32_t areaMask = kNavAllAreas) const;

    // Path from `from` to `to` over admitted polygons. The start must be on the mesh (within
    // the agent radius plus two cells sideways and an agent height up or down), else Invalid.
    // An end that is off the mesh (farther than the agent radius plus a cell sideways, or an
    // agent height up or down) or cut off gives Partial: the path then ends at the reachable
    // point nearest to it. Ends more than 32 m from any mesh give Invalid.
    NavPathStatus FindPath(const Vector3& from, const Vector3& to, NavPath& path,
                                uint32_t areaMask = kNavAllAreas) const;

    // Walks a straight line along the mesh surface from `from` toward `to`. True when an edge
    // of the mesh stops it before `to` (hit holds the stop point, the edge normal and the
    // distance); false when it gets through (hit.position is `to` on the surface). A start
    // off the mesh counts as stopped at once.
    bool CastRay(const Vector3& from, const Vector3& to, NavHit& hit, uint32_t areaMask = kNavAllAreas) const;

    // A random mesh point reachable from center and at most radius from it (horizontally),
    // drawn with the engine's random source (or the given one).
    bool RandomPoint(const Vector3& center, float radius, Vector3& result,
                     uint32_t areaMask = kNavAllAreas) const;
    bool RandomPoint(const Vector3& center, float radius, Random& random, Vector3& result,
                     uint32_t areaMask = kNavAllAreas) const;

    // Whether a point counts as standing on the mesh, and where: within the agent radius plus
    // two cells sideways and an agent height up or down. Agents are placed by this rule.
    bool FindPlacement(const Vector3& point, Vector3& onMesh, uint32_t areaMask = kNavAllAreas) const;

    // Engine side (the Detour objects); see nav/detail.
    struct Impl;
    Impl& impl() const { return *impl_; }

  private:
    NavMesh();
    std::unique_ptr<Impl> impl_;
};

}  // namespace sv
