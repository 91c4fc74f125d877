#pragma once
// A machine with one active state: a parameterless operation run on every update.
#include <array>
#include <cstring>
#include <functional>

// A state: an operation of an object (or a free function) that compares equal to another
// state of the same object and operation, so a machine can be asked which state it is in.
class FsmState {
  public:
    FsmState() = default;
    FsmState(void (*fn)()) : call_(fn), function_(fn) {}
    template <class T>
    FsmState(T* target, void (T::*method)())
        : call_([target, method] { (target->*method)(); }), target_(target) {
        static_assert(sizeof(method) <= sizeof(method_), "member pointer too large");
        std::memcpy(method_.data(), &method, sizeof(method));
    }

    explicit operator bool() const { return static_cast<bool>(call_); }
    void operator()() const {
        if (call_) call_();
    }
    bool operator==(const FsmState& o) const {
        return static_cast<bool>(call_) == static_cast<bool>(o.call_) && target_ == o.target_ &&
               function_ == o.function_ && method_ == o.method_;
    }

  private:
    std::function<void()> call_;
    // What the state is, for comparison: the object and operation, or the free function.
    const void* target_ = nullptr;
    void (*function_)() = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
};

class FiniteStateMachine {
  public:
    void SetState(FsmState newActiveState) { activeState = std::move(newActiveState); }
    void UpdateState() const {
        if (activeState) activeState();
    }
    const FsmState& GetActiveState() const { return activeState; }
    bool StateEquals(const FsmState& state) const { return activeState == state; }

    FsmState activeState;
};
