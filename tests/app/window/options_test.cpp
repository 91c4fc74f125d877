// The window's command-line options.
#include <gtest/gtest.h>

#include "app/CommandLine.hpp"

// Each row's arguments go through ParseOptions, and an empty error string is what counts as
// success. The error text is checked only on rows that must fail.
TEST(WindowOptions, SizesFullscreenAndScreenshots) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* errorHas;
    };
    // errorHas is a fragment to find in the message, not the whole of it, so the wording around it
    // may change. A size out of range must name the limit it broke: 100 is below 160, and 99999 is
    // above 16384. The clash with --headless is tried with that option both first and last.
    const Case cases[] = {
        {{"--width", "1920", "--height", "1080", "--fullscreen"}, true, ""},
        {{"--frames", "300", "--screenshot", "shot.png"}, true, ""},
        {{"--width", "100"}, false, "160"},
        {{"--height", "99999"}, false, "16384"},
        {{"--width", "wide"}, false, "--width"},
        {{"--width"}, false, "needs a value"},
        {{"--screenshot", "a.png"}, false, "--frames"},
        {{"--frames", "0", "--screenshot", "a.png"}, false, "at least one frame"},
        {{"--screenshot", ""}, false, "file name"},
        {{"--headless", "--screenshot", "a.png", "--frames", "2"}, false, "--headless"},
        {{"--headless", "--width", "800"}, false, "--headless"},
        {{"--fullscreen", "--headless"}, false, "--headless"},
    };
    for (const Case& c : cases) {
        const app::ParseResult r = app::ParseOptions(c.args);
        // The failure message prints args[0], so each row needs at least one argument; the empty
        // list is parsed separately below.
        EXPECT_EQ(r.error.empty(), c.ok) << c.args[0] << ": " << r.error;
        if (!c.ok) {
            EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
        }
    }
    const app::ParseResult d = app::ParseOptions({});
    EXPECT_EQ(d.options.width, 1280);
    EXPECT_EQ(d.options.height, 720);
    EXPECT_FALSE(d.options.fullscreen);
    EXPECT_FALSE(d.options.headless);
    // This reuses the second row by its index, so a row inserted above it would change what is
    // parsed here.
    const app::ParseResult s = app::ParseOptions(cases[1].args);
    EXPECT_EQ(*s.options.screenshot, "shot.png");
    EXPECT_EQ(*s.options.frames, 300u);
    EXPECT_NE(app::Usage().find("--screenshot"), std::string::npos);
}

TEST(WindowOptions, SafeAreaAndTouch) {
    struct Case {
        const char* value;
        bool ok;
        const char* errorHas;
    };
    // A missing, extra, empty, negative or non-numeric part all give the same message; only a
    // well-formed number that is too large gets its own.
    const Case cases[] = {
        {"132,0,132,63", true, ""},
        {"0,0,0,0", true, ""},
        {"10,20,30", false, "four whole numbers"},
        {"10,20,30,40,50", false, "four whole numbers"},
        {"10,,30,40", false, "four whole numbers"},
        {"-1,0,0,0", false, "four whole numbers"},
        {"a,b,c,d", false, "four whole numbers"},
        {"10,20,30,40,", false, "four whole numbers"},
        {"99999,0,0,0", false, "at most 16384"},
        {"", false, "four whole numbers"},
    };
    for (const Case& c : cases) {
        const app::ParseResult r = app::ParseOptions({"--safe-area", c.value});
        EXPECT_EQ(r.error.empty(), c.ok) << c.value << ": " << r.error;
        if (!c.ok) {
            EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
        }
    }
    // The first and third numbers differ here, 132 and 120, so swapped sides would show; the
    // table's first row has 132 in both places.
    const app::ParseResult r = app::ParseOptions({"--safe-area", "132,0,120,63", "--touch"});
    ASSERT_TRUE(r.options.safeArea);
    EXPECT_EQ(*r.options.safeArea, (std::array<int, 4>{132, 0, 120, 63}));
    EXPECT_TRUE(r.options.touch);
    EXPECT_NE(app::ParseOptions({"--headless", "--touch"}).error.find("--headless"), std::string::npos);
    EXPECT_NE(app::ParseOptions({"--headless", "--safe-area", "1,1,1,1"}).error.find("--headless"),
              std::string::npos);
}
