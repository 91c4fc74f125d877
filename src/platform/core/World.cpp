/*
 * Owns the scene objects and drives their components through creation, start, frame hooks and
 * destruction. A component enters through OnAttached, is woken at once or when the outermost batch
 * ends, waits in a queue for RunStarts, and only then receives frame hooks. Destroy merely queues;
 * FlushDestroys does the work, components before objects, and then closes the gaps left in the
 * hook lists. Callbacks can add or destroy things midway, so the start and destroy queues are
 * walked by index and hold Refs that are checked before use.
 */
#include "platform/core/World.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"

namespace sv {

World::World(Engine& engine) : engine_(engine) {
    static const char* builtIn[] = {"Default", "TransparentFX", "Ignore CastRay", "", "Water", "UI"};
    for (int i = 0; i < 6; ++i) layerNames_[i] = builtIn[i];
}

World::~World() { DestroyAll(); }

SceneObject& World::Create(std::string name, Transform* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *obj;
    // The slot is the object's index in objects_; DestroyNow frees through it, so it must be
    // updated whenever the list is compacted.
    ref.slot_ = static_cast<uint32_t>(objects_.size());
    ref.sceneIndex_ = currentScene_;
    objects_.push_back(std::move(obj));
    ++liveObjects_;
    if (parent) {
        parent->AttachChild(&ref.transform_);
        ref.activeInHierarchy_ = parent->object().activeInHierarchy();
    }
    return ref;
}

SceneObject& World::Spawn(const Prefab& prefab, Transform* parent) {
    return Spawn(prefab, prefab.position, prefab.rotation, parent);
}

// Position and rotation are world values even under a parent, while the scale is local. The batch
// holds back OnCreate until the pose is set and build has run; inside an outer batch it waits for
// that one to end.
SceneObject& World::Spawn(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                          Transform* parent) {
    BeginBatch();
    SceneObject& root = Create(prefab.name + "(Clone)", parent);
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    root.transform().SetLocalScale(prefab.scale);
    if (prefab.build) prefab.build(root);
    EndBatch();
    return root;
}

void World::OnAttached(Component& c) {
    if (c.hooks_) {
        // Bit i of hooks_ selects list i, so a value of 5 enters lists 0 (frame) and 2 (physics
        // step). The slot is kept so RemoveHooks can clear the entry without a search.
        for (int i = 0; i < 3; ++i) {
            if (c.hooks_ & (1u << i)) {
                c.hookSlot_[i] = static_cast<uint32_t>(hookLists_[i].size());
                hookLists_[i].push_back(&c);
            }
        }
    }
    if (batchDepth_ > 0) {
        pendingWake_.emplace_back(&c);
        return;
    }
    if (c.object().activeInHierarchy()) Wake(c);
}

void World::Wake(Component& c) {
    if (c.created_ || c.destroyed_) return;
    c.created_ = true;
    c.OnCreate();
    // OnCreate may have destroyed, disabled or deactivated the component, so its state is read
    // again before OnEnabled, and once more before the start is queued.
    if (c.destroyed_ || !c.enabled_ || !c.object().activeInHierarchy()) return;
    c.OnEnabled();
    if (c.isActiveAndEnabled()) QueueStart(c);
}

void World::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // The list is moved out first because a woken component may open a batch of its own, which
    // would grow pendingWake_ during the loop. Depth is already 0 here, so components added
    // outside a new batch wake at once.
    auto pending = std::move(pendingWake_);
    pendingWake_.clear();
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (c && c->object().activeInHierarchy()) Wake(*c);
    }
}

void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
}

void World::RunStarts() {
    // Index loop: a start may enable or create components that start in this same pass,
    // after the component that made them has finished setting them up.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c) continue;
        // Cleared before the checks, so a component skipped as disabled can be queued again later.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->OnStart();
    }
    pendingStart_.clear();
}

void World::RunHookList(std::vector<Component*>& list, uint8_t bit) {
    const size_t n = list.size();  // components added meanwhile wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Null entries are removed components awaiting CompactHooks. The started_ test keeps
        // OnStart ahead of the first frame hook.
        if (!c || !c->started_ || !c->enabled_ || c->destroyed_ || !c->object_->activeInHierarchy_) continue;
        switch (bit) {
            case kHookFrame: c->OnFrame(); break;
            case kHookLateFrame: c->OnLateFrame(); break;
            case kHookPhysicsStep: c->OnPhysicsStep(); break;
        }
    }
}

void World::RunPhysicsStep() { RunHookList(hookLists_[2], kHookPhysicsStep); }
void World::RunFrame() { RunHookList(hookLists_[0], kHookFrame); }
void World::RunLateFrame() { RunHookList(hookLists_[1], kHookLateFrame); }

void World::RemoveHooks(Component& c) {
    for (int i = 0; i < 3; ++i) {
        if (c.hookSlot_[i] != UINT32_MAX) {
            // Nulling rather than erasing keeps the other slots right, along with the indices of a
            // RunHookList pass in progress.
            hookLists_[i][c.hookSlot_[i]] = nullptr;
            c.hookSlot_[i] = UINT32_MAX;
            hooksDirty_ = true;
        }
    }
}

void World::CompactHooks() {
    if (!hooksDirty_) return;
    for (int i = 0; i < 3; ++i) {
        auto& list = hookLists_[i];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->hookSlot_[i] = static_cast<uint32_t>(w);
            list[w++] = list[r];
        }
        list.resize(w);
    }
    hooksDirty_ = false;
}

