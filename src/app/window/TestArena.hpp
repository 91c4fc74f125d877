#pragma once
// A small greybox arena drawn straight into the frame: floor, walls, crates, barrels, soldiers,
// a tracer, smoke, a decal, a weapon in hand and a HUD. The window's own check that it can
// show a battle, used by the window tests and the drawing benchmark.
#include <string>

#include "platform/render/gl/GlRenderSystem.hpp"

namespace app {

class TestArena : public sv::gl::DrawSource {
public:
    // Layout of the HUD at 1280 x 720; Submit scales it to the window's height.
    static constexpr float kReferenceHeight = 720;

    std::string clockText = "02:35";
    float health = 0.72f;  // fill of the health bar
    int crates = 12;       // more crates make a heavier scene for benchmarks

    void Submit(sv::gl::FrameBuilder& frame) override;

    // Where things landed in the last frame, in screen pixels (lower-left origin).
    sv::gl::TextBox clockBox, clockInk, healthBar, pauseButton, fireButton;
    int clockLines = 0;
};

}  // namespace app
