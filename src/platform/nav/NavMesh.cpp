/*
 * Loads baked tiles into a Detour mesh and answers nearest-point, path, ray and random-point
 * queries on it. Create sets up the mesh, the search object and the tolerances that the queries
 * rely on; Bake produces the data first and then goes through Create. A query turns its area mask
 * into a filter, snaps its input to a polygon with NearestWithin, Place or Target, runs Detour and
 * converts the result back. The search object and the polys and straight buffers are shared by
 * these const methods, so calls on one mesh must not overlap in time.
 */
#include "platform/nav/NavMesh.hpp"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.hpp"
#include "platform/core/Random.hpp"
#include "platform/nav/detail/NavDetour.hpp"

namespace sv {

using navdetail::FromDt;
using navdetail::MakeFilter;
using navdetail::ToDt;

namespace {

// Size of Detour's search node pool. A path search that uses it up returns the best route found so
// far, which FindPath reports as Partial.
constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxStraight = 512;
constexpr float kTargetSearch = 32.0f;

// Collects the nearest point over every polygon a box query touches.
class NearestQuery : public dtPolyQuery {
  public:
    // Keeps the pointer, not a copy, so center must outlive the query.
    NearestQuery(const dtNavMeshQuery& q, const float* center) : q_(q), center_(center) {}
    // Detour may call this several times during one box query, so the best result lives in members
    // and carries over between batches. The strict comparison lets the first of several equally
    // near polygons win.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float pt[3];
            bool over = false;
            if (dtStatusFailed(q_.closestPointOnPoly(refs[i], center_, pt, &over))) continue;
            const float d = dtVdistSqr(center_, pt);
            if (d < bestDistSqr) {
                bestDistSqr = d;
                best = refs[i];
                dtVcopy(bestPoint, pt);
            }
        }
    }
    float bestDistSqr = FLT_MAX;
    dtPolyRef best = 0;
    float bestPoint[3] = {0, 0, 0};

  private:
    const dtNavMeshQuery& q_;
    const float* center_;
};

// Detour draws random numbers through a plain function; this points it at our source.
thread_local Random* tRandom = nullptr;
float DrawRandom() {
    // Detour expects values below 1, but a double such as 0.99999999 rounds to 1.0f when narrowed.
    // The cap is the largest float under 1. tRandom must be set by the caller first.
    return std::min(static_cast<float>(tRandom->NextDouble()), 0.99999994f);
}

uint32_t AreaBitOf(const dtNavMesh& mesh, dtPolyRef ref) {
    unsigned char area = 0;
    // A reference that cannot be resolved yields an empty mask rather than some area's bit.
    if (dtStatusFailed(mesh.getPolyArea(ref, &area))) return 0;
    return NavAreaMask(area);
}

}  // namespace

// ---- NavMeshData ----------------------------------------------------------------------

uint64_t NavMeshData::Fingerprint() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    };
    // Tile coordinates are mixed in with the bytes, so equal tiles at other places, or in another
    // order, change the value. Settings, origin and tile width are not covered.
    for (const Tile& t : tiles) {
        mix(&t.x, sizeof t.x);
        mix(&t.z, sizeof t.z);
        mix(t.bytes.data(), t.bytes.size());
    }
    return h;
}

size_t NavMeshData::byteSize() const {
    size_t n = 0;
    for (const Tile& t : tiles) n += t.bytes.size();
    return n;
}

int NavMeshData::polygonCount() const {
    int n = 0;
    for (const Tile& t : tiles) n += t.polygons;
    return n;
}

// ---- Impl -----------------------------------------------------------------------------

NavMesh::Impl::~Impl() {
    // The search object points into the mesh, so it goes first. Both functions accept null, which
    // is what a failed allocation in Create leaves here.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

// Finds the nearest point over the polygons whose bounds touch the box. That point can itself lie
// outside the box, so callers check its distance. Without a hit, ref and point stay unchanged.
bool NavMesh::Impl::NearestInBox(const float* center, const float* halfExtents, const dtQueryFilter& filter,
                                 dtPolyRef& ref, float* point) const {
    NearestQuery nq(*query, center);
    query->queryPolygons(center, halfExtents, &filter, &nq);
    if (!nq.best) return false;
    ref = nq.best;
    dtVcopy(point, nq.bestPoint);
    return true;
}

bool NavMesh::Impl::NearestWithin(const Vector3& p, float maxDistance, const dtQueryFilter& filter,
                                  dtPolyRef& ref, float* point) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0)) return false;
    // Turns an infinite distance into a finite box, which Detour needs and which lets the loop
    // end.
    maxDistance = std::min(maxDistance, 1.0e5f);
    float c[3];
    ToDt(p, c);
    // A polygon nearer than d overlaps the box of half size d, so a hit no farther than the
    // box is the true nearest; grow the box until that holds.
    float e = std::min(maxDistance, std::max(data->settings.cellSize * 4.0f, 0.5f));
    // With a cell size of 0.3 and a limit of 32, the half size runs 1.2, 4.8, 19.2, 32. A hit 1.5
    // away in the first box proves nothing, as an unseen polygon could be 1.3 away, so the next
    // box is tried.
    for (;;) {
        const float ext[3] = {e, e, e};
        dtPolyRef r = 0;
        float pt[3];
        if (NearestInBox(c, ext, filter, r, pt)) {
            const float d = dtVdist(c, pt);
            // At the last size any hit is final, but the box's corners reach past the limit: with
            // a limit of 32, a point 40 away can be found and must be refused.
            if (d <= e || e >= maxDistance) {
                if (d > maxDistance) return false;
                ref = r;
                dtVcopy(point, pt);
                return true;
            }
        } else if (e >= maxDistance) {
            return false;
        }
        e = std::min(e * 4.0f, maxDistance);
    }
}

