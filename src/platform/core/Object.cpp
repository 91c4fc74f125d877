/*
 * Runs the enable, disable and wake transitions of components and spreads an object's visibility
 * down its tree. SetActive and PropagateActive keep the cached activeInHierarchy_ flag current,
 * and the component methods consult it before calling hooks or starting routines. Routines and
 * timed calls are reached through the owning object's world and engine, so those methods need an
 * attached component. Hooks may change the same state while it is being spread, which is why flags
 * are read again after them.
 */
#include "platform/core/Object.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"

namespace sv {

// ---- Component ------------------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }

bool Component::isActiveAndEnabled() const {
    // The null test makes a component that is not yet attached count as inactive.
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before waking, or while the object is hidden, only the flag changes; PropagateActive reads
    // it when the object is shown.
    if (!created_ || destroyed_ || !object_->activeInHierarchy()) return;
    if (enabled) {
        OnEnabled();
        // OnEnabled may have disabled the component or hidden its object, so the state is checked
        // again before a start is queued.
        if (isActiveAndEnabled()) object_->world().QueueStart(*this);
    } else {
        OnDisabled();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroyed_ || !object_->activeInHierarchy()) return {};  // a hidden object runs no routines
    auto& r = object_->world().engine().routines;
    // Handles of finished routines are swept out only once more than 16 have gathered, which
    // spares short lists the scan.
    if (routines_.size() > 16) {
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                       [&](RoutineHandle h) { return !r.IsRunning(h); }),
                        routines_.end());
    }
    RoutineHandle h = r.Start(std::move(routine), this);
    // A routine already over when Start returns needs no entry.
    if (r.IsRunning(h)) routines_.push_back(h);
    return h;
}

void Component::StopRoutine(RoutineHandle handle) { object_->world().engine().routines.Stop(handle); }

void Component::StopAllRoutines() {
    auto& r = object_->world().engine().routines;
    // The list is moved out first, so a routine started or stopped from within Stop cannot disturb
    // this loop.
    auto list = std::move(routines_);
    routines_.clear();
    for (RoutineHandle h : list) r.Stop(h);
}

void Component::Schedule(std::string_view name, float delay) {
    object_->world().engine().timedCalls.Schedule(*this, name, delay);
}

void Component::ScheduleRepeating(std::string_view name, float delay, float interval) {
    // The floor keeps the interval positive: 0 or a negative value becomes 0.0001.
    object_->world().engine().timedCalls.Schedule(*this, name, delay, std::max(interval, 0.0001f));
}

void Component::CancelScheduled(std::string_view name) {
    object_->world().engine().timedCalls.Cancel(*this, name);
}

void Component::CancelAllScheduled() { object_->world().engine().timedCalls.CancelAll(*this); }

bool Component::IsScheduled(std::string_view name) const {
    return object_->world().engine().timedCalls.IsScheduled(*this, name);
}

bool Component::IsScheduled() const { return object_->world().engine().timedCalls.IsScheduled(*this); }

void Component::Expose(std::string name, std::function<void(const NamedArg&)> fn) {
    // Exposing a name again replaces its operation, so a name has at most one entry.
    for (auto& [n, f] : named_) {
        if (n == name) {
            f = std::move(fn);
            return;
        }
    }
    named_.emplace_back(std::move(name), std::move(fn));
}

bool Component::HasNamed(std::string_view name) const {
    for (auto& [n, f] : named_)
        if (n == name) return true;
    return false;
}

bool Component::CallNamed(std::string_view name, const NamedArg& arg) {
    if (destroyed_) return false;
    for (auto& [n, f] : named_) {
        if (n == name) {
            auto fn = f;  // the operation may replace its own entry
            fn(arg);
            return true;
        }
    }
    return false;
}

// ---- SceneObject ----------------------------------------------------------------------

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

// The back pointer and hooks are set before the world hears of the component. ref is taken early
// because c is empty after the move.
void SceneObject::Attach(std::unique_ptr<Component> c, uint8_t hooks) {
    c->object_ = this;
    c->hooks_ = hooks;
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->OnAttached(ref);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform_.parent();
    // An object without a parent is treated as if its parent were active.
    PropagateActive(p ? p->object().activeInHierarchy() : true);
}

void SceneObject::PropagateActive(bool parentActive) {
    // An object queued for destruction stays inactive even if it and its parent are switched on.
    const bool now = parentActive && activeSelf_ && !destroyQueued_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Index loop: a hook may add components to this object.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_) continue;
            if (now) {
                // The nested call that hid it has already walked the components, so going on would
                // enable some of them on a hidden object.
                if (!activeInHierarchy_) break;  // a hook hid the object again
                if (!c->created_) {
                    if (world_->inBatch()) continue;  // wakes when the batch ends
                    world_->Wake(*c);
                } else if (c->enabled_) {
                    c->OnEnabled();
                    if (c->isActiveAndEnabled()) world_->QueueStart(*c);
                }
            } else {
                if (activeInHierarchy_) break;
                if (c->created_ && c->enabled_) c->OnDisabled();
                // Hiding stops routines even of disabled components, whereas SetEnabled(false)
                // does not stop them itself.
                c->StopAllRoutines();
            }
        }
    }
    auto children = transform_.children();  // hooks may reparent
    for (Transform* child : children) {
        // A child moved elsewhere by a hook is skipped. The current flag is passed, not now,
        // because a hook may have changed it since.
        if (child->parent() == &transform_) child->object().PropagateActive(activeInHierarchy_);
    }
}

bool SceneObject::CallNamed(std::string_view name, const NamedArg& arg) {
    bool any = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        // The search goes on after a hit, so several components can answer one name. The index
        // loop tolerates components added by a call.
        if (components_[i]->CallNamed(name, arg)) any = true;
    }
    return any;
}

}  // namespace sv
