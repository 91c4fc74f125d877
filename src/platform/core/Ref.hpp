#pragma once
// Checked weak handles between scene objects and components.
//
// Every object that can be referred to derives from Referable, which takes a slot in a
// process-wide handle table. A slot's generation is bumped when its owner dies, so a Ref
// that outlives its target reads as empty instead of dangling.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace sv {

class Referable;

class HandleTable {
public:
    struct Slot {
        Referable* ptr = nullptr;
        uint32_t generation = 1;
    };
    static uint32_t Acquire(Referable* owner, uint32_t& generation);
    static void Release(uint32_t index);
    static bool Alive(uint32_t index, uint32_t generation) {
        auto& s = slots();
        return index < s.size() && s[index].generation == generation && s[index].ptr != nullptr;
    }
    static size_t LiveCount();

private:
    static std::vector<Slot>& slots();
    static std::vector<uint32_t>& freeList();
};

class Referable {
public:
    Referable() { index_ = HandleTable::Acquire(this, generation_); }
    virtual ~Referable() { HandleTable::Release(index_); }
    Referable(const Referable&) = delete;
    Referable& operator=(const Referable&) = delete;

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Assign(p); }
    Ref(T& p) { Assign(&p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) {
        Assign(other.get());
    }

    Ref& operator=(T* p) {
        Assign(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        ptr_ = nullptr;
        return *this;
    }

    // The target, or nullptr once it has been destroyed.
    T* get() const { return (ptr_ && HandleTable::Alive(index_, generation_)) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { ptr_ = nullptr; }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    void Assign(T* p) {
        ptr_ = p;
        if (!p) return;
        const Referable* r;
        if constexpr (std::is_base_of_v<Referable, T>) {
            r = static_cast<const Referable*>(p);
        } else {
            r = dynamic_cast<const Referable*>(p);  // interfaces implemented by components
        }
        if (!r) {
            ptr_ = nullptr;
            return;
        }
        index_ = r->handleIndex();
        generation_ = r->handleGeneration();
    }

    T* ptr_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace sv
