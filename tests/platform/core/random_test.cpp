/*
 * Checks a seeded random source by drawing many values and comparing their bounds and proportions,
 * with fixed seeds so that a result repeats from run to run.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Random.hpp"

TEST(RandomTest, IntegerRangeExcludesUpperBound) {
    sv::Random r(7);
    std::map<int, int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 4u);
    for (auto& [v, n] : seen) EXPECT_NEAR(n, 5000, 400) << v;
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its lower bound";
    // Reversed bounds behave like an empty range: the first argument comes back, even though it is
    // the larger one.
    EXPECT_EQ(r.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        const int v = r.Range(-2, 1);
        ASSERT_TRUE(v >= -2 && v < 1);
    }
}

TEST(RandomTest, FloatRangeIncludesBothBounds) {
    sv::Random r(9);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The outermost 0.001 at either end is 1/2000 of a range 2 wide, so about 100 of the 200000
    // draws should land there.
    EXPECT_LT(lo, -0.999f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, UnitDiscIsUniform) {
    sv::Random r(11);
    int inner = 0;
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
        const sv::Vector2 p = r.InsideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f + 1e-5f);
        // Evenly drawn radii would put half the points in here; an even spread over the area gives
        // 0.5 * 0.5 = 0.25.
        if (glm::length(p) < 0.5f) ++inner;
    }
    EXPECT_NEAR(static_cast<double>(inner) / n, 0.25, 0.02) << "a quarter of the area lies within half the radius";
}

TEST(RandomTest, SameSeedSameSequence) {
    sv::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.NextU32();
        ASSERT_EQ(x, b.NextU32());
        if (x != c.NextU32()) differs = true;
    }
    EXPECT_TRUE(differs);
}
