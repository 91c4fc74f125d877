/*
 * Keeps the list of enabled soldiers: agents add themselves when enabled and leave when disabled,
 * and a scene load empties it.
 */
#include "platform/kits/squad/SquadRegistry.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/kits/squad/SquadAgent.hpp"

namespace sv::squad {

SquadRegistry& SquadRegistry::Current() {
    return Engine::Current().System<SquadRegistry>();
}

void SquadRegistry::Add(SquadAgent& agent) {
    // Adding twice must not list a soldier twice, or ForEach would visit it twice.
    for (const auto& r : agents_)
        if (r.get() == &agent) return;
    // Reuse the slot of a soldier that is gone.
    for (auto& r : agents_)
        if (!r.get()) {
            r = &agent;
            return;
        }
    agents_.emplace_back(&agent);
}

void SquadRegistry::Remove(SquadAgent& agent) {
    // Entries whose soldier is gone are swept out in the same pass.
    agents_.erase(std::remove_if(agents_.begin(), agents_.end(),
                                 [&](const Ref<SquadAgent>& r) { return !r.get() || r.get() == &agent; }),
                  agents_.end());
}

size_t SquadRegistry::count() const {
    return static_cast<size_t>(
        std::count_if(agents_.begin(), agents_.end(), [](const auto& r) { return r.get(); }));
}

}  // namespace sv::squad
