/*
 * Runs coroutines by parking each in the queue for its wait and resuming it when the matching Run
 * call comes. Start takes over the coroutine frame and gives it a slot; Resume runs it to its next
 * suspension, then finishes it, starts the child it awaits, or hands it to Enqueue. Queues hold
 * handles, not pointers: a stopped routine may leave its entry behind, and the generation check in
 * Get filters it out later.
 */
#include "platform/core/Routine.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"

namespace sv {

// The exception ends here and the coroutine goes on to its final suspension, so Resume sees it as
// done and a waiting parent continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
    wait = WaitKind::None;
}

Routines::~Routines() {
    for (auto& s : slots_)
        if (s.live && s.h) s.h.destroy();
}

Routines::Slot* Routines::Get(RoutineHandle h) {
    if (h.index >= slots_.size()) return nullptr;
    Slot& s = slots_[h.index];
    return (s.live && s.generation == h.generation) ? &s : nullptr;
}

const Routines::Slot* Routines::Get(RoutineHandle h) const {
    return const_cast<Routines*>(this)->Get(h);
}

bool Routines::IsRunning(RoutineHandle h) const {
    const Slot* s = Get(h);
    return s && !s->stopRequested;
}

RoutineHandle Routines::Adopt(Routine::Handle h, Component* owner, RoutineHandle parent) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.h = h;
    s.owner = owner;
    s.parent = parent;
    s.child = {};
    s.live = true;
    s.running = false;
    s.stopRequested = false;
    ++active_;
    RoutineHandle handle{index, s.generation};
    h.promise().self = handle;
    h.promise().parent = parent;
    return handle;
}

RoutineHandle Routines::Start(Routine routine, Component* owner) {
    if (!routine.valid()) return {};
    RoutineHandle h = Adopt(routine.release(), owner, {});
    // Runs up to the first wait. A routine that never waits is finished here, and the handle
    // returned is already stale.
    Resume(h);
    return h;
}

void Routines::Resume(RoutineHandle h) {
    Slot* s = Get(h);
    if (!s || s->running) return;
    if (s->stopRequested) {
        Destroy(h);
        return;
    }
    auto& p = s->h.promise();
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    s->running = true;
    s->h.resume();
    // The slot is still live, because Stop and Destroy only mark a running routine. p stays valid
    // as well: the promise lives in the coroutine frame, not in slots_.
    s = Get(h);  // slots_ may have grown meanwhile
    s->running = false;
    if (s->stopRequested) {
        Destroy(h);
        return;
    }
    if (s->h.done()) {
        Finish(h, true);
        return;
    }
    if (p.wait == WaitKind::Child) {
        // The parent enters no queue; finishing the child resumes it. Adopt may grow slots_, so s
        // must not be used after it.
        Routine::Handle child = std::exchange(p.child, {});
        RoutineHandle ch = Adopt(child, s->owner, h);
        Get(h)->child = ch;
        Resume(ch);
        return;
    }
    Enqueue(h);
}

void Routines::Enqueue(RoutineHandle h) {
    Slot* s = Get(h);
    auto& p = s->h.promise();
    s->enqueuedFrame = clock_.FrameCount();
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: nextFrame_.push_back(h); break;
        case WaitKind::EndOfFrame: endOfFrame_.push_back(h); break;
        case WaitKind::FixedStep: fixedStep_.push_back(h); break;
        case WaitKind::Until: until_.push_back(h); break;
        case WaitKind::Seconds:
            scaled_.push_back({clock_.Time() + p.duration, seq_++, h});
            std::push_heap(scaled_.begin(), scaled_.end(), std::greater<>());
            break;
        case WaitKind::RealSeconds:
            real_.push_back({clock_.RealTime() + p.duration, seq_++, h});
            std::push_heap(real_.begin(), real_.end(), std::greater<>());
            break;
        case WaitKind::Child: break;
    }
}

