/*
 * Works out where each team can appear so that no spawn point sees one of the other side's, then
 * creates scene objects at those places. The arena's boxes are reduced to flat footprints, a grid
 * of standing places is tried near each end, and every green place is tested against every red
 * one. The most exposed places are dropped until no pair is in sight, and a spread-out handful of
 * the rest is kept. The search works on the arena data alone, without the physics scene.
 */
#include "content/battle/TeamSpawns.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.hpp"

namespace content {
namespace {

// A box's footprint on the ground, in its own frame.
struct Footprint {
    // The centre, the half sizes along the box's own axes, and its turn stored as cosine and sine
    // so that they are computed once per box.
    float cx, cz, hx, hz, cosYaw, sinYaw;
    bool blocksSight;  // stands from the ground past a standing man's eyes

    // Moves a ground point into the box's frame by undoing its yaw, so the tests below can treat
    // the box as unrotated. With a yaw of 90 degrees, a point 1 along world x from the centre
    // lands at 1 on the box's own z.
    void Local(float x, float z, float& lx, float& lz) const {
        const float dx = x - cx, dz = z - cz;
        lx = dx * cosYaw - dz * sinYaw;
        lz = dx * sinYaw + dz * cosYaw;
    }
    bool Covers(float x, float z, float margin) const {
        float lx, lz;
        Local(x, z, lx, lz);
        return std::abs(lx) <= hx + margin && std::abs(lz) <= hz + margin;
    }
    // Whether the segment a-b crosses the footprint (slab test).
    bool Crosses(float ax, float az, float bx, float bz) const {
        float lax, laz, lbx, lbz;
        Local(ax, az, lax, laz);
        Local(bx, bz, lbx, lbz);
        float t0 = 0, t1 = 1;
        const float p[2] = {lax, laz}, q[2] = {lbx - lax, lbz - laz}, h[2] = {hx, hz};
        for (int i = 0; i < 2; ++i) {
            // A segment parallel to this side would divide by almost zero. It either lies outside
            // the slab for its whole length or puts no limit on the range.
            if (std::abs(q[i]) < 1e-6f) {
                if (std::abs(p[i]) > h[i]) return false;
                continue;
            }
            // The entry and exit along this axis, as fractions of the segment. With a half size of
            // 1, a segment from -3 to 3 gives 2/6 and 4/6. A segment running the other way yields
            // them reversed, hence the swap. The crossing exists while the ranges of both axes
            // still overlap.
            float ta = (-h[i] - p[i]) / q[i], tb = (h[i] - p[i]) / q[i];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) return false;
        }
        return true;
    }
};

// From the middle of the body (where soldiers aim) to the eyes: what hides both hides a man.
constexpr float kBodyLow = 0.9f, kBodyHigh = 1.8f;
// Free space demanded around a standing place, added to each side of a footprint.
constexpr float kClearance = 0.8f;

std::vector<Footprint> Footprints(const Environment& env) {
    std::vector<Footprint> out;
    for (const ArenaBox& b : env.boxes) {
        // Boxes that do not block sight are still kept below, because nobody may appear inside
        // them. A box from 0 to 2 blocks sight; a crate from 0 to 1.2 does not, as it ends below
        // 1.8.
        if (b.kind == "ramp") continue;  // sloped: walkable, and hides nobody reliably
        const float yaw = b.yaw * 3.14159265f / 180.0f;
        const float bottom = b.center.y - b.size.y * 0.5f, top = b.center.y + b.size.y * 0.5f;
        // Dressing (door panes, posts, foliage) has no collider: it hides nobody from a bullet.
        out.push_back({b.center.x, b.center.z, b.size.x * 0.5f, b.size.z * 0.5f, std::cos(yaw), std::sin(yaw),
                       b.kind != "decor" && bottom <= kBodyLow && top >= kBodyHigh});
    }
    return out;
}

// The seen count covers opponents that are still kept, and it has to be lowered whenever one of
// those is dropped.
struct Candidate {
    SpawnPoint point;
    std::vector<sv::Vector3> sites;  // where a fighter can stand when spawned here
    int seen = 0;                    // how many of the other side's candidates see it
    bool kept = true;
};

bool Free(const std::vector<Footprint>& boxes, float x, float z) {
    for (const Footprint& f : boxes)
        if (f.Covers(x, z, kClearance)) return false;
    return true;
}

// Tries five rows of 25 places, from 4 to 12 in from the team's own wall, green at negative z and
// red at positive z, each facing the other end. With a half size of 28, x runs from -24 to 24 in
// steps of 2 and the first green row is at z = -24. A place is used only if all its sites are
// free.
std::vector<Candidate> Candidates(const Environment& env, const std::vector<Footprint>& boxes, bool green) {
    std::vector<Candidate> out;
    const float h = env.halfSize;
    const float side = green ? -1.0f : 1.0f;
    const float forwardZ = -side;  // toward the other end
    for (float depth : {4.0f, 6.0f, 8.0f, 10.0f, 12.0f}) {
        const float z = side * (h - depth);
        for (int i = -12; i <= 12; ++i) {
            const float x = static_cast<float>(i) * (h - 4.0f) / 12.0f;
            Candidate c;
            c.point.position = {x, 0, z};
            c.point.yaw = green ? 0.0f : 180.0f;
            c.sites.push_back(c.point.position);
            // The player of green appears behind his point.
            if (green) c.sites.push_back({x, 0, z - forwardZ * kPlayerSpawnSetBack});
            bool free = true;
            for (const sv::Vector3& s : c.sites) free = free && Free(boxes, s.x, s.z);
            if (free) out.push_back(std::move(c));
        }
    }
    return out;
}

// Every site of one must be hidden from every site of the other, and a single box has to cover the
// whole line between them. One open line is enough to fail.
bool Hidden(const std::vector<Footprint>& boxes, const Candidate& a, const Candidate& b) {
    for (const sv::Vector3& sa : a.sites)
        for (const sv::Vector3& sb : b.sites) {
            bool blocked = false;
            for (const Footprint& f : boxes)
                if (f.blocksSight && f.Crosses(sa.x, sa.z, sb.x, sb.z)) {
                    blocked = true;
                    break;
                }
            if (!blocked) return false;
        }
    return true;
}

// Up to kMaxPerTeam kept points, spread out: each next one the farthest from those chosen.
std::vector<SpawnPoint> Spread(const std::vector<Candidate>& all) {
    // These pointers refer into the caller's list, which must not change while they are in use.
    std::vector<const Candidate*> kept;
    for (const Candidate& c : all)
        if (c.kept) kept.push_back(&c);
    std::vector<SpawnPoint> out;
    if (kept.empty()) return out;
    // Start from the one nearest the middle of the end wall.
    const Candidate* first =
        *std::min_element(kept.begin(), kept.end(), [](const Candidate* a, const Candidate* b) {
            return std::abs(a->point.position.x) < std::abs(b->point.position.x);
        });
    std::vector<const Candidate*> chosen{first};
    // Each round measures a place by its distance to the nearest chosen one and takes the largest.
    // The second condition ensures that an unchosen place remains, so best is never null when it
    // is added.
    while (chosen.size() < TeamSpawnLayout::kMaxPerTeam && chosen.size() < kept.size()) {
        const Candidate* best = nullptr;
        float bestDistance = -1;
        for (const Candidate* c : kept) {
            if (std::find(chosen.begin(), chosen.end(), c) != chosen.end()) continue;
            float nearest = INFINITY;
            for (const Candidate* s : chosen)
                nearest = std::min(nearest, sv::math::Distance(c->point.position, s->point.position));
            if (nearest > bestDistance) {
                bestDistance = nearest;
                best = c;
            }
        }
        chosen.push_back(best);
    }
    for (const Candidate* c : chosen) out.push_back(c->point);
    return out;
}

}  // namespace

