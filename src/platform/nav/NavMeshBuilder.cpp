// Baking: voxelise the input per tile with Recast, then turn each tile into Detour data.
#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/nav/NavBuildInput.hpp"
#include "platform/nav/NavMesh.hpp"

namespace sv {

namespace {

// Recast's null area is 0, so nav area n is stored as n + 1 while voxelising.
constexpr unsigned char kNullArea = RC_NULL_AREA;
// Area 0 becomes 1, area 15 becomes 16, so ground of area 0 stays apart from null. BuildTile takes
// the one off again before packing; the two must change together.
unsigned char VoxelArea(int navArea) {
    return static_cast<unsigned char>(navArea + 1);
}

// One context serves all the tiles of a bake and keeps Recast's latest error text, which BuildTile
// appends to its own message.
class BuildContext : public rcContext {
  public:
    // Passing true turns on logging, without which doLog would not be called; it turns on the
    // timers too, so those are switched off again.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

  protected:
    // Warnings and progress messages are dropped, and a later error replaces an earlier one. The
    // clamp keeps a negative length from turning into a huge size_t.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(len, 0)));
    }
};

// Frees a Recast object when the scope ends, so the many early returns in BuildTile and AddSolid
// need no cleanup. Copying is deleted because two owners would free the same pointer twice. p is
// null when the allocation failed, so callers test it before they dereference.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* ptr) : p(ptr) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
};
using Heightfield = Owned<rcHeightfield, rcFreeHeightField>;
using CompactHeightfield = Owned<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContourSet = Owned<rcContourSet, rcFreeContourSet>;
using PolyMesh = Owned<rcPolyMesh, rcFreePolyMesh>;
using PolyMeshDetail = Owned<rcPolyMeshDetail, rcFreePolyMeshDetail>;

// One input mesh flattened for Recast, with a voxel area per triangle.
struct Prepared {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    float bmin[3], bmax[3];
    int pass = 0;  // 0 surface, 1 walkable solid, 2 obstacle
};

// Flattens one mesh once per bake, so that the tiles can share the result. Obstacles keep the null
// area on every triangle; for walkable meshes the slope of each triangle decides.
Prepared Prepare(const NavBuildInput::Mesh& m, bool walkable, float minUpDot, bool solid) {
    Prepared p;
    p.pass = !solid ? 0 : (walkable ? 1 : 2);
    p.verts.reserve(m.vertices.size() * 3);
    for (const Vector3& v : m.vertices) p.verts.insert(p.verts.end(), {v.x, v.y, v.z});
    p.tris = m.indices;
    // Triangles start out null, and the loop below raises just those flat enough to stand on.
    p.areas.resize(m.indices.size() / 3, kNullArea);
    if (walkable) {
        for (size_t t = 0; t < p.areas.size(); ++t) {
            const Vector3& a = m.vertices[m.indices[t * 3]];
            const Vector3& b = m.vertices[m.indices[t * 3 + 1]];
            const Vector3& c = m.vertices[m.indices[t * 3 + 2]];
            const Vector3 n = glm::cross(b - a, c - a);
            const float len = glm::length(n);
            // n.y / len is the upward part of the unit normal: 1 for level ground, 0.5 for a 60
            // degree slope, negative for a face turned down. With a 45 degree limit minUpDot is
            // about 0.707, so the 60 degree face stays null. The length test comes first so that a
            // degenerate triangle does not divide by zero.
            if (len > 1e-12f && n.y / len > minUpDot) p.areas[t] = VoxelArea(m.area);
        }
    }
    p.bmin[0] = m.min.x, p.bmin[1] = m.min.y, p.bmin[2] = m.min.z;
    p.bmax[0] = m.max.x, p.bmax[1] = m.max.y, p.bmax[2] = m.max.z;
    return p;
}

// Boxes that merely touch count as overlapping. BuildTile passes the tile box with its border, so
// geometry just outside a tile still takes part in its erosion.
bool OverlapsXZ(const Prepared& p, const float* bmin, const float* bmax) {
    return !(p.bmin[0] > bmax[0] || p.bmax[0] < bmin[0] || p.bmin[2] > bmax[2] || p.bmax[2] < bmin[2]);
}

