/*
 * Builds and refits the box tree that Walk searches for rays. Rebuild first copies each item's
 * current broadphase box, then either builds the nodes anew when the structure is dirty or lets
 * Refit recompute boxes over the old ones. Both depend on one layout: leaves name contiguous
 * ranges of items_, siblings sit side by side, and children have higher indices than their parent.
 * Items hold raw object pointers, so an object that leaves the world must mark the structure dirty
 * before the next update.
 */
#include "platform/physics/detail/RayTree.hpp"

#include <algorithm>

namespace sv::physics_detail {

namespace {
constexpr uint32_t kLeafSize = 2;
constexpr int kMaxDepth = 48;
}  // namespace

void RayTree::Rebuild() {
    for (Item& it : items_) {
        // The handle is used unchecked because Update admits only objects that have one.
        const btBroadphaseProxy* p = it.object->getBroadphaseHandle();
        for (int a = 0; a < 3; ++a) {
            it.mn[a] = p->m_aabbMin[a];
            it.mx[a] = p->m_aabbMax[a];
            it.c[a] = 0.5f * (it.mn[a] + it.mx[a]);
        }
    }
    if (structureDirty_) {
        nodes_.clear();
        if (!items_.empty()) {
            nodes_.reserve(items_.size() * 2 + 2);
            nodes_.push_back({});
            // Floors and outer walls span the level; in the tree they would swell every box
            // above them, so they hang in a leaf of their own beside it.
            float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
            for (const Item& it : items_)
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], it.mn[a]);
                    hi[a] = std::max(hi[a], it.mx[a]);
                }
            // Huge means wider than a quarter of the whole extent on at least two axes. In a level
            // of 100 x 10 x 100, a floor of 100 x 1 x 100 qualifies through x and z; a pillar of 1
            // x 10 x 1 qualifies on y alone and stays in the tree.
            auto huge = [&](const Item& it) {
                int wide = 0;
                for (int a = 0; a < 3; ++a)
                    if (it.mx[a] - it.mn[a] > 0.25f * (hi[a] - lo[a])) ++wide;
                return wide >= 2;
            };
            const auto split = std::stable_partition(items_.begin(), items_.end(), huge);
            const uint32_t big = static_cast<uint32_t>(split - items_.begin());
            const uint32_t total = static_cast<uint32_t>(items_.size());
            // A leaf is scanned item by item, so more than eight huge items go into the ordinary
            // tree; if all were huge, node 2 would have nothing to hold.
            if (big > 0 && big <= 8 && big < total) {
                nodes_.push_back({});
                nodes_.push_back({});
                // Starting at the depth limit makes Build stop at once, even with more than
                // kLeafSize items.
                Build(1, 0, big, kMaxDepth);  // one leaf
                Build(2, big, total, 1);
                // Bound only after both Build calls, since they can grow nodes_ and move its
                // storage.
                Node& root = nodes_[0];
                for (int a = 0; a < 3; ++a) {
                    root.mn[a] = std::min(nodes_[1].mn[a], nodes_[2].mn[a]);
                    root.mx[a] = std::max(nodes_[1].mx[a], nodes_[2].mx[a]);
                }
                root.first = 1;
                root.count = 0;
            } else {
                Build(0, 0, total, 0);
            }
        }
        structureDirty_ = false;
    } else {
        Refit();
    }
    boundsDirty_ = false;
}

void RayTree::Build(uint32_t node, uint32_t begin, uint32_t end, int depth) {
    float cmn[3] = {INFINITY, INFINITY, INFINITY}, cmx[3] = {-INFINITY, -INFINITY, -INFINITY};
    Node n{};
    for (int a = 0; a < 3; ++a) {
        n.mn[a] = INFINITY;
        n.mx[a] = -INFINITY;
    }
    for (uint32_t i = begin; i < end; ++i) {
        const Item& it = items_[i];
        for (int a = 0; a < 3; ++a) {
            n.mn[a] = std::min(n.mn[a], it.mn[a]);
            n.mx[a] = std::max(n.mx[a], it.mx[a]);
            cmn[a] = std::min(cmn[a], it.c[a]);
            cmx[a] = std::max(cmx[a], it.c[a]);
        }
    }
    if (end - begin <= kLeafSize || depth >= kMaxDepth) {
        n.first = begin;
        n.count = end - begin;
        nodes_[node] = n;
        return;
    }
    // Split at the median centre along the widest spread of centres.
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (cmx[a] - cmn[a] > cmx[axis] - cmn[axis]) axis = a;
    // Halving by count ends even when all centres coincide: five items become 2 and 3, then the 3
    // becomes 1 and 2.
    const uint32_t mid = begin + (end - begin) / 2;
    std::nth_element(items_.begin() + begin, items_.begin() + mid, items_.begin() + end,
                     [axis](const Item& x, const Item& y) { return x.c[axis] < y.c[axis]; });
    // Both siblings are added before recursing, which keeps them adjacent and after their parent.
    const uint32_t left = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back({});
    nodes_.push_back({});
    n.first = left;
    n.count = 0;
    nodes_[node] = n;
    Build(left, begin, mid, depth + 1);
    Build(left + 1, mid, end, depth + 1);
}

// Item order and grouping stay as built, so boxes remain correct but may overlap more as objects
// drift apart.
void RayTree::Refit() {
    // Children always come after their parent, so one backward pass suffices.
    for (size_t i = nodes_.size(); i-- > 0;) {
        Node& n = nodes_[i];
        for (int a = 0; a < 3; ++a) {
            n.mn[a] = INFINITY;
            n.mx[a] = -INFINITY;
        }
        if (n.count > 0) {
            for (uint32_t k = 0; k < n.count; ++k) {
                const Item& it = items_[n.first + k];
                for (int a = 0; a < 3; ++a) {
                    n.mn[a] = std::min(n.mn[a], it.mn[a]);
                    n.mx[a] = std::max(n.mx[a], it.mx[a]);
                }
            }
        } else {
            const Node& l = nodes_[n.first];
            const Node& r = nodes_[n.first + 1];
            for (int a = 0; a < 3; ++a) {
                n.mn[a] = std::min(l.mn[a], r.mn[a]);
                n.mx[a] = std::max(l.mx[a], r.mx[a]);
            }
        }
    }
}

}  // namespace sv::physics_detail