TeamSpawnLayout TeamSpawnsFor(const Environment& env) {
    const std::vector<Footprint> boxes = Footprints(env);
    std::vector<Candidate> green = Candidates(env, boxes, true);
    std::vector<Candidate> red = Candidates(env, boxes, false);
    // Which pairs see each other.
    std::vector<std::vector<bool>> sees(green.size(), std::vector<bool>(red.size()));
    for (size_t g = 0; g < green.size(); ++g)
        for (size_t r = 0; r < red.size(); ++r) {
            sees[g][r] = !Hidden(boxes, green[g], red[r]);
            // An open line counts against both ends, which keeps the two sides' counts in step.
            if (sees[g][r]) ++green[g].seen, ++red[r].seen;
        }
    // Drop the most exposed point, from the larger side first, until no pair sees each other.
    auto keptCount = [](const std::vector<Candidate>& v) {
        return std::count_if(v.begin(), v.end(), [](const Candidate& c) { return c.kept; });
    };
    // Each round drops one place, so the loop must end. Dropping it lowers the count of every kept
    // opponent that saw it, so the next choice reflects what remains. A side can end with no
    // places at all if the arena gives too little cover.
    for (;;) {
        auto worstOf = [](std::vector<Candidate>& v) -> Candidate* {
            Candidate* w = nullptr;
            // The strict comparison means that, among equally exposed places, the earliest in the
            // list is dropped.
            for (Candidate& c : v)
                if (c.kept && c.seen > 0 && (!w || c.seen > w->seen)) w = &c;
            return w;
        };
        const bool greenFirst = keptCount(green) >= keptCount(red);
        Candidate* w = greenFirst ? worstOf(green) : worstOf(red);
        bool isGreen = greenFirst;
        if (!w) {
            w = greenFirst ? worstOf(red) : worstOf(green);
            isGreen = !greenFirst;
        }
        if (!w) break;
        w->kept = false;
        if (isGreen) {
            // The position in the list is recovered by pointer subtraction, which holds because
            // neither list is resized after the table of pairs is built.
            const size_t g = static_cast<size_t>(w - green.data());
            for (size_t r = 0; r < red.size(); ++r)
                if (sees[g][r] && red[r].kept) --red[r].seen;
        } else {
            const size_t r = static_cast<size_t>(w - red.data());
            for (size_t g = 0; g < green.size(); ++g)
                if (sees[g][r] && green[g].kept) --green[g].seen;
        }
        w->seen = 0;
    }
    TeamSpawnLayout out;
    out.green = Spread(green);
    out.red = Spread(red);
    return out;
}

// Turns the layout into two parent objects with one numbered child per point, each carrying the
// position and facing. A team without points still gets its parent, so both returned pointers are
// valid and the group is simply childless.
TeamSpawnGroups BuildTeamSpawnGroups(const Environment& env) {
    const TeamSpawnLayout layout = TeamSpawnsFor(env);
    TeamSpawnGroups groups;
    auto group = [](const char* name, const char* prefix, const std::vector<SpawnPoint>& points) {
        auto& g = sv::CreateObject(name);
        for (size_t i = 0; i < points.size(); ++i) {
            auto& p = sv::CreateObject(prefix + std::to_string(i), &g.transform());
            p.transform().SetPosition(points[i].position);
            p.transform().SetRotation(sv::math::Euler(0, points[i].yaw, 0));
        }
        return &g;
    };
    groups.green = group("GreenTeamPos", "GreenSpawn", layout.green);
    groups.red = group("RedTeamPos", "RedSpawn", layout.red);
    return groups;
}

}  // namespace content
