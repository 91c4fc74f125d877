#pragma once
// Inside the physics layer only: a compact bounding-volume tree over every object of the
// world, for rays. Nodes are 32 bytes with siblings side by side, so a ray touches few cache
// lines; it is rebuilt when objects join or leave and refitted when they move.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace sv::physics_detail {

class RayTree {
  public:
    void MarkStructureDirty() { structureDirty_ = true; }
    void MarkBoundsDirty() { boundsDirty_ = true; }
    // Brings the tree up to date with the world's objects that `keep` accepts, and with their
    // broadphase boxes.
    template <class Keep>
    void Update(const btCollisionWorld& world, Keep&& keep);

    // Calls visit(object) for the objects whose boxes the ray enters before maxT, nearest box
    // first; visit may lower maxT. o: origin, inv: 1 / direction per axis.
    template <class Visit>
    void Walk(const btVector3& o, const btVector3& inv, float& maxT, Visit&& visit) const;

  private:
    struct Node {
        float mn[3];
        uint32_t first;  // leaves: first item; inner nodes: left child (the right one follows)
        float mx[3];
        uint32_t count;  // items in a leaf; 0 for inner nodes
    };
    struct Item {
        const btCollisionObject* object;
        float mn[3], mx[3], c[3];
    };
    void Rebuild();
    void Build(uint32_t node, uint32_t begin, uint32_t end, int depth);
    void Refit();
    static float Enter(const float* mn, const float* mx, const btVector3& o, const btVector3& inv,
                       float maxT);
    static float Enter(const Node& n, const btVector3& o, const btVector3& inv, float maxT) {
        return Enter(n.mn, n.mx, o, inv, maxT);
    }

    std::vector<Node> nodes_;
    std::vector<Item> items_;
    bool structureDirty_ = true;
    bool boundsDirty_ = true;
};

template <class Keep>
void RayTree::Update(const btCollisionWorld& world, Keep&& keep) {
    if (structureDirty_) {
        const auto& objs = world.getCollisionObjectArray();
        items_.clear();
        for (int i = 0; i < objs.size(); ++i)
            if (objs[i]->getBroadphaseHandle() && keep(*objs[i])) items_.push_back({objs[i], {}, {}, {}});
    }
    if (structureDirty_ || boundsDirty_) Rebuild();
}

inline float RayTree::Enter(const float* mn, const float* mx, const btVector3& o, const btVector3& inv,
                            float maxT) {
#if defined(__SSE2__)
    // The three slabs at once; lane 3 repeats x so it changes nothing.
    const __m128 vo = _mm_setr_ps(o.x(), o.y(), o.z(), o.x());
    const __m128 vi = _mm_setr_ps(inv.x(), inv.y(), inv.z(), inv.x());
    const __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_setr_ps(mn[0], mn[1], mn[2], mn[0]), vo), vi);
    const __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_setr_ps(mx[0], mx[1], mx[2], mx[0]), vo), vi);
    __m128 lo = _mm_min_ps(a, b), hi = _mm_max_ps(a, b);
    lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 3, 2)));
    lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)));
    hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 3, 2)));
    hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)));
    const float t0 = std::max(_mm_cvtss_f32(lo), 0.0f);
    const float t1 = std::min(_mm_cvtss_f32(hi), maxT);
#else
    // Branch-free slab test: the three slabs at once, then one comparison.
    const float ax = (mn[0] - o.x()) * inv.x(), bx = (mx[0] - o.x()) * inv.x();
    const float ay = (mn[1] - o.y()) * inv.y(), by = (mx[1] - o.y()) * inv.y();
    const float az = (mn[2] - o.z()) * inv.z(), bz = (mx[2] - o.z()) * inv.z();
    const float t0 = std::max(std::max(std::min(ax, bx), std::min(ay, by)), std::max(std::min(az, bz), 0.0f));
    const float t1 = std::min(std::min(std::max(ax, bx), std::max(ay, by)), std::min(std::max(az, bz), maxT));
#endif
    return t0 <= t1 ? t0 : -1.0f;
}

template <class Visit>
void RayTree::Walk(const btVector3& o, const btVector3& inv, float& maxT, Visit&& visit) const {
    if (nodes_.empty()) return;
    struct Entry {
        uint32_t node;
        float t;
    };
    Entry stack[64];  // the tree is at most 48 levels deep (Build)
    int sp = 0;
    const float t = Enter(nodes_[0], o, inv, maxT);
    if (t < 0) return;
    stack[sp++] = {0, t};
    while (sp > 0) {
        const Entry e = stack[--sp];
        if (e.t > maxT) continue;
        const Node& n = nodes_[e.node];
        if (n.count > 0) {
            for (uint32_t i = 0; i < n.count; ++i) {
                const Item& it = items_[n.first + i];
                if (Enter(it.mn, it.mx, o, inv, maxT) >= 0) visit(it.object);
            }
            continue;
        }
        const float t0 = Enter(nodes_[n.first], o, inv, maxT);
        const float t1 = Enter(nodes_[n.first + 1], o, inv, maxT);
        // The nearer child goes on top.
        if (t0 >= 0 && t1 >= 0) {
            if (t0 <= t1) {
                stack[sp++] = {n.first + 1, t1};
                stack[sp++] = {n.first, t0};
            } else {
                stack[sp++] = {n.first, t0};
                stack[sp++] = {n.first + 1, t1};
            }
        } else if (t0 >= 0) {
            stack[sp++] = {n.first, t0};
        } else if (t1 >= 0) {
            stack[sp++] = {n.first + 1, t1};
        }
    }
}

}  // namespace sv::physics_detail
