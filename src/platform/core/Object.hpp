/*
 * Declares scene objects that own their components, and the templates that search the object tree
 * by type. AddComponent builds a component, works out at compile time which per-frame hooks its
 * class overrides, and passes both to Attach. Lookups on a component forward to its owning object,
 * which scans its own list in order and walks its transform's children or parents. Named
 * operations are stored as callables taking a NamedArg, so a method can be reached by a string
 * without the caller knowing its class.
 */
#pragma once
// Scene objects and the components attached to them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Ref.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/Transform.hpp"

namespace sv {

class SceneObject;
class World;
class Collider;  // physics layer
struct Contact;  // physics layer

// Argument of a named operation (animation events and data can pass one).
using NamedArg = std::variant<std::monostate, int, float, std::string>;

// Flags are combined with OR in one byte: a class that overrides OnFrame and OnPhysicsStep but not
// OnLateFrame gives 1 + 4 = 5 in HooksOf.
enum HookBits : uint8_t { kHookFrame = 1, kHookLateFrame = 2, kHookPhysicsStep = 4 };

// Base of what is attached to a scene object. AddComponent runs the constructor before Attach, so
// object_ is still null inside a derived constructor; object() and the lookups dereference it
// unchecked and must wait until the component is attached.
class Component : public Referable {
public:
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool created() const { return created_; }

    // Lifecycle hooks. Frame, late-frame and physics-step hooks cost nothing unless a
    // class overrides them.
    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnTriggerBegin(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerEnd(Collider& other) {}
    virtual void OnContactBegin(const Contact& contact) {}
    virtual void OnContactStay(const Contact& contact) {}
    virtual void OnContactEnd(const Contact& contact) {}
    virtual void OnAppPause(bool paused) {}

    // Lookups on the owning object.
    template <class T> T* Get() const;
    template <class T> T* GetInChildren(bool includeInactive = false) const;
    template <class T> T* GetInParent() const;
    template <class T> std::vector<T*> GetAll() const;
    template <class T> std::vector<T*> GetAllInChildren(bool includeInactive = false) const;

    // Routines owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Timed calls of this component's named operations, on scaled time.
    void Schedule(std::string_view name, float delay);
    void ScheduleRepeating(std::string_view name, float delay, float interval);
    void CancelScheduled(std::string_view name);
    void CancelAllScheduled();
    bool IsScheduled(std::string_view name) const;
    bool IsScheduled() const;

    // Named operations: what timed calls, animation events and data call by name.
    template <class T> void Expose(std::string name, void (T::*fn)());
    template <class T> void Expose(std::string name, void (T::*fn)(int));
    template <class T> void Expose(std::string name, void (T::*fn)(float));
    template <class T> void Expose(std::string name, void (T::*fn)(const std::string&));
    void Expose(std::string name, std::function<void(const NamedArg&)> fn);
    bool HasNamed(std::string_view name) const;
    bool CallNamed(std::string_view name, const NamedArg& arg = {});

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;
    // The callables built by the Expose templates capture this, so an entry is only valid for the
    // component that registered it and must not be copied to another.
    std::vector<std::pair<std::string, std::function<void(const NamedArg&)>>> named_;
    std::vector<RoutineHandle> routines_;
    uint32_t hookSlot_[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
    uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    // Get and GetAll skip a component once this is set, even while it is still in components_.
    // They do not look at destroyQueued_, so a component that is merely queued can still be found.
    bool destroyed_ = false;
};

// Owns its components through unique_ptr and holds its transform by value. Members are destroyed
// in reverse order of declaration, so components_ goes before transform_; keep that order, so that
// the transform outlives the components.
class SceneObject : public Referable {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // Exact, case-sensitive comparison. While tag_ holds its default, HasTag("Untagged") is true.
    bool HasTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Returns a stored flag and does not walk up the parents, so a change of activity has to be
    // pushed down the tree for this to stay right.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    bool destroyQueued() const { return destroyQueued_; }
    bool keptAcrossScenes() const { return keep_; }
    int sceneIndex() const { return sceneIndex_; }

    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* Get() const;
    template <class T> T* GetInChildren(bool includeInactive = false) const;
    template <class T> T* GetInParent() const;
    template <class T> std::vector<T*> GetAll() const;
    template <class T> std::vector<T*> GetAllInChildren(bool includeInactive = false) const;
    // Unlike Get and GetAll, this hands out the raw list without filtering by destroyed_.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component that exposes it; false if none does.
    bool CallNamed(std::string_view name, const NamedArg& arg = {});

private:
    friend class World;
    friend class Component;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c, uint8_t hooks);
    void PropagateActive(bool parentActive);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool keep_ = false;
    int sceneIndex_ = -1;
    uint32_t slot_ = 0;  // index in the world's object list
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ------------------------------------------------------------------------

namespace detail {
// The type of &T::OnFrame names the class that declares the function, so it equals the type of
// &Component::OnFrame only when nobody between Component and T redeclares it. An override in an
// intermediate base counts too. A hook must be accessible here and not overloaded in T, or the
// expression does not compile.
template <class T>
constexpr uint8_t HooksOf() {
    uint8_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), decltype(&Component::OnFrame)>) h |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), decltype(&Component::OnLateFrame)>) h |= kHookLateFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), decltype(&Component::OnPhysicsStep)>)
        h |= kHookPhysicsStep;
    return h;
}
}  // namespace detail

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from sv::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, because c is null afterwards. The component lives on the heap, so
    // handing over the unique_ptr does not change its address.
    T& ref = *c;
    Attach(std::move(c), detail::HooksOf<T>());
    return ref;
}

