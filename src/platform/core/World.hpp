#pragma once
// Every live scene object, the order of their hooks, creation batches and destruction.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Prefab.hpp"

namespace sv {

class Engine;

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }

    SceneObject& Create(std::string name, Transform* parent = nullptr);
    // A fresh copy of the template, at its own pose (or the given one), under an optional parent.
    SceneObject& Spawn(const Prefab& prefab, Transform* parent = nullptr);
    SceneObject& Spawn(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                       Transform* parent = nullptr);

    // Deferred to the end of the frame (or after delay seconds of scaled time).
    void Destroy(SceneObject& obj, float delay = 0);
    void Destroy(Component& c, float delay = 0);
    // At once; for scene loads and teardown, not for use inside callbacks of the object.
    void DestroyNow(SceneObject& obj);
    void KeepAcrossScenes(SceneObject& obj);

    // Creation batches: components added inside a batch get OnCreate/OnEnabled only when the
    // outermost batch ends, so every component of a tree exists before any of them wakes.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    bool inBatch() const { return batchDepth_ > 0; }

    // Lookups over every live object (active ones only unless stated).
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    template <class T> T* FindFirst(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const;
    std::vector<SceneObject*> Roots() const;
    size_t ObjectCount() const { return liveObjects_; }
    int currentSceneIndex() const { return currentScene_; }
    void SetCurrentSceneIndex(int i) { currentScene_ = i; }

    // Layer names (32 layers).
    void SetLayerName(int layer, std::string name);
    const std::string& LayerName(int layer) const;
    int NameToLayer(std::string_view name) const;

    // Engine side.
    void RunStarts();
    void RunPhysicsStep();
    void RunFrame();
    void RunLateFrame();
    void RunDelayedDestroys();
    void FlushDestroys();
    void DestroyAllExceptKept();
    void DestroyAll();
    void BroadcastAppPause(bool paused);

private:
    friend class SceneObject;
    friend class Component;
    struct Delayed {
        Ref<SceneObject> obj;
        Ref<Component> comp;
        double when;
    };

    void OnAttached(Component& c);
    void Wake(Component& c);
    void QueueStart(Component& c);
    void RemoveHooks(Component& c);
    void DestroyComponentNow(Component& c);
    void CompactHooks();
    void RunHookList(std::vector<Component*>& list, uint8_t bit);
    void CollectSubtree(SceneObject& obj, std::vector<SceneObject*>& out);

    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    size_t liveObjects_ = 0;
    std::vector<Component*> hookLists_[3];
    bool hooksDirty_ = false;
    std::vector<Ref<Component>> pendingWake_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Delayed> delayed_;
    std::string layerNames_[32];
    int batchDepth_ = 0;
    int currentScene_ = -1;
};

template <class T>
T* World::FindFirst(bool includeInactive) const {
    for (auto& o : objects_) {
        if (!o || o->destroyQueued_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        if (T* p = o->Get<T>()) return p;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (!o || o->destroyQueued_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        for (auto& c : o->components_)
            if (!c->destroyed_)
                if (T* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    }
    return out;
}

}  // namespace sv
