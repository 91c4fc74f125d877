// The window's frame pacing, as arithmetic on a pretend clock (no real waiting).
#include <gtest/gtest.h>

#include "app/window/FramePacer.hpp"

namespace {
constexpr double kPeriod = 1.0 / 60.0;

// Frames that each take `drawTime` to draw, paced to 60 a second: how many play in a second.
double PlayedRate(double drawTime) {
    app::FramePacer pacer;
    double now = 0;
    int frames = 0;
    while (now < 10.0) {
        now += drawTime;
        now += pacer.Wait(now, kPeriod);
        ++frames;
    }
    return frames / now;
}
}  // namespace

TEST(FramePacer, EarlyFramesWaitForTheirDeadline) {
    app::FramePacer p;
    EXPECT_DOUBLE_EQ(p.Wait(1.0, kPeriod), 0);  // the first frame starts the grid
    EXPECT_NEAR(p.Wait(1.005, kPeriod), kPeriod - 0.005, 1e-12);
    EXPECT_NEAR(p.deadline(), 1.0 + 2 * kPeriod, 1e-12);
}

TEST(FramePacer, ALateFrameWaitsOnlyToTheNextDeadline) {
    app::FramePacer p;
    p.Wait(0, kPeriod);
    // Late by a few milliseconds: no wait at all, and the grid stays where it was.
    EXPECT_DOUBLE_EQ(p.Wait(kPeriod + 0.004, kPeriod), 0);
    EXPECT_NEAR(p.deadline(), 2 * kPeriod, 1e-12);
    // The next frame is quick again: it waits to that deadline, less than a period.
    const double wait = p.Wait(kPeriod + 0.008, kPeriod);
    EXPECT_NEAR(wait, kPeriod - 0.008, 1e-12);
    EXPECT_LT(wait, kPeriod);
    // Late by more than a whole period: a new grid from now, nothing made up in a burst.
    EXPECT_DOUBLE_EQ(p.Wait(1.0, kPeriod), 0);
    EXPECT_NEAR(p.deadline(), 1.0 + kPeriod, 1e-12);
}

TEST(FramePacer, PlaysAtTheRateTheMachineCanDraw) {
    struct Case {
        double drawTime, rate;
    } cases[] = {
        {1.0 / 200, 60},  // fast: held to the target
        {1.0 / 59, 59},   // a little slow: every frame late, none waits a period
        {1.0 / 31, 31},   // the slow machine: 31 drawn, 31 played (not 21)
        {1.0 / 12, 12},
    };
    for (const Case& c : cases) EXPECT_NEAR(PlayedRate(c.drawTime), c.rate, 0.6) << c.drawTime;
}
