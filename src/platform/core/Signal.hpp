#pragma once
// A list of listeners for one event (video prepared, a hit on the player, ...).
//
// Listeners may connect and disconnect while the signal is being raised: new ones hear the
// next raise, removed ones are skipped at once. A listener connected with an owner is skipped
// and dropped once that owner is destroyed, so a component that forgets to disconnect never
// leaves a dangling call behind.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Ref.hpp"

namespace sv {

using ListenerId = uint64_t;

template <class... Args>
class Signal {
  public:
    using Fn = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    ListenerId Connect(Fn fn) { return Add(std::move(fn), nullptr); }
    ListenerId Connect(const Referable& owner, Fn fn) { return Add(std::move(fn), &owner); }

    // False if no live listener had this id.
    bool Disconnect(ListenerId id) {
        for (auto* list : {&entries_, &pending_}) {
            for (auto& e : *list) {
                if (e.id == id && !e.removed) {
                    e.removed = true;
                    dirty_ = true;
                    Compact();
                    return true;
                }
            }
        }
        return false;
    }

    void DisconnectAll() {
        for (auto& e : entries_) e.removed = true;
        for (auto& e : pending_) e.removed = true;
        dirty_ = true;
        Compact();
    }

    size_t listenerCount() const {
        size_t n = 0;
        for (auto* list : {&entries_, &pending_})
            for (auto& e : *list)
                if (Live(e)) ++n;
        return n;
    }
    bool empty() const { return listenerCount() == 0; }

    void Invoke(Args... args) {
        struct Depth {
            Signal& s;
            explicit Depth(Signal& sig) : s(sig) { ++s.depth_; }
            ~Depth() {
                --s.depth_;
                s.Compact();
            }
        } guard(*this);
        // entries_ never grows while raising (connections wait in pending_), so indices hold.
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& e = entries_[i];
            if (e.removed) continue;
            if (e.owned && !e.owner.get()) {
                e.removed = true;
                dirty_ = true;
                continue;
            }
            e.fn(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

  private:
    struct Entry {
        ListenerId id;
        Fn fn;
        Ref<Referable> owner;
        bool owned;
        bool removed = false;
    };

    static bool Live(const Entry& e) { return !e.removed && (!e.owned || e.owner.get()); }

    ListenerId Add(Fn fn, const Referable* owner) {
        Entry e{next_++, std::move(fn), Ref<Referable>(const_cast<Referable*>(owner)), owner != nullptr};
        if (depth_ > 0) {
            pending_.push_back(std::move(e));
            dirty_ = true;
        } else {
            entries_.push_back(std::move(e));
        }
        return next_ - 1;
    }

    void Compact() {
        if (depth_ > 0 || !dirty_) return;
        dirty_ = false;
        std::erase_if(entries_, [](const Entry& e) { return !Live(e); });
        for (auto& e : pending_)
            if (Live(e)) entries_.push_back(std::move(e));
        pending_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    ListenerId next_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace sv
