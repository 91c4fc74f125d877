// Shared helpers: readable names, random positions, percentages and the state machine.
#include <gtest/gtest.h>

#include "player/Extension.hpp"
#include "player/FiniteStateMachine.hpp"
#include "support/TestWorld.hpp"

namespace {

using svtest::TestWorld;

// A capital gets a space before it unless it starts the text or already follows a space, so
// applying the helper twice gives the same result as once. Each capital counts by itself, which is
// why a run such as UI is split into U I.
TEST(AddSpaces, SpacesBeforeCapitals) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"WeaponStatsUI", "Weapon Stats U I"},
        {"Weapon Stats U I", "Weapon Stats U I"},
        {"already spaced Words", "already spaced Words"},
        {"A", "A"},
        {"ABC", "A B C"},
        {"lowerThenUpper", "lower Then Upper"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Extension::AddSpaces(c.in), c.out) << c.in;
}

TEST(GetPersent, IsAShareOfTheMaximum) {
    // The value comes first and the maximum second: 50 / 200 x 100 = 25.
    EXPECT_FLOAT_EQ(Extension::GetPersent(50, 200), 25);
    EXPECT_FLOAT_EQ(Extension::GetPersent(87.5f, 100), 87.5f);
}

class RandomPositionTest : public TestWorld {};

TEST_F(RandomPositionTest, RectangleAndCircleStayInside) {
    const sv::Vector3 origin(0, 3, 0);
    // The limits start inverted, so the first sample replaces all four.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        // The 10 runs along z and the 4 along x, each centred on the origin: z within 5 and x
        // within 2. Swapping the arguments would fail the bounds below.
        const sv::Vector3 p = Extension::RandomPositionInRectangle(origin, 10, 4);
        EXPECT_FLOAT_EQ(p.y, 3);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        const sv::Vector3 q = Extension::RandomPositionInCircle({5, 1, -5}, 2);
        EXPECT_FLOAT_EQ(q.y, 1);
        // The centre is (5, -5) on the ground plane, hence the plus on z; the small margin absorbs
        // rounding at the rim.
        EXPECT_LE(glm::length(sv::Vector2(q.x - 5, q.z + 5)), 2.0f + 1e-5f);
    }
    EXPECT_GE(minX, -2);
    EXPECT_LE(maxX, 2);
    EXPECT_GE(minZ, -5);
    EXPECT_LE(maxZ, 5);
    // The whole rectangle is used, not a corner of it.
    EXPECT_LT(minX, -1.8f);
    // With 2000 even samples, missing the outer 0.2 of a side is practically impossible, so these
    // checks don't fail by chance.
    EXPECT_GT(maxX, 1.8f);
    EXPECT_LT(minZ, -4.8f);
    EXPECT_GT(maxZ, 4.8f);
}

// Counts calls, so a test can tell which method ran on which object.
struct Walker {
    int idles = 0, walks = 0;
    void Idle() { ++idles; }
    void Walk() { ++walks; }
};

TEST(FiniteStateMachine, RunsAndComparesItsState) {
    Walker w;
    FiniteStateMachine fsm;
    // Updating and comparing must both work before a state is set.
    fsm.UpdateState();  // no state: nothing
    EXPECT_FALSE(fsm.StateEquals({&w, &Walker::Idle}));
    fsm.SetState({&w, &Walker::Idle});
    fsm.UpdateState();
    fsm.UpdateState();
    EXPECT_EQ(w.idles, 2);
    EXPECT_TRUE(fsm.StateEquals({&w, &Walker::Idle}));
    EXPECT_FALSE(fsm.StateEquals({&w, &Walker::Walk}));
    Walker other;
    // A state is an object together with a method, so the same method on another Walker is a
    // different state.
    EXPECT_FALSE(fsm.StateEquals({&other, &Walker::Idle}));
    fsm.SetState({&w, &Walker::Walk});
    fsm.UpdateState();
    EXPECT_EQ(w.walks, 1);
    EXPECT_TRUE(fsm.GetActiveState() == FsmState(&w, &Walker::Walk));
}

}  // namespace