// Fills a solid between its lowest and highest face in every column it covers, with the area
// of its top face (null for obstacles). Added after the surfaces, so a merged column keeps the
// solid's top.
bool AddSolid(BuildContext& ctx, const Prepared& s, rcHeightfield& hf, int mergeThreshold) {
    const float cs = hf.cs;
    // Cell index of a coordinate, clamped to the grid. With cells of 0.25 and an origin of 10,
    // 10.6 gives 2.4 and so cell 2; a solid reaching past the tile edge stops at the first or last
    // cell.
    auto cellOf = [&](float v, float origin, int limit) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / cs)), 0, limit - 1);
    };
    // A solid wholly outside must leave here, as the clamping would otherwise assign it cells
    // along the border.
    if (s.bmax[0] < hf.bmin[0] || s.bmin[0] > hf.bmax[0] || s.bmax[2] < hf.bmin[2] || s.bmin[2] > hf.bmax[2])
        return true;
    const int x0 = cellOf(s.bmin[0], hf.bmin[0], hf.width), x1 = cellOf(s.bmax[0], hf.bmin[0], hf.width);
    const int z0 = cellOf(s.bmin[2], hf.bmin[2], hf.height), z1 = cellOf(s.bmax[2], hf.bmin[2], hf.height);
    const int w = x1 - x0 + 1, h = z1 - z0 + 1;
    // The small grid starts on a cell boundary of hf and shares its floor and cell height, so its
    // columns and span heights carry over with just the x0, z0 offset.
    const float bmin[3] = {hf.bmin[0] + x0 * cs, hf.bmin[1], hf.bmin[2] + z0 * cs};
    const float bmax[3] = {bmin[0] + w * cs, hf.bmax[1], bmin[2] + h * cs};
    // The solid is voxelised alone first: in the shared grid its spans could not be told from
    // those of other geometry in the same column.
    Heightfield tmp(rcAllocHeightfield());
    if (!tmp.p || !rcCreateHeightfield(&ctx, *tmp, w, h, bmin, bmax, cs, hf.ch)) return false;
    if (!rcRasterizeTriangles(&ctx, s.verts.data(), static_cast<int>(s.verts.size() / 3), s.tris.data(),
                              s.areas.data(), static_cast<int>(s.areas.size()), *tmp, mergeThreshold))
        return false;
    for (int z = 0; z < h; ++z) {
        for (int x = 0; x < w; ++x) {
            const rcSpan* sp = tmp->spans[x + z * w];
            if (!sp) continue;
            // Starts from the first span and widens over the rest. Spans 2..3 for the bottom face
            // and 10..11 for the top become one span 2..11 with the area of the upper one, which
            // closes the hollow between them.
            unsigned int lo = sp->smin, hi = sp->smax, area = sp->area;
            for (; sp; sp = sp->next) {
                lo = std::min<unsigned int>(lo, sp->smin);
                if (sp->smax >= hi) {
                    hi = sp->smax;
                    area = sp->area;
                }
            }
            if (!rcAddSpan(&ctx, hf, x0 + x, z0 + z, static_cast<unsigned short>(lo),
                           static_cast<unsigned short>(hi), static_cast<unsigned char>(area), mergeThreshold))
                return false;
        }
    }
    return true;
}

// Empty bytes mean that the tile has nothing to walk on. That is a success, and BakeData skips
// such a tile.
struct TileResult {
    std::vector<unsigned char> bytes;
    int polygons = 0;
};

