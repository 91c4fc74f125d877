/*
 * Hands out scene objects by template name, reusing hidden ones before building more. Spawn takes
 * from the pool's waiting list and falls back to Build; Return hides the instance, parks it under
 * the holder and puts it back on that list. The PooledObject on the root ties this together: pool_
 * names the list to go back to and inPool_ says whether the instance is parked. The lists hold
 * Refs, so dead entries stay in them until they are skipped or pruned.
 */
#include "platform/kits/ObjectPool.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace sv {

ObjectPool& ObjectPool::Current() {
    return Engine::Current().System<ObjectPool>();
}

void ObjectPool::Prune(Pool& pool) {
    // An object queued for destruction can still be reached through its Ref, so both conditions
    // have to be tested.
    auto dead = [](const Ref<SceneObject>& r) { return !r.get() || r.get()->destroyQueued(); };
    std::erase_if(pool.waiting, dead);
    std::erase_if(pool.all, dead);
}

// The first template stored under a name is the one Build uses; a later one with the same name
// replaces it only if the stored one has no build function, as in the blank entry Return may
// create.
ObjectPool::Pool& ObjectPool::PoolFor(const Prefab& prefab) {
    auto it = pools_.find(prefab.name);
    if (it == pools_.end())
        it = pools_.emplace(prefab.name, Pool{prefab, {}, {}}).first;
    else if (!it->second.prefab.build)
        it->second.prefab = prefab;
    return it->second;
}

SceneObject& ObjectPool::Holder() {
    SceneObject* h = holder_.get();
    // The holder can be destroyed like other scene objects, so it is made again on demand.
    if (!h || h->destroyQueued()) {
        h = &Engine::Current().world.Create("ObjectPool");
        holder_ = h;
    }
    return *h;
}

SceneObject& ObjectPool::Build(Pool& pool, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    Prune(pool);  // building is the rare path: a good moment to forget dead instances
    World& world = Engine::Current().world;
    // The batch delays waking until the marker is attached and named, so the instance's components
    // start with it in place.
    world.BeginBatch();
    SceneObject& obj = world.Spawn(pool.prefab, position, rotation, parent);
    obj.AddComponent<PooledObject>().pool_ = pool.prefab.name;
    world.EndBatch();
    pool.all.emplace_back(&obj);
    return obj;
}

SceneObject& ObjectPool::Spawn(const Prefab& prefab, Transform* parent) {
    return Spawn(prefab, prefab.position, prefab.rotation, parent);
}

SceneObject& ObjectPool::Spawn(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    Pool& pool = PoolFor(prefab);
    // Takes from the back, so the latest return is reused first. Entries that fail a check below
    // are dropped from the list for good, and the search goes on.
    while (!pool.waiting.empty()) {
        SceneObject* obj = pool.waiting.back().get();
        pool.waiting.pop_back();
        if (!obj || obj->destroyQueued()) continue;
        auto* marker = obj->Get<PooledObject>();
        if (!marker || !marker->inPool_) continue;
        marker->inPool_ = false;
        if (obj->activeSelf()) continue;  // shown again by someone else: it is in use, not ours to give
        Transform& t = obj->transform();
        // Parent, place and scale are set while the object is still hidden, so its OnEnabled hooks
        // see the new position and not the parked one. The scale is reset because the last user
        // may have changed it.
        t.SetParent(parent, false);
        t.SetPositionAndRotation(position, rotation);
        t.SetLocalScale(prefab.scale);
        obj->SetActive(true);
        return *obj;
    }
    return Build(pool, position, rotation, parent);
}

bool ObjectPool::Return(SceneObject& obj) {
    // Looks up the hierarchy, so passing a child, such as a collider's object, returns the whole
    // instance.
    auto* marker = obj.GetInParent<PooledObject>();
    if (!marker) {
        // Warns once per object name, so a repeated call does not flood the log.
        if (std::find(warned_.begin(), warned_.end(), obj.name()) == warned_.end()) {
            warned_.push_back(obj.name());
            Log::Warning("object pool: \"" + obj.name() + "\" did not come from a pool and is left as it is");
        }
        return false;
    }
    SceneObject& root = marker->object();
    if (marker->inPool_ || root.destroyQueued()) return false;
    marker->inPool_ = true;  // first, so a disable hook that returns it again is a no-op
    root.SetActive(false);
    // Hiding runs the disable hooks, and one of them may have destroyed the object; it must not be
    // parked then.
    if (root.destroyQueued()) return false;
    root.transform().SetParent(&Holder().transform(), false);
    auto it = pools_.find(marker->pool_);
    if (it == pools_.end()) it = pools_.emplace(marker->pool_, Pool{}).first;
    it->second.waiting.emplace_back(&root);
    return true;
}

void ObjectPool::Prewarm(const Prefab& prefab, int count) {
    Pool& pool = PoolFor(prefab);
    World& world = Engine::Current().world;
    SceneObject& holder = Holder();
    for (int i = 0; i < count; ++i) {
        // Hidden before the batch ends, so nothing wakes until the first spawn.
        world.BeginBatch();
        SceneObject& obj = world.Spawn(prefab, &holder.transform());
        auto& marker = obj.AddComponent<PooledObject>();
        marker.pool_ = prefab.name;
        marker.inPool_ = true;
        obj.SetActive(false);
        world.EndBatch();
        // Entered in both lists: waiting serves Spawn, while all lets InUseCount and ForEachInUse
        // find the instance once it is handed out.
        pool.all.emplace_back(&obj);
        pool.waiting.emplace_back(&obj);
    }
}

void ObjectPool::Clear() {
    World& world = Engine::Current().world;
    for (auto& [name, pool] : pools_) {
        for (auto& r : pool.waiting)
            if (SceneObject* o = r.get()) world.Destroy(*o);
        // The all lists keep their entries until the next Prune; the counting methods skip those
        // that are dead.
        pool.waiting.clear();
    }
}

int ObjectPool::AvailableCount(std::string_view prefab) const {
    auto it = pools_.find(prefab);
    if (it == pools_.end()) return 0;
    int n = 0;
    // Applies the same tests for dead and shown objects as Spawn, so an instance someone else has
    // shown is not counted as available.
    for (auto& r : it->second.waiting)
        if (SceneObject* o = r.get(); o && !o->destroyQueued() && !o->activeSelf()) ++n;
    return n;
}

// After prewarming 5 and spawning 2, all holds 5 entries, of which 2 have inPool_ cleared: 2 in
// use and 3 available.
int ObjectPool::InUseCount(std::string_view prefab) const {
    auto it = pools_.find(prefab);
    if (it == pools_.end()) return 0;
    int n = 0;
    for (auto& r : it->second.all) {
        SceneObject* o = r.get();
        if (!o || o->destroyQueued()) continue;
        if (auto* m = o->Get<PooledObject>(); m && !m->inPool()) ++n;
    }
    return n;
}

void ObjectPool::OnSceneLoaded(int) {
    // Only the instance lists are cleaned; names and templates stay, so the pools keep working in
    // the next scene.
    for (auto& [name, pool] : pools_) Prune(pool);
}

}  // namespace sv
