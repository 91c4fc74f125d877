// The window's command-line options.
#include <gtest/gtest.h>

#include "app/CommandLine.hpp"

TEST(WindowOptions, SizesFullscreenAndScreenshots) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* errorHas;
    };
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
    const app::ParseResult s = app::ParseOptions(cases[1].args);
    EXPECT_EQ(*s.options.screenshot, "shot.png");
    EXPECT_EQ(*s.options.frames, 300u);
    EXPECT_NE(app::Usage().find("--screenshot"), std::string::npos);
}
