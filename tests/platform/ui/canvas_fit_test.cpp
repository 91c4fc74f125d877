// A canvas that keeps its whole reference layout on screen, whatever the screen's shape.
#include <gtest/gtest.h>

#include <limits>

#include "UiFixture.hpp"

using svtest::UiFixture;

namespace {

// These tests change the screen size or a canvas setting, then read size() and ScaleFactor() back
// straight away, with no frame run in between. Canvas units are screen pixels divided by the scale
// factor, so a larger factor means fewer units across.
TEST_F(UiFixture, FitReferenceKeepsTheWholeLayoutOnEveryScreenShape) {
    canvas->scaleMode = sv::CanvasScaleMode::FitReference;
    canvas->referenceResolution = {1280, 720};
    struct Case {
        int w, h;
        sv::Vector2 units;
    };
    // The smaller of the two axis ratios wins and the other axis gains units. For 2340 x 1080 the
    // ratios are 1.828 and 1.5, giving 1560 x 720; for 800 x 600 they are 0.625 and 0.833, giving
    // 1280 x 960.
    for (const Case c : {Case{1280, 720, {1280, 720}}, Case{2340, 1080, {1560, 720}},
                         Case{800, 600, {1280, 960}}, Case{1920, 1080, {1280, 720}}}) {
        sv::Ui().SetScreenSize(c.w, c.h);
        EXPECT_NEAR(canvas->size().x, c.units.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas->size().y, c.units.y, 0.01f) << c.w << "x" << c.h;
    }
}

TEST_F(UiFixture, UserScaleGrowsTheLayoutInEveryScaleMode) {
    sv::Ui().SetScreenSize(1280, 720);
    canvas->referenceResolution = {1280, 720};
    for (auto mode : {sv::CanvasScaleMode::ConstantPixelSize, sv::CanvasScaleMode::ScaleWithScreenSize,
                      sv::CanvasScaleMode::FitReference}) {
        canvas->scaleMode = mode;
        canvas->userScale = 1.25f;
        EXPECT_NEAR(canvas->ScaleFactor(), 1.25f, 1e-5f);
        // Screen and reference match, so the base factor is 1 in each mode and 1280 / 1.25 leaves
        // 1024 units.
        EXPECT_NEAR(canvas->size().x, 1024, 0.01f) << "a corner-anchored box keeps its corner";
        // A zero, negative or NaN user scale counts as 1, so the factor that divides the screen
        // size stays usable.
        for (float bad : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
            canvas->userScale = bad;
            EXPECT_NEAR(canvas->ScaleFactor(), 1.0f, 1e-5f) << bad;
        }
    }
    canvas->userScale = 1;
}

}  // namespace
