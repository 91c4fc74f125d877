/*
 * Spares repeated bakes by looking up finished mesh data under a hash of the geometry and
 * settings. Bake computes the key, asks Find, and on a miss bakes and stores the result. The list
 * is ordered by use: Find and Store put an entry at the front, and trimming drops entries from the
 * back.
 */
#include "platform/nav/NavMeshCache.hpp"

#include <cstring>

#include "platform/nav/NavBuildInput.hpp"

namespace sv {

uint64_t NavMeshCache::Key(const NavBuildInput& input, const NavBuildSettings& s) {
    uint64_t h = input.Fingerprint();
    auto mix = [&](const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    };
    // The fields are copied into an array so that no struct padding enters the hash. A new setting
    // that affects the bake must be added here, or a mesh baked with its old value would be
    // returned.
    const float fields[] = {s.agentRadius,   s.agentHeight,  s.stepHeight,           s.maxSlope,
                            s.cellSize,      s.cellHeight,   s.minRegionArea,        s.mergeRegionArea,
                            s.maxEdgeLength, s.maxEdgeError, s.detailSampleDistance, s.detailMaxError};
    mix(fields, sizeof fields);
    mix(&s.tileSize, sizeof s.tileSize);
    return h;
}

std::shared_ptr<const NavMeshData> NavMeshCache::Find(uint64_t key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first != key) continue;
        // Relinks the node without copying it, so the entry found is now the front one.
        entries_.splice(entries_.begin(), entries_, it);
        return entries_.front().second;
    }
    return nullptr;
}

void NavMeshCache::Store(uint64_t key, std::shared_ptr<const NavMeshData> data) {
    if (!data || capacity_ == 0) return;
    // An older entry with this key goes first, so a key appears once in the list.
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            entries_.erase(it);
            break;
        }
    }
    entries_.emplace_front(key, std::move(data));
    while (entries_.size() > capacity_) entries_.pop_back();
}

void NavMeshCache::SetCapacity(size_t capacity) {
    capacity_ = capacity;
    while (entries_.size() > capacity_) entries_.pop_back();
}

std::shared_ptr<const NavMeshData> NavMeshCache::Bake(const NavBuildInput& input,
                                                      const NavBuildSettings& settings, std::string* error,
                                                      bool* fromCache) {
    const uint64_t key = Key(input, settings);
    if (auto hit = Find(key)) {
        if (fromCache) *fromCache = true;
        return hit;
    }
    if (fromCache) *fromCache = false;
    auto data = NavMesh::BakeData(input, settings, error);
    // Failures are not stored, so the next call bakes again and reports its reason anew.
    if (data) Store(key, data);
    return data;
}

}  // namespace sv
