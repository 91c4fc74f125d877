/*
 * Turns a frame's real length into scaled game time and a number of fixed steps. BeginFrame adds
 * to the accumulator, DueFixedSteps then drains it, and the caller runs BeginFixedStep once per
 * step returned.
 */
#include "platform/core/Clock.hpp"

#include <algorithm>

namespace sv {

void Clock::BeginFrame() {
    float real = fixedFrame_;
    if (hasGiven_) {
        real = given_;
        hasGiven_ = false;
        if (mode_ == Mode::Wall) last_ = std::chrono::steady_clock::now();
    } else if (mode_ == Mode::Wall) {
        const auto now = std::chrono::steady_clock::now();
        real = started_ ? std::chrono::duration<float>(now - last_).count() : fixedFrame_;
        last_ = now;
    }
    started_ = true;
    ++frameCount_;
    realFrameTime_ = real;
    realTime_ += real;
    // The cap comes before the scale: 0.5 s with a cap of 0.25 and a scale of 2 gives 0.5.
    frameTime_ = std::min(real, maxFrameTime_) * timeScale_;
    time_ += frameTime_;
    accumulator_ += frameTime_;
}

int Clock::DueFixedSteps() {
    if (fixedStep_ <= 0) return 0;
    int n = 0;
    // A tiny tolerance keeps steps from slipping a frame late through rounding.
    while (accumulator_ + 1e-9 >= fixedStep_) {
        accumulator_ -= fixedStep_;
        ++n;
    }
    return n;
}

void Clock::BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += fixedStep_;
}

}  // namespace sv
