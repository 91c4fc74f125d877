// A run driven by recorded frame steps: a given step is used by the next frame only, in either
// clock mode (on the wall clock instead of the measured one), and scaled time, real time and
// the fixed steps all follow from it.
#include <gtest/gtest.h>

#include "platform/core/Clock.hpp"

TEST(Clock, AGivenFrameStepIsUsedOnceThenTheClockGoesOnAsBefore) {
    for (const auto mode : {sv::Clock::Mode::Fixed, sv::Clock::Mode::Wall}) {
        sv::Clock c;
        c.SetMode(mode);
        c.BeginFrame();  // the first frame is a fixed one in either mode
        c.GiveFrameSeconds(0.05f);
        c.BeginFrame();
        EXPECT_FLOAT_EQ(c.RealFrameTime(), 0.05f);
        EXPECT_FLOAT_EQ(c.FrameTime(), 0.05f);
        EXPECT_EQ(c.DueFixedSteps(), 3);  // 1/60 + 0.05 s of 0.02 s steps
        // Longer than the longest frame simulated: real time takes it all, game time is clamped.
        c.GiveFrameSeconds(2.0f);
        c.BeginFrame();
        EXPECT_FLOAT_EQ(c.RealFrameTime(), 2.0f);
        EXPECT_FLOAT_EQ(c.FrameTime(), c.MaxFrameTime());
        EXPECT_NEAR(c.RealTime(), 1.0 / 60 + 0.05 + 2.0, 1e-6);
        c.BeginFrame();
        if (mode == sv::Clock::Mode::Fixed) {
            EXPECT_FLOAT_EQ(c.RealFrameTime(), 1.0f / 60.0f) << "used once only";
        }
    }
}
