// Handles whose target is gone, when its slot has a new owner: a handle never leads to whoever
// took the slot over.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Ref.hpp"

namespace {

struct Target : sv::Referable {
    int id = 0;
    explicit Target(int i) : id(i) {}
};

// What a component implementing an interface looks like to a handle of the interface.
struct Marker {
    virtual ~Marker() = default;
};
struct MarkedTarget : sv::Referable, Marker {};

TEST(RefTest, AHandleToADeadTargetStaysEmptyWhenItsSlotIsReused) {
    auto first = std::make_unique<Target>(1);
    const uint32_t slot = first->handleIndex();
    sv::Ref<Target> old(first.get());
    const sv::Ref<Target> copy = old;
    ASSERT_EQ(old.get(), first.get());
    first.reset();
    EXPECT_EQ(old.get(), nullptr);

    // The next object takes the freed slot, under a new generation.
    auto second = std::make_unique<Target>(2);
    ASSERT_EQ(second->handleIndex(), slot) << "the freed slot is reused";
    sv::Ref<Target> fresh(second.get());
    EXPECT_EQ(old.get(), nullptr) << "the old handle does not lead to the slot's new owner";
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_FALSE(old);
    EXPECT_EQ(fresh.get(), second.get());
    EXPECT_FALSE(old == fresh);
    // Reassigned, the old handle follows its new target.
    old = second.get();
    EXPECT_EQ(old.get(), second.get());
    EXPECT_EQ(old->id, 2);
}

TEST(RefTest, AnInterfaceHandleEmptiesWithItsTargetToo) {
    auto target = std::make_unique<MarkedTarget>();
    const uint32_t slot = target->handleIndex();
    sv::Ref<Marker> ref(static_cast<Marker*>(target.get()));
    EXPECT_EQ(ref.get(), static_cast<Marker*>(target.get()));
    target.reset();
    auto next = std::make_unique<MarkedTarget>();
    ASSERT_EQ(next->handleIndex(), slot);
    EXPECT_EQ(ref.get(), nullptr);
    // Something that cannot be referred to makes an empty handle.
    Marker plain;
    EXPECT_EQ(sv::Ref<Marker>(&plain).get(), nullptr);
}

}  // namespace