void World::Destroy(SceneObject& obj, float delay) {
    if (obj.destroyQueued_) return;
    // destroyQueued_ stays false during the delay, so lookups still find the object and an
    // immediate Destroy can still overtake this one.
    if (delay > 0) {
        delayed_.push_back({Ref<SceneObject>(&obj), {}, engine_.clock.Time() + delay});
        return;
    }
    obj.destroyQueued_ = true;
    destroyQueue_.emplace_back(&obj);
}

void World::Destroy(Component& c, float delay) {
    if (c.destroyQueued_ || c.destroyed_) return;
    if (delay > 0) {
        delayed_.push_back({{}, Ref<Component>(&c), engine_.clock.Time() + delay});
        return;
    }
    c.destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(&c);
}

void World::RunDelayedDestroys() {
    if (delayed_.empty()) return;
    const double now = engine_.clock.Time();
    std::vector<Delayed> due;
    // Entries still waiting stay in front and due ones move to the tail, both in their old order.
    // A 2 second delay set at time 10 is stored as 12 and is due once now reaches 12.
    auto it = std::stable_partition(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.when > now; });
    due.assign(it, delayed_.end());
    delayed_.erase(it, delayed_.end());
    for (auto& d : due) {
        if (SceneObject* o = d.obj.get()) Destroy(*o);
        if (Component* c = d.comp.get()) Destroy(*c);
    }
}

void World::KeepAcrossScenes(SceneObject& obj) {
    // The mark goes on the root because DestroyAllExceptKept tests only roots; the whole tree that
    // obj belongs to is kept with it.
    obj.transform().root().object().keep_ = true;
}

void World::CollectSubtree(SceneObject& obj, std::vector<SceneObject*>& out) {
    out.push_back(&obj);
    for (Transform* child : obj.transform_.children()) CollectSubtree(child->object(), out);
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    if (c.created_ && c.enabled_ && c.object_->activeInHierarchy_) c.OnDisabled();
    c.StopAllRoutines();
    if (c.created_) c.OnDestroyed();
    // Called again because OnDestroyed may have started routines of its own.
    c.StopAllRoutines();
    c.destroyed_ = true;
    RemoveHooks(c);
}

void World::DestroyNow(SceneObject& obj) {
    if (!obj.destroyQueued_) obj.destroyQueued_ = true;
    std::vector<SceneObject*> tree;
    CollectSubtree(obj, tree);
    Ref<SceneObject> root(&obj);
    for (SceneObject* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(*o->components_[i]);
        o->activeInHierarchy_ = false;
        o->destroyQueued_ = true;
    }
    // A hook may have destroyed this object already; the Ref then reads null and nothing is left
    // to free.
    if (!root) return;
    if (Transform* p = obj.transform_.parent()) p->DetachChild(&obj.transform_);
    // Free children first; the hooks above may have added children, so collect again.
    tree.clear();
    CollectSubtree(obj, tree);
    // CollectSubtree lists parents before their children, so walking backward frees the children
    // first.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SceneObject* o = *it;
        for (auto& c : o->components_) DestroyComponentNow(*c);  // added late by a hook
        const uint32_t slot = o->slot_;
        o->transform_.children_.clear();
        objects_[slot].reset();
        --liveObjects_;
    }
}

void World::FlushDestroys() {
    // Indexing lets callbacks queue further components, which are handled in this same pass.
    for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        Component* c = componentDestroyQueue_[i].get();
        if (!c) continue;
        DestroyComponentNow(*c);
        auto& list = c->object_->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    }
    componentDestroyQueue_.clear();
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (SceneObject* o = destroyQueue_[i].get()) DestroyNow(*o);
    }
    destroyQueue_.clear();
    CompactHooks();
    // Compact the object list once it is mostly holes.
    if (objects_.size() > 64 && liveObjects_ < objects_.size() / 2) {
        size_t w = 0;
        for (size_t r = 0; r < objects_.size(); ++r) {
            if (!objects_[r]) continue;
            objects_[r]->slot_ = static_cast<uint32_t>(w);
            objects_[w++] = std::move(objects_[r]);
        }
        objects_.resize(w);
    }
}

void World::DestroyAllExceptKept() {
    for (SceneObject* o : Roots())
        if (!o->keep_) DestroyNow(*o);
    FlushDestroys();
}

void World::DestroyAll() {
    for (SceneObject* o : Roots()) DestroyNow(*o);
    // Objects created by destroy hooks go too.
    while (liveObjects_ > 0) {
        auto roots = Roots();
        // Live objects with no root cannot be reached from here, so the loop stops instead of
        // spinning forever.
        if (roots.empty()) break;
        for (SceneObject* o : roots) DestroyNow(*o);
    }
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    pendingStart_.clear();
    pendingWake_.clear();
    delayed_.clear();
    CompactHooks();
    objects_.clear();
}

void World::BroadcastAppPause(bool paused) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        if (!o || !o->activeInHierarchy_) continue;
        for (size_t j = 0; j < o->components_.size(); ++j) {
            Component* c = o->components_[j].get();
            if (c->isActiveAndEnabled() && c->created_) c->OnAppPause(paused);
        }
    }
}

SceneObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o && !o->destroyQueued_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o && !o->destroyQueued_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o && !o->destroyQueued_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform_.parent()) out.push_back(o.get());
    return out;
}

void World::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) layerNames_[layer] = std::move(name);
}

const std::string& World::LayerName(int layer) const {
    // Gives out-of-range layers a reference that stays valid after the call returns.
    static const std::string none;
    return (layer >= 0 && layer < 32) ? layerNames_[layer] : none;
}

// The lowest matching layer wins; unnamed layers never match, and -1 means no match.
int World::NameToLayer(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
        if (!layerNames_[i].empty() && layerNames_[i] == name) return i;
    return -1;
}

}  // namespace sv