// The strict snap, for points that should already be on the mesh, such as the start of a path.
// Limits apply to each axis separately, and ref and point are written only on success.
bool NavMesh::Impl::Place(const Vector3& p, const dtQueryFilter& filter, dtPolyRef& ref, float* point) const {
    float c[3];
    ToDt(p, c);
    const float ext[3] = {placeHorizontal, placeVertical, placeHorizontal};
    float pt[3];
    dtPolyRef r = 0;
    if (!NearestInBox(c, ext, filter, r, pt)) return false;
    if (std::fabs(pt[0] - c[0]) > placeHorizontal || std::fabs(pt[2] - c[2]) > placeHorizontal ||
        std::fabs(pt[1] - c[1]) > placeVertical)
        return false;
    ref = r;
    dtVcopy(point, pt);
    return true;
}

// The loose snap, for destinations. It accepts mesh far from p and reports through onMesh whether
// p was close enough to count as on it. With a horizontal tolerance of 0.7, a point 3 m past the
// edge still gets a polygon, but onMesh is false.
bool NavMesh::Impl::Target(const Vector3& p, const dtQueryFilter& filter, dtPolyRef& ref, float* point,
                           bool& onMesh) const {
    if (!NearestWithin(p, kTargetSearch, filter, ref, point)) return false;
    const float dx = point[0] - p.x, dz = point[2] - p.z;
    onMesh = dx * dx + dz * dz <= targetHorizontal * targetHorizontal &&
             std::fabs(point[1] - p.y) <= targetVertical;
    return true;
}

float NavMesh::Impl::HeightAt(dtPolyRef ref, const float* point, float fallback) const {
    float h = 0;
    // Detour gives no height when the point lies outside the polygon in the horizontal plane; the
    // caller's fallback then stands.
    if (ref && dtStatusSucceed(query->getPolyHeight(ref, point, &h))) return h;
    return fallback;
}

// Sums the straight stretches between the corners of a polygon path: corners (0,0,0), (3,0,0) and
// (3,0,4) give 3 + 4 = 7. An empty path has length 0, and if no corners can be computed the direct
// distance stands in.
float NavMesh::Impl::CorridorLength(const float* start, const float* end, const dtPolyRef* path,
                                    int count) const {
    if (count <= 0) return 0;
    straight.resize(kMaxStraight * 3);
    int n = 0;
    unsigned char flags[kMaxStraight];
    if (dtStatusFailed(query->findStraightPath(start, end, path, count, straight.data(), flags, nullptr, &n,
                                               kMaxStraight)) ||
        n == 0)
        return dtVdist(start, end);
    float total = 0;
    for (int i = 1; i < n; ++i) total += dtVdist(&straight[(i - 1) * 3], &straight[i * 3]);
    // A path longer than the buffer ends early; finish it in a straight line.
    if (!(flags[n - 1] & DT_STRAIGHTPATH_END)) total += dtVdist(&straight[(n - 1) * 3], end);
    return total;
}

// ---- NavMesh --------------------------------------------------------------------------

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
NavMesh::~NavMesh() = default;

const NavMeshData& NavMesh::data() const {
    return *impl_->data;
}

