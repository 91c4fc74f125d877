// The window's scripted input for pictures (--input): what it accepts, and what it feeds when.
#include <gtest/gtest.h>

#include "app/CommandLine.hpp"
#include "app/InputScript.hpp"
#include "platform/input/InputSystem.hpp"
#include "support/TestWorld.hpp"

// A step without a value is a button to hold, and one with a value sets an axis. The frame range
// after the @ is kept in from and to, so Fire@60-90 gives 60 and 90.
TEST(InputScript, ParsesButtonsAndAxesAndRefusesTheRest) {
    std::vector<app::InputStep> steps;
    std::string error;
    ASSERT_TRUE(app::ParseInputScript("Fire@60-90,Vertical=-0.5@1-120", steps, error)) << error;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].name, "Fire");
    EXPECT_FALSE(steps[0].value.has_value());
    EXPECT_EQ(steps[0].from, 60u);
    EXPECT_EQ(steps[0].to, 90u);
    EXPECT_FLOAT_EQ(*steps[1].value, -0.5f);
    // Each string breaks one rule: no text, no range, an empty range, a range that runs backwards,
    // frame 0, no name, a trailing comma, an axis value of 2, a missing or non-numeric value, and
    // text after the range.
    for (const char* bad : {"", "Fire", "Fire@", "Fire@9-3", "Fire@0-3", "@1-2", "Fire@1-2,",
                            "Vertical=2@1-2", "Vertical=@1-2", "Vertical=x@1-2", "Fire@1-2x"}) {
        EXPECT_FALSE(app::ParseInputScript(bad, steps, error)) << bad;
        EXPECT_NE(error.find("--input"), std::string::npos) << bad;
    }
    // Only for a chosen match in the window, without the pilot.
    EXPECT_EQ(app::ParseOptions({"--level", "2", "--input", "Fire@1-2"}).error, "");
    EXPECT_NE(app::ParseOptions({"--input", "Fire@1-2"}).error.find("chosen match"), std::string::npos);
    EXPECT_NE(app::ParseOptions({"--level", "2", "--autoplay", "--input", "Fire@1-2"}).error, "");
    EXPECT_NE(app::ParseOptions({"--level", "2", "--headless", "--input", "Fire@1-2"}).error.find("window"),
              std::string::npos);
}

class InputScriptRun : public svtest::TestWorld {};

TEST_F(InputScriptRun, HoldsButtonsOverTheirFramesAndSetsAxes) {
    // The script finds its controls by name, so the button and axis are created under the names it
    // uses, and player One gets the configuration before the first frame.
    auto& c = sv::Input().CreateConfiguration("Game");
    c.CreateRemoteButton("Fire");
    c.CreateRemoteAxis("Vertical");
    sv::Input().SetConfiguration(sv::PlayerID::One, "Game");
    std::vector<app::InputStep> steps;
    std::string error;
    ASSERT_TRUE(app::ParseInputScript("Fire@2-3,Vertical=1@3-3", steps, error));
    std::vector<int> held;
    std::vector<float> axis;
    for (unsigned long long f = 1; f <= 5; ++f) {
        // The input goes in before the frame runs, so the values read after Frames(1) belong to
        // frame f.
        app::ApplyInputScript(steps, f, *engine);
        Frames(1);
        held.push_back(sv::Input().GetButton("Fire") ? 1 : 0);
        axis.push_back(sv::Input().GetAxis("Vertical"));
    }
    // Both ends of a range count: Fire@2-3 is held in frames 2 and 3, which are indexes 1 and 2
    // here.
    EXPECT_EQ(held, (std::vector<int>{0, 1, 1, 0, 0}));
    EXPECT_FLOAT_EQ(axis[2], 1);
    // Index 3 is frame 4, the first after the range, where the axis has gone back to 0 by itself.
    EXPECT_FLOAT_EQ(axis[3], 0);
}
