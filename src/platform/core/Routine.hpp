#pragma once
// Routines: C++20 coroutines that wait on game time, real time, frames and fixed steps.
//
//   Routine Blink() { while (true) { co_await Seconds(0.3f); Toggle(); } }
//   StartRoutine(Blink());
//
// A routine runs synchronously until its first wait. It belongs to the component that
// started it and is stopped when that component's object is deactivated or destroyed.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace sv {

class Component;

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until, Child };

struct RoutineHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double duration = 0;  // seconds to wait, scaled or real
        std::function<bool()> predicate;
        Handle child;  // a nested routine this one waits for
        RoutineHandle self;
        RoutineHandle parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // co_await on a routine runs it as a child and resumes when it has finished.
    bool await_ready() const noexcept { return !h_; }
    void await_suspend(std::coroutine_handle<promise_type> parent) {
        parent.promise().wait = WaitKind::Child;
        parent.promise().child = release();
    }
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// The waits. Each records itself in the waiting routine's promise.
namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct Seconds : detail::WaitBase {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = WaitKind::Seconds;
        h.promise().duration = seconds;
    }
};
struct RealSeconds : detail::WaitBase {
    explicit RealSeconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = WaitKind::RealSeconds;
        h.promise().duration = seconds;
    }
};
struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().wait = WaitKind::NextFrame; }
};
struct EndOfFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().wait = WaitKind::EndOfFrame; }
};
struct FixedStep : detail::WaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().wait = WaitKind::FixedStep; }
};
struct Until : detail::WaitBase {
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = WaitKind::Until;
        h.promise().predicate = std::move(predicate);
    }
};

class Clock;

// The scheduler behind StartRoutine; one per engine.
class Routines {
public:
    explicit Routines(const Clock& clock) : clock_(clock) {}
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle h);
    bool IsRunning(RoutineHandle h) const;
    void StopAllOf(Component* owner);
    size_t ActiveCount() const { return active_; }

    // Called by the engine at the points of the frame where each kind of wait ends.
    void RunFixedStep();
    void RunFrame();  // next-frame, scaled and real seconds, until
    void RunEndOfFrame();

private:
    struct Slot {
        Routine::Handle h;
        uint32_t generation = 1;
        Component* owner = nullptr;
        RoutineHandle parent;
        RoutineHandle child;
        uint64_t enqueuedFrame = 0;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
    };
    struct Timer {
        double wake;
        uint64_t seq;
        RoutineHandle h;
        bool operator>(const Timer& o) const { return wake != o.wake ? wake > o.wake : seq > o.seq; }
    };
    RoutineHandle Adopt(Routine::Handle h, Component* owner, RoutineHandle parent);
    void Resume(RoutineHandle h);
    void Finish(RoutineHandle h, bool resumeParent);
    void Destroy(RoutineHandle h);
    void Enqueue(RoutineHandle h);
    Slot* Get(RoutineHandle h);
    const Slot* Get(RoutineHandle h) const;
    void RunList(std::vector<RoutineHandle>& list, bool skipThisFrame);
    void RunTimers(std::vector<Timer>& heap, double now);

    const Clock& clock_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<RoutineHandle> nextFrame_, endOfFrame_, fixedStep_, until_, scratch_;
    std::vector<Timer> scaled_, real_;
    uint64_t seq_ = 0;
    size_t active_ = 0;
};

}  // namespace sv