// The first match in list order wins. Since it uses dynamic_cast, T may be a base class or an
// interface the component also implements. The pointer is borrowed; the object keeps ownership.
template <class T>
T* SceneObject::Get() const {
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
}

// Depth-first, testing this object before its children, so a match deep under the first child is
// returned before one directly on the second. Without includeInactive, an inactive object ends the
// search for its whole subtree, the starting object included.
template <class T>
T* SceneObject::GetInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* p = Get<T>()) return p;
    for (Transform* child : transform_.children())
        if (T* p = child->object().GetInChildren<T>(includeInactive)) return p;
    return nullptr;
}

// Gives the same order and the same pruning as GetInChildren. Each level copies what its children
// found into its own vector, so an entry is copied again for every level above it.
template <class T>
std::vector<T*> SceneObject::GetAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    auto mine = GetAll<T>();
    out.insert(out.end(), mine.begin(), mine.end());
    for (Transform* child : transform_.children()) {
        auto sub = child->object().GetAllInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

// Starts at this object, so its own component is returned before one on an ancestor. There is no
// activity check here, so matches on inactive objects are returned too.
template <class T>
T* SceneObject::GetInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* p = t->object().Get<T>()) return p;
    return nullptr;
}

// These start at the owning object, so a component that asks for its own type can get itself back.
template <class T> T* Component::Get() const { return object_->Get<T>(); }
template <class T> T* Component::GetInChildren(bool inc) const { return object_->GetInChildren<T>(inc); }
template <class T> T* Component::GetInParent() const { return object_->GetInParent<T>(); }
template <class T> std::vector<T*> Component::GetAll() const { return object_->GetAll<T>(); }
template <class T> std::vector<T*> Component::GetAllInChildren(bool inc) const {
    return object_->GetAllInChildren<T>(inc);
}

// Wraps the method in a callable that ignores the argument and passes it to the std::function
// overload. The static_cast is unchecked: T must be the component's real class or one of its
// bases.
template <class T>
void Component::Expose(std::string name, void (T::*fn)()) {
    Expose(std::move(name), [this, fn](const NamedArg&) { (static_cast<T*>(this)->*fn)(); });
}
// An int arrives unchanged and a float is cut toward zero, so 2.9 becomes 2 and -2.9 becomes -2.
// Text or no argument gives 0.
template <class T>
void Component::Expose(std::string name, void (T::*fn)(int)) {
    Expose(std::move(name), [this, fn](const NamedArg& a) {
        int v = 0;
        if (auto* i = std::get_if<int>(&a)) v = *i;
        else if (auto* f = std::get_if<float>(&a)) v = static_cast<int>(*f);
        (static_cast<T*>(this)->*fn)(v);
    });
}
// An int argument is converted, so 3 arrives as 3.0; text or no argument gives 0.
template <class T>
void Component::Expose(std::string name, void (T::*fn)(float)) {
    Expose(std::move(name), [this, fn](const NamedArg& a) {
        float v = 0;
        if (auto* f = std::get_if<float>(&a)) v = *f;
        else if (auto* i = std::get_if<int>(&a)) v = static_cast<float>(*i);
        (static_cast<T*>(this)->*fn)(v);
    });
}
template <class T>
void Component::Expose(std::string name, void (T::*fn)(const std::string&)) {
    Expose(std::move(name), [this, fn](const NamedArg& a) {
        // The method takes a reference, so something must exist to bind to when the argument is
        // not text. Numbers are not formatted: an int 5 arrives as empty text.
        static const std::string empty;
        auto* s = std::get_if<std::string>(&a);
        (static_cast<T*>(this)->*fn)(s ? *s : empty);
    });
}

}  // namespace sv