// Runs one tile through Recast: voxels, filters, regions, contours, polygons, height detail, and
// then Detour's packed form. cfg's bounds must already include the border. Returns true with out
// left empty when a stage finds nothing walkable, and false with error set when a stage fails.
bool BuildTile(BuildContext& ctx, const rcConfig& cfg, const std::vector<Prepared>& meshes,
               const NavBuildSettings& s, int tx, int tz, TileResult& out, std::string& error) {
    Heightfield hf(rcAllocHeightfield());
    if (!hf.p || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the voxel grid";
        return false;
    }
    // Surfaces first, then walkable solids, then obstacles, so each later kind wins a merge.
    for (int pass = 0; pass < 3; ++pass) {
        for (const Prepared& m : meshes) {
            if (m.pass != pass || !OverlapsXZ(m, cfg.bmin, cfg.bmax)) continue;
            bool ok;
            if (pass == 0)
                ok = rcRasterizeTriangles(&ctx, m.verts.data(), static_cast<int>(m.verts.size() / 3),
                                          m.tris.data(), m.areas.data(), static_cast<int>(m.areas.size()),
                                          *hf, cfg.walkableClimb);
            else
                ok = AddSolid(ctx, m, *hf, cfg.walkableClimb);
            if (!ok) {
                error = "voxelising failed: " + ctx.lastError;
                return false;
            }
        }
    }
    // The order of the filters matters. The first can make low obstacles walkable, while the next
    // two just take walkability away, so they must run later to have the last word on ledges and
    // low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        error = "compacting the voxel grid failed: " + ctx.lastError;
        return false;
    }
    if (chf->spanCount == 0) return true;
    // Shrinks the ground by the agent radius, so an agent whose centre is at the mesh edge still
    // clears the wall. It has to happen before regions are built, since those divide up whatever
    // area is left.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        error = "eroding the walkable area failed: " + ctx.lastError;
        return false;
    }
    // The distance field comes first because the region builder reads it. Cells in the border are
    // left out of the regions, so polygons end at the tile's true edge.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building regions failed: " + ctx.lastError;
        return false;
    }
    ContourSet cset(rcAllocContourSet());
    if (!cset.p || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "tracing contours failed: " + ctx.lastError;
        return false;
    }
    if (cset->nconts == 0) return true;
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "building polygons failed: " + ctx.lastError;
        return false;
    }
    if (pmesh->npolys == 0) return true;
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh.p ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "building the height detail failed: " + ctx.lastError;
        return false;
    }
    // Detour's vertex indices have 16 bits. Testing here gives a message that says which settings
    // to change, where packing would just report a failure.
    if (pmesh->nverts >= 0xFFFF) {
        error = "a tile has too many vertices; lower tileSize or raise cellSize";
        return false;
    }
    // Back from voxel areas to nav areas; the polygon flags carry the area bit for filters.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Voxel area 4 goes back to nav area 3 and gets the flag 1 << 3 = 8, which a mask with bit
        // 3 set admits. Null maps to 0 so that the shift does not see -1. The flags have 16 bits,
        // which is why nav areas end at 15.
        const int area = pmesh->areas[i] == kNullArea ? 0 : pmesh->areas[i] - 1;
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }
    dtNavMeshCreateParams params;
    // Fields not set below stay zero; for the off-mesh connections that means there are none.
    std::memset(&params, 0, sizeof params);
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Taken from the settings, in world units; the fields of the same name in cfg count voxels.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.stepHeight;
    params.tileX = tx;
    // Detour names its second tile axis y, but it runs along world z.
    params.tileY = tz;
    params.tileLayer = 0;
    // These bounds come from the polygon mesh, where Recast has already cut off the border; cfg's
    // bounds still include it.
    dtVcopy(params.bmin, pmesh->bmin);
    dtVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "packing tile " + std::to_string(tx) + "," + std::to_string(tz) + " failed";
        return false;
    }
    // Detour allocated data, so it is copied into the vector and then released with dtFree, not
    // with delete or free.
    out.bytes.assign(data, data + size);
    out.polygons = pmesh->npolys;
    dtFree(data);
    return true;
}

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and anything up to 1 gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Rounds up, so 5 gives 3, as does 8. BakeData passes powers of two, for which the result is
// exact.
int Log2(int v) {
    int n = 0;
    while ((1 << n) < v) ++n;
    return n;
}

}  // namespace