void Routines::Finish(RoutineHandle h, bool resumeParent) {
    Slot* s = Get(h);
    if (!s) return;
    RoutineHandle parent = s->parent;
    s->h.destroy();
    s->h = {};
    s->live = false;
    // Handles to this routine go stale before the parent resumes, since the parent may start a
    // routine that reuses the slot at once.
    if (++s->generation == 0) s->generation = 1;
    free_.push_back(h.index);
    --active_;
    if (Slot* ps = Get(parent)) {
        ps->child = {};
        if (resumeParent && !ps->stopRequested) Resume(parent);
    }
}

void Routines::Destroy(RoutineHandle h) {
    Slot* s = Get(h);
    if (!s) return;
    if (s->running) {
        s->stopRequested = true;
        return;
    }
    RoutineHandle child = s->child;
    if (Get(child)) Stop(child);
    Finish(h, false);
}

void Routines::Stop(RoutineHandle h) {
    Slot* s = Get(h);
    if (!s) return;
    // Stopping a nested routine from outside ends its whole chain.
    RoutineHandle top = h;
    while (Slot* ts = Get(top)) {
        if (!Get(ts->parent)) break;
        top = ts->parent;
    }
    // Works from the outermost routine inwards. With A waiting for B and B for C, Stop(B) ends A,
    // B and C; if C is the one executing, it is only marked, and Resume destroys it once it
    // suspends.
    for (RoutineHandle cur = top; Get(cur);) {
        Slot* cs = Get(cur);
        RoutineHandle next = cs->child;
        cs->stopRequested = true;
        cs->child = {};
        if (!cs->running) Finish(cur, false);
        cur = next;
    }
}

void Routines::StopAllOf(Component* owner) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.live && s.owner == owner && !s.stopRequested) Stop({i, s.generation});
    }
}

void Routines::RunList(std::vector<RoutineHandle>& list, bool skipThisFrame) {
    if (list.empty()) return;
    scratch_.clear();
    // Routines that wait again while being resumed go into the emptied list, so this pass doesn't
    // run them twice.
    scratch_.swap(list);
    const uint64_t frame = clock_.FrameCount();
    for (size_t i = 0; i < scratch_.size(); ++i) {
        RoutineHandle h = scratch_[i];
        Slot* s = Get(h);
        if (!s) continue;
        if (skipThisFrame && s->enqueuedFrame == frame) {
            list.push_back(h);
            continue;
        }
        Resume(h);
    }
    scratch_.clear();
}

void Routines::RunTimers(std::vector<Timer>& heap, double now) {
    const uint64_t frame = clock_.FrameCount();
    std::vector<RoutineHandle> due;
    std::vector<Timer> deferred;
    while (!heap.empty() && heap.front().wake <= now + 1e-9) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>());
        Timer t = heap.back();
        heap.pop_back();
        Slot* s = Get(t.h);
        if (!s) continue;
        if (s->enqueuedFrame == frame) {
            deferred.push_back(t);  // a wait never ends in the frame it began
            continue;
        }
        due.push_back(t.h);
    }
    // Put back only after the loop; pushed inside it, an entry already due would be popped again
    // without end. Seconds(0) begun in frame 10, before the timers run, takes this path and
    // resumes in frame 11.
    for (auto& t : deferred) {
        heap.push_back(t);
        std::push_heap(heap.begin(), heap.end(), std::greater<>());
    }
    for (RoutineHandle h : due) Resume(h);
}

// No frame check here: a wait begun in one step may end in a later step of the same frame.
void Routines::RunFixedStep() { RunList(fixedStep_, false); }

void Routines::RunFrame() {
    RunList(nextFrame_, true);
    RunTimers(scaled_, clock_.Time());
    RunTimers(real_, clock_.RealTime());
    if (!until_.empty()) {
        std::vector<RoutineHandle> waiting;
        waiting.swap(until_);
        for (RoutineHandle h : waiting) {
            Slot* s = Get(h);
            if (!s) continue;
            auto& p = s->h.promise();
            // An empty predicate counts as true. The frame test comes first, so a wait begun this
            // frame isn't polled yet.
            if (s->enqueuedFrame != clock_.FrameCount() && (!p.predicate || p.predicate())) Resume(h);
            else until_.push_back(h);
        }
    }
}

void Routines::RunEndOfFrame() { RunList(endOfFrame_, false); }

}  // namespace sv