// Builds the mesh in steps, and any failure returns null. The half-built object is then released
// by its shared_ptr, along with whatever Detour objects and tiles it already holds.
std::shared_ptr<NavMesh> NavMesh::Create(std::shared_ptr<const NavMeshData> data, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<NavMesh> {
        if (error) *error = "nav mesh: " + why;
        return nullptr;
    };
    if (!data || data->tiles.empty()) return fail("no tiles to load");
    std::shared_ptr<NavMesh> nav(new NavMesh());
    Impl& im = *nav->impl_;
    im.data = data;
    im.mesh = dtAllocNavMesh();
    im.query = dtAllocNavMeshQuery();
    if (!im.mesh || !im.query) return fail("out of memory");
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof params);
    ToDt(data->origin, params.orig);
    params.tileWidth = data->tileWidth;
    params.tileHeight = data->tileWidth;
    params.maxTiles = data->maxTiles;
    params.maxPolys = data->maxPolysPerTile;
    // Detour packs tile and polygon numbers into one reference, so when references are 32 bits
    // wide, init refuses counts that leave too few bits for the rest.
    if (dtStatusFailed(im.mesh->init(&params))) return fail("the tile layout is not addressable");
    for (const NavMeshData::Tile& t : data->tiles) {
        // Detour links tiles by writing into their data, so each mesh gets its own copy.
        auto* bytes = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.bytes.size()), DT_ALLOC_PERM));
        if (!bytes) return fail("out of memory");
        std::memcpy(bytes, t.bytes.data(), t.bytes.size());
        // On success DT_TILE_FREE_DATA gives the bytes to the mesh; on failure they are still ours
        // and must be freed here.
        if (dtStatusFailed(
                im.mesh->addTile(bytes, static_cast<int>(t.bytes.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(bytes);
            return fail("tile " + std::to_string(t.x) + "," + std::to_string(t.z) + " is damaged");
        }
    }
    if (dtStatusFailed(im.query->init(im.mesh, kMaxSearchNodes))) return fail("out of memory for the search");
    const NavBuildSettings& s = data->settings;
    // With an agent radius of 0.5 and a cell size of 0.2, Place allows 0.9 sideways and Target
    // counts 0.7 as on the mesh. Vertically both allow the agent's height.
    im.placeHorizontal = s.agentRadius + 2.0f * s.cellSize;
    im.placeVertical = s.agentHeight;
    im.targetHorizontal = s.agentRadius + s.cellSize;
    im.targetVertical = s.agentHeight;
    im.polys.resize(kMaxPathPolys);
    im.straight.resize(kMaxStraight * 3);
    return nav;
}

std::shared_ptr<NavMesh> NavMesh::Bake(const NavBuildInput& input, const NavBuildSettings& settings,
                                       std::string* error) {
    auto data = BakeData(input, settings, error);
    if (!data) return nullptr;
    return Create(std::move(data), error);
}

bool NavMesh::NearestPoint(const Vector3& source, NavHit& hit, float maxDistance, uint32_t areaMask) const {
    // Reset first, so a failed search never leaves an earlier hit behind.
    hit = NavHit{};
    const dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef ref = 0;
    float pt[3];
    if (!impl_->NearestWithin(source, maxDistance, filter, ref, pt)) return false;
    hit.position = FromDt(pt);
    hit.distance = glm::length(hit.position - source);
    hit.mask = AreaBitOf(*impl_->mesh, ref);
    // The normal is plain up, not the slope of the polygon found.
    hit.normal = math::kUp;
    hit.hit = true;
    return true;
}

bool NavMesh::FindPlacement(const Vector3& point, Vector3& onMesh, uint32_t areaMask) const {
    const dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef ref = 0;
    float pt[3];
    if (!impl_->Place(point, filter, ref, pt)) return false;
    onMesh = FromDt(pt);
    return true;
}

// Snaps both ends, searches for a polygon corridor and then pulls it tight into corners. The start
// has to be on the mesh, while the end may be far off it. Early returns hand back the status that
// Clear leaves, with no corners added.
NavPathStatus NavMesh::FindPath(const Vector3& from, const Vector3& to, NavPath& path,
                                     uint32_t areaMask) const {
    path.Clear();
    Impl& im = *impl_;
    const dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    bool endOnMesh = false;
    if (!im.Place(from, filter, startRef, start)) return path.status;
    if (!im.Target(to, filter, endRef, end, endOnMesh)) return path.status;
    int count = 0;
    const dtStatus st = im.query->findPath(startRef, endRef, start, end, &filter, im.polys.data(), &count,
                                           static_cast<int>(im.polys.size()));
    if (dtStatusFailed(st) || count == 0) return path.status;
    // Two ways to fall short: Detour flags a search that never reached the end, while a corridor
    // too long for the buffer just stops early and shows only in its last polygon.
    const bool cut = (st & DT_PARTIAL_RESULT) || im.polys[count - 1] != endRef;
    if (cut) {
        float reachable[3];
        // The unreachable end is replaced by the nearest point on the last polygon reached, so the
        // corners finish there.
        if (dtStatusSucceed(im.query->closestPointOnPoly(im.polys[count - 1], end, reachable, nullptr)))
            dtVcopy(end, reachable);
    }
    int n = 0;
    if (dtStatusFailed(im.query->findStraightPath(start, end, im.polys.data(), count, im.straight.data(),
                                                  nullptr, nullptr, &n, kMaxStraight)) ||
        n == 0)
        return path.status;
    path.corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) path.corners.push_back(FromDt(&im.straight[i * 3]));
    // A complete corridor still counts as Partial when the requested point itself was off the
    // mesh.
    path.status = (cut || !endOnMesh) ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path.status;
}

