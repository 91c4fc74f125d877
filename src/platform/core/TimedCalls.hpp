#pragma once
// Calls of components' named operations after a delay of scaled time.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.hpp"

namespace sv {

class Component;
class Clock;

class TimedCalls {
public:
    explicit TimedCalls(const Clock& clock) : clock_(clock) {}
    // interval < 0: once.
    void Schedule(Component& target, std::string_view name, double delay, double interval = -1);
    void Cancel(const Component& target, std::string_view name);
    void CancelAll(const Component& target);
    bool IsScheduled(const Component& target, std::string_view name) const;
    bool IsScheduled(const Component& target) const;
    size_t Count() const;
    // Runs every call that is due, earliest first.
    void Run();

private:
    struct Entry {
        Ref<Component> target;
        std::string name;
        double wake;
        double interval;
        uint64_t seq;
        bool cancelled = false;
    };
    const Clock& clock_;
    std::vector<Entry> entries_;
    uint64_t seq_ = 0;
    bool running_ = false;
};

}  // namespace sv
