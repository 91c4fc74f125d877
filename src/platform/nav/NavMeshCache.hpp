#pragma once
// Baked meshes kept in memory by the geometry and settings they came from, so returning to an
// environment loads its mesh instead of baking it again. Least recently used entries go first.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "platform/nav/NavMesh.hpp"

namespace sv {

class NavMeshCache {
  public:
    explicit NavMeshCache(size_t capacity = 8) : capacity_(capacity) {}

    static uint64_t Key(const NavBuildInput& input, const NavBuildSettings& settings);

    // The cached bake of this input and these settings, or a fresh one (stored).
    std::shared_ptr<const NavMeshData> Bake(const NavBuildInput& input, const NavBuildSettings& settings,
                                            std::string* error = nullptr, bool* fromCache = nullptr);
    std::shared_ptr<const NavMeshData> Find(uint64_t key);
    void Store(uint64_t key, std::shared_ptr<const NavMeshData> data);
    void Clear() { entries_.clear(); }

    size_t size() const { return entries_.size(); }
    size_t capacity() const { return capacity_; }
    void SetCapacity(size_t capacity);

  private:
    size_t capacity_;
    std::list<std::pair<uint64_t, std::shared_ptr<const NavMeshData>>> entries_;  // most recent first
};

}  // namespace sv