// Walks the mesh in a straight line and returns true when something stops it. A start off the
// mesh, or a failed query, counts as blocked at once, at distance 0.
bool NavMesh::CastRay(const Vector3& from, const Vector3& to, NavHit& hit, uint32_t areaMask) const {
    hit = NavHit{};
    Impl& im = *impl_;
    const dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef startRef = 0;
    float start[3];
    if (!im.Place(from, filter, startRef, start)) {
        hit.position = from;
        hit.distance = 0;
        hit.hit = true;
        return true;
    }
    float end[3];
    ToDt(to, end);
    dtRaycastHit rh;
    std::memset(&rh, 0, sizeof rh);
    rh.path = im.polys.data();
    rh.maxPath = static_cast<int>(im.polys.size());
    if (dtStatusFailed(im.query->raycast(startRef, start, end, &filter, 0, &rh))) {
        hit.position = from;
        hit.distance = 0;
        hit.hit = true;
        return true;
    }
    const dtPolyRef last = rh.pathCount > 0 ? rh.path[rh.pathCount - 1] : startRef;
    float pos[3];
    // Detour gives a fraction below 1 when the ray meets an edge it cannot cross, and a very large
    // value when it reaches the end.
    const bool blocked = rh.t < 1.0f;
    if (blocked)
        dtVlerp(pos, start, end, rh.t);
    else
        dtVcopy(pos, end);
    // The ray runs in the horizontal plane, so the height on the line from start to end may be off
    // the ground. Halfway from y = 0 to y = 4 that line gives 2 even over a flat floor; the last
    // polygon supplies the real height.
    pos[1] = im.HeightAt(last, pos, blocked ? pos[1] : end[1]);
    hit.position = FromDt(pos);
    // Measured from the snapped start, not from the point passed in.
    hit.distance = dtVdist(start, pos);
    hit.mask = AreaBitOf(*im.mesh, last);
    hit.normal = Vector3(0);
    if (blocked) {
        // Face the edge's normal back toward where the ray came from.
        hit.normal = FromDt(rh.hitNormal);
        // A positive product means the normal points along the ray: for a ray toward +x, a normal
        // of (1,0,0) becomes (-1,0,0).
        if ((end[0] - start[0]) * hit.normal.x + (end[2] - start[2]) * hit.normal.z > 0)
            hit.normal = -hit.normal;
    }
    hit.hit = blocked;
    return blocked;
}

bool NavMesh::RandomPoint(const Vector3& center, float radius, Vector3& result, uint32_t areaMask) const {
    // Draws from the engine's shared source; pass a Random of your own to the other overload for a
    // separate sequence.
    return RandomPoint(center, radius, Engine::Current().random, result, areaMask);
}

bool NavMesh::RandomPoint(const Vector3& center, float radius, Random& random, Vector3& result,
                          uint32_t areaMask) const {
    if (!(radius >= 0)) return false;
    Impl& im = *impl_;
    const dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef startRef = 0;
    float start[3];
    if (!im.Place(center, filter, startRef, start)) return false;
    // Set only for the length of the Detour call and cleared right after it, so no pointer to the
    // caller's object remains. Being thread_local, it keeps searches on different meshes in
    // different threads apart.
    tRandom = &random;
    dtPolyRef ref = 0;
    float pt[3];
    const dtStatus st =
        im.query->findRandomPointAroundCircle(startRef, start, radius, &filter, DrawRandom, &ref, pt);
    tRandom = nullptr;
    if (dtStatusFailed(st) || !ref) return false;
    // Detour picks from polygons touching the circle, so the point may lie beyond it; walk
    // toward it along the surface only as far as the radius.
    const float dx = pt[0] - start[0], dz = pt[2] - start[2];
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d > radius) {
        const float k = d > 0 ? radius / d : 0;
        // For a radius of 5 and a point 8 away, k is 0.625 and the goal lies 5 away in the same
        // direction. The walk stops at walls, so the result can be nearer than that.
        float goal[3] = {start[0] + dx * k, pt[1], start[2] + dz * k};
        int visited = 0;
        if (dtStatusFailed(im.query->moveAlongSurface(startRef, start, goal, &filter, pt, im.polys.data(),
                                                      &visited, static_cast<int>(im.polys.size()))))
            return false;
        const dtPolyRef last = visited > 0 ? im.polys[visited - 1] : startRef;
        // moveAlongSurface does not fit the height of its result to the ground, so it is sampled
        // from the last polygon visited.
        pt[1] = im.HeightAt(last, pt, pt[1]);
    }
    result = FromDt(pt);
    return true;
}

}  // namespace sv
