#pragma once
// The object pool: spawns templates, and hands a returned instance out again instead of
// building a new one. Pools are keyed by the template's name. A returned instance is hidden
// (its components hear OnDisabled) and parked under one holder object; spawning it again
// places it, shows it (OnEnabled: effects replay, lifetimes restart) and gives it back.
// Instances belong to the scene like any object: a scene load removes them and the pools
// simply forget them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Prefab.hpp"

namespace sv {

class Engine;

// Marks the root of a pooled instance.
class PooledObject : public Component {
  public:
    const std::string& poolName() const { return pool_; }
    bool inPool() const { return inPool_; }

  private:
    friend class ObjectPool;
    std::string pool_;
    bool inPool_ = false;
};

class ObjectPool : public EngineSystem {
  public:
    // The pool of the running engine.
    static ObjectPool& Current();

    SceneObject& Spawn(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                       Transform* parent = nullptr);
    SceneObject& Spawn(const Prefab& prefab, Transform* parent = nullptr);
    // Hands the pooled instance that obj belongs to back to its pool. False (and nothing
    // changes) when obj did not come from a pool, is already back, or is being destroyed.
    bool Return(SceneObject& obj);
    // Builds instances ahead of need; they wake when first spawned.
    void Prewarm(const Prefab& prefab, int count);
    // Destroys every instance waiting in the pools.
    void Clear();

    bool IsPooled(const SceneObject& obj) const { return obj.GetInParent<PooledObject>() != nullptr; }
    int AvailableCount(std::string_view prefab) const;  // waiting to be reused
    int InUseCount(std::string_view prefab) const;      // handed out and alive
    // Every live instance that is out of the pool.
    template <class F>
    void ForEachInUse(F f) const;

    void OnSceneLoaded(int buildIndex) override;

  private:
    struct Pool {
        Prefab prefab;
        std::vector<Ref<SceneObject>> waiting;
        std::vector<Ref<SceneObject>> all;
    };
    Pool& PoolFor(const Prefab& prefab);
    SceneObject& Build(Pool& pool, const Vector3& position, const Quaternion& rotation, Transform* parent);
    SceneObject& Holder();
    static void Prune(Pool& pool);

    std::map<std::string, Pool, std::less<>> pools_;
    Ref<SceneObject> holder_;
    std::vector<std::string> warned_;
};

template <class F>
void ObjectPool::ForEachInUse(F f) const {
    for (auto& [name, pool] : pools_) {
        for (auto& r : pool.all) {
            SceneObject* o = r.get();
            if (!o || o->destroyQueued()) continue;
            auto* m = o->Get<PooledObject>();
            if (m && !m->inPool()) f(*o);
        }
    }
}

}  // namespace sv
