// A canvas that keeps its whole reference layout on screen, whatever the screen's shape.
#include <gtest/gtest.h>

#include "UiFixture.hpp"

using svtest::UiFixture;

namespace {

TEST_F(UiFixture, FitReferenceKeepsTheWholeLayoutOnEveryScreenShape) {
    canvas->scaleMode = sv::CanvasScaleMode::FitReference;
    canvas->referenceResolution = {1280, 720};
    struct Case {
        int w, h;
        sv::Vector2 units;
    };
    for (const Case c : {Case{1280, 720, {1280, 720}}, Case{2340, 1080, {1560, 720}},
                         Case{800, 600, {1280, 960}}, Case{1920, 1080, {1280, 720}}}) {
        sv::Ui().SetScreenSize(c.w, c.h);
        EXPECT_NEAR(canvas->size().x, c.units.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas->size().y, c.units.y, 0.01f) << c.w << "x" << c.h;
    }
}

}  // namespace
