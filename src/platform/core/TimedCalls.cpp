/*
 * Keeps a flat list of delayed calls and makes the due ones by name on their target component.
 * Cancelling only marks an entry; Run erases marked entries and those with dead targets once its
 * calls are done. That lets a called operation schedule or cancel freely without shifting the
 * indices Run is working through.
 */
#include "platform/core/TimedCalls.hpp"

#include <algorithm>

#include "platform/core/Clock.hpp"
#include "platform/core/Object.hpp"

namespace sv {

void TimedCalls::Schedule(Component& target, std::string_view name, double delay, double interval) {
    entries_.push_back({Ref<Component>(&target), std::string(name), clock_.Time() + std::max(0.0, delay), interval,
                        seq_++});
}

void TimedCalls::Cancel(const Component& target, std::string_view name) {
    for (auto& e : entries_)
        if (!e.cancelled && e.target.get() == &target && e.name == name) e.cancelled = true;
}

void TimedCalls::CancelAll(const Component& target) {
    for (auto& e : entries_)
        if (e.target.get() == &target) e.cancelled = true;
}

bool TimedCalls::IsScheduled(const Component& target, std::string_view name) const {
    for (auto& e : entries_)
        if (!e.cancelled && e.target.get() == &target && e.name == name) return true;
    return false;
}

bool TimedCalls::IsScheduled(const Component& target) const {
    for (auto& e : entries_)
        if (!e.cancelled && e.target.get() == &target) return true;
    return false;
}

size_t TimedCalls::Count() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e.cancelled && e.target) ++n;
    return n;
}

void TimedCalls::Run() {
    // A nested Run would erase entries and invalidate the outer one's indices.
    if (entries_.empty() || running_) return;
    running_ = true;
    const double now = clock_.Time();
    // Due calls in the order they fall due; calls scheduled meanwhile wait for a later frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].cancelled && entries_[i].wake <= now + 1e-9) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        return entries_[a].wake != entries_[b].wake ? entries_[a].wake < entries_[b].wake
                                                    : entries_[a].seq < entries_[b].seq;
    });
    // Entries are only appended or marked while calls run, so the indices stay valid.
    for (size_t idx : due) {
        Entry& e = entries_[idx];
        // An earlier call in this same pass may have cancelled this one.
        if (e.cancelled) continue;
        Component* c = e.target.get();
        if (!c) {
            e.cancelled = true;
            continue;
        }
        // Copied because the call may schedule more entries and reallocate entries_, which would
        // also leave e dangling.
        const std::string name = e.name;
        if (e.interval >= 0) {
            e.wake += e.interval;
            // Missed repeats are dropped, not caught up. With wake 1.0, interval 0.5 and now 2.2,
            // the next wake would be 1.5, so it becomes 2.7. All this is settled before the call,
            // so an operation can cancel its own repetition.
            if (e.wake <= now) e.wake = now + e.interval;
        } else {
            e.cancelled = true;
        }
        c->CallNamed(name);
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.cancelled || !e.target; }),
                   entries_.end());
    running_ = false;
}

}  // namespace sv
