#pragma once
// Window tests need an X server: the one named by $DISPLAY, or a private Xvfb started for
// this test program (and stopped when it ends). When neither can be had, the tests skip and
// say why.
#include <memory>
#include <string>

#include "app/window/WindowedRun.hpp"

namespace svtest {

// True when a display is ready; otherwise why not.
bool EnsureXDisplay(std::string& why);

// Opens a window session. When the video system cannot start (no usable display) it returns
// null with `skipped` saying why; any other failure also fails the test.
std::unique_ptr<app::WindowedSession> StartSession(const app::SessionOptions& options, std::string& skipped);

}  // namespace svtest

// Skips the current test, with the reason, when no X server is available.
#define SV_REQUIRE_DISPLAY()                                             \
    do {                                                                 \
        std::string sv_why_;                                             \
        if (!::svtest::EnsureXDisplay(sv_why_)) GTEST_SKIP() << sv_why_; \
    } while (0)