// Flattens the meshes once, lays a tile grid over their bounds and builds the tiles one by one.
// The first tile that fails ends the whole bake. Tiles are stored row by row along x, then z.
std::shared_ptr<const NavMeshData> NavMesh::BakeData(const NavBuildInput& input, const NavBuildSettings& s,
                                                     std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const NavMeshData> {
        if (error) *error = "nav bake: " + why;
        return nullptr;
    };
    if (std::string bad = s.Validate(); !bad.empty()) return fail(bad);
    if (input.empty()) return fail("no geometry to bake from");

    // Prepare compares this cosine with the upward part of a normal, so a steeper limit gives a
    // smaller number.
    const float minUpDot = std::cos(s.maxSlope * math::kDeg2Rad);
    std::vector<Prepared> meshes;
    meshes.reserve(input.surfaces().size() + input.solids().size());
    for (const auto& m : input.surfaces()) meshes.push_back(Prepare(m, true, minUpDot, false));
    for (const auto& sd : input.solids())
        meshes.push_back(Prepare(sd.mesh, sd.kind == NavSourceKind::Walkable, minUpDot, true));

    const Bounds b = input.bounds();
    // Recast puts a flat surface up to one cell above where it is (the top of its voxel);
    // starting the grid just under a cell boundary below the lowest geometry makes surfaces
    // level with it, or a whole number of cells above it, come out at their true height.
    float bmin[3] = {b.min().x, b.min().y - 0.95f * s.cellHeight, b.min().z};
    float bmax[3] = {b.max().x, b.max().y + s.cellHeight, b.max().z};
    // Recast packs span heights into a few bits, so the grid's height in cells is limited. The 64
    // cells kept back leave some headroom below that limit.
    if ((bmax[1] - bmin[1]) / s.cellHeight > RC_SPAN_MAX_HEIGHT - 64)
        return fail("the geometry is too tall for the cell height (" + std::to_string(bmax[1] - bmin[1]) +
                    " m)");

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Each rounding takes the stricter side. With cells 0.3 high, an agent of 2.0 needs 7 cells of
    // headroom (6.67 up) and a step of 0.4 climbs 1 cell (1.33 down); with cells 0.2 wide, a
    // radius of 0.5 erodes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.stepHeight / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError;
    // From square metres to a number of cells: 2 square metres with 0.25 m cells is 2 / 0.0625 =
    // 32.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // The border lets a tile see its neighbours' geometry, so that erosion and regions agree
    // across the seam. It must be wider than the erosion radius: a radius of 2 cells gives a
    // border of 5, and a tile of 64 is voxelised as 74 by 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    // The setting counts cells: 6 with 0.25 m cells samples every 1.5 m. Below 0.9 it becomes 0,
    // which turns the extra height samples off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailMaxError;

    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
    // Rounds up so that a partly filled last tile is kept: 130 cells with tiles of 64 give 193 /
    // 64 = 3.
    const int tilesX = std::max(1, (gw + s.tileSize - 1) / s.tileSize);
    const int tilesZ = std::max(1, (gh + s.tileSize - 1) / s.tileSize);
    const float tileWidth = s.tileSize * s.cellSize;

    auto data = std::make_shared<NavMeshData>();
    data->settings = s;
    data->bounds = b;
    // The origin leaves the border out. Tile tx starts at origin.x + tx * tileWidth, and the
    // packed tile coordinates count from the same corner.
    data->origin = Vector3(bmin[0], bmin[1], bmin[2]);
    data->tileWidth = tileWidth;

    BuildContext ctx;
    int maxPolys = 1;
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            rcConfig tc = cfg;
            // With tiles 16 m wide and a border of 1.25 m, tile 1 spans 14.75 to 33.25 from the
            // origin, overlapping its neighbours by two borders. The vertical range is the same
            // for every tile, so heights match at the seams.
            tc.bmin[0] = bmin[0] + tx * tileWidth - cfg.borderSize * cfg.cs;
            tc.bmin[1] = bmin[1];
            tc.bmin[2] = bmin[2] + tz * tileWidth - cfg.borderSize * cfg.cs;
            tc.bmax[0] = bmin[0] + (tx + 1) * tileWidth + cfg.borderSize * cfg.cs;
            tc.bmax[1] = bmax[1];
            tc.bmax[2] = bmin[2] + (tz + 1) * tileWidth + cfg.borderSize * cfg.cs;
            TileResult tile;
            std::string why;
            if (!BuildTile(ctx, tc, meshes, s, tx, tz, tile, why)) return fail(why);
            if (tile.bytes.empty()) continue;
            maxPolys = std::max(maxPolys, tile.polygons);
            data->tiles.push_back({tx, tz, tile.polygons, std::move(tile.bytes)});
        }
    }
    if (data->tiles.empty()) return fail("the geometry has no walkable ground for these agent settings");
    data->maxTiles = NextPow2(static_cast<int>(data->tiles.size()));
    data->maxPolysPerTile = NextPow2(maxPolys);
    // Detour packs tile, polygon and a salt into one 32 bit reference, and at least 10 bits must
    // remain for the salt. 100 tiles round up to 128 (7 bits) and 300 polygons to 512 (9 bits);
    // together 16, which fits.
    if (Log2(data->maxTiles) + Log2(data->maxPolysPerTile) > 22)
        return fail(
            "the environment needs more tiles and polygons than a mesh can address; raise cellSize or "
            "tileSize");
    return data;
}

}  // namespace sv
