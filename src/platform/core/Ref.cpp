/*
 * Handle slots are recycled through a free list, with a per-slot generation telling a new occupant
 * from the one before it.
 */
#include "platform/core/Ref.hpp"

namespace sv {

std::vector<HandleTable::Slot>& HandleTable::slots() {
    static std::vector<Slot> s;
    return s;
}

std::vector<uint32_t>& HandleTable::freeList() {
    static std::vector<uint32_t> f;
    return f;
}

uint32_t HandleTable::Acquire(Referable* owner, uint32_t& generation) {
    auto& s = slots();
    auto& f = freeList();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].ptr = owner;
    generation = s[index].generation;
    return index;
}

void HandleTable::Release(uint32_t index) {
    auto& s = slots();
    s[index].ptr = nullptr;
    // Wraparound skips 0, the generation a default Ref holds, so no slot ever matches it.
    if (++s[index].generation == 0) s[index].generation = 1;
    freeList().push_back(index);
}

size_t HandleTable::LiveCount() {
    size_t n = 0;
    for (auto& s : slots())
        if (s.ptr) ++n;
    return n;
}

}  // namespace sv
