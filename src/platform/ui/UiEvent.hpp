#pragma once
// Events of interface controls (a button's click, a slider's value change).
//
// An event holds two kinds of listeners. Scene-bound listeners are part of the layout: the
// scene builder wires them (usually a named operation on a component, "GameManager.ButtonClick"
// with "Pause") and they stay for the life of the control. Code-added listeners come and go at
// run time; RemoveAllListeners() drops only those, so a control can be re-pointed at a new
// callback without losing what the layout bound to it. Scene-bound listeners run first.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.hpp"

namespace sv {

using ListenerId = uint64_t;  // the same id type as signals use

namespace detail {
// The event's own value as the argument of a named operation, where it has a matching kind.
inline NamedArg ToNamedArg() {
    return {};
}
template <class T>
NamedArg ToNamedArg(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>)
        return NamedArg(v ? 1 : 0);
    else if constexpr (std::is_integral_v<D>)
        return NamedArg(static_cast<int>(v));
    else if constexpr (std::is_floating_point_v<D>)
        return NamedArg(static_cast<float>(v));
    else if constexpr (std::is_convertible_v<D, std::string>)
        return NamedArg(std::string(v));
    else
        return {};
}
template <class A, class B, class... R>
NamedArg ToNamedArg(const A&, const B&, const R&...) {
    return {};
}
// Reports a scene-bound call whose operation does not exist (a layout mistake).
void ReportMissingOperation(const Component& target, const std::string& operation);
}  // namespace detail

template <class... Args>
class UiEvent {
  public:
    using Fn = std::function<void(Args...)>;

    UiEvent() = default;
    // Copies carry the scene-bound wiring only: code-added listeners belong to one control.
    UiEvent(const UiEvent& o) : persistent_(o.persistent_) {}
    UiEvent& operator=(const UiEvent& o) {
        if (this != &o) {
            persistent_ = o.persistent_;
            runtime_.clear();
        }
        return *this;
    }

    // Code-added listeners.
    ListenerId AddListener(Fn fn) {
        const ListenerId id = ++nextId_;
        runtime_.push_back({id, std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto it = runtime_.begin(); it != runtime_.end(); ++it) {
            if (it->id == id) {
                runtime_.erase(it);
                return;
            }
        }
    }
    // Drops every code-added listener; scene-bound ones stay.
    void RemoveAllListeners() { runtime_.clear(); }

    // Scene-bound: a named operation of a component. With an empty argument the operation
    // gets the event's own value (a slider's float) where there is one. A destroyed target is
    // skipped.
    void AddPersistentCall(Component& target, std::string operation, NamedArg argument = {}) {
        Persistent p;
        p.target = Ref<Component>(&target);
        p.operation = std::move(operation);
        p.argument = std::move(argument);
        p.byName = true;
        persistent_.push_back(std::move(p));
    }
    // Scene-bound callback for builders that wire controls in code. A guard, when given, must
    // be alive for the call to run (bind callbacks that touch a component to that component).
    void AddPersistentListener(Fn fn, Referable* guard = nullptr) {
        Persistent p;
        p.fn = std::make_shared<Fn>(std::move(fn));
        p.guarded = guard != nullptr;
        if (guard) {
            p.guardIndex = guard->handleIndex();
            p.guardGeneration = guard->handleGeneration();
        }
        persistent_.push_back(std::move(p));
    }
    void ClearPersistentListeners() { persistent_.clear(); }

    int listenerCount() const { return static_cast<int>(runtime_.size()); }
    int persistentCount() const { return static_cast<int>(persistent_.size()); }

    // Calls every listener, scene-bound first. Listeners added or removed by a listener take
    // effect from the next call.
    void Invoke(Args... args) const {
        if (persistent_.empty() && runtime_.empty()) return;
        const auto persistent = persistent_;
        std::vector<std::shared_ptr<Fn>> runtime;
        runtime.reserve(runtime_.size());
        for (auto& r : runtime_) runtime.push_back(r.fn);
        for (const Persistent& p : persistent) {
            if (p.byName) {
                Component* target = p.target.get();
                if (!target) continue;
                NamedArg arg = p.argument;
                if (std::holds_alternative<std::monostate>(arg)) arg = detail::ToNamedArg(args...);
                if (!target->CallNamed(p.operation, arg))
                    detail::ReportMissingOperation(*target, p.operation);
            } else {
                if (p.guarded && !HandleTable::Alive(p.guardIndex, p.guardGeneration)) continue;
                (*p.fn)(args...);
            }
        }
        for (auto& fn : runtime) (*fn)(args...);
    }

  private:
    struct Persistent {
        bool byName = false;
        Ref<Component> target;
        std::string operation;
        NamedArg argument;
        std::shared_ptr<Fn> fn;
        bool guarded = false;
        uint32_t guardIndex = 0, guardGeneration = 0;
    };
    struct Runtime {
        ListenerId id;
        std::shared_ptr<Fn> fn;
    };
    std::vector<Persistent> persistent_;
    std::vector<Runtime> runtime_;
    ListenerId nextId_ = 0;
};

}  // namespace sv
