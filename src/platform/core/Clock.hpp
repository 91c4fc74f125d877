#pragma once
// Game time. Headless runs advance by a fixed frame time; windowed runs by the wall clock.
#include <chrono>
#include <cstdint>

namespace sv {

class Clock {
public:
    enum class Mode { Fixed, Wall };

    // Time since the previous frame, scaled; inside a fixed step it is the fixed step.
    float FrameTime() const { return inFixedStep_ ? fixedStep_ : frameTime_; }
    float RealFrameTime() const { return realFrameTime_; }
    double Time() const { return time_; }
    double RealTime() const { return realTime_; }
    double FixedTime() const { return fixedTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    uint64_t FrameCount() const { return frameCount_; }
    float FixedStepSeconds() const { return fixedStep_; }
    void SetFixedStepSeconds(float s) { fixedStep_ = s; }
    bool InFixedStep() const { return inFixedStep_; }
    // Longest frame the game will simulate; slower frames are slowed down rather than
    // spiralling into more and more fixed steps.
    float MaxFrameTime() const { return maxFrameTime_; }
    void SetMaxFrameTime(float s) { maxFrameTime_ = s; }

    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool ScreenNeverSleeps() const { return screenNeverSleeps_; }
    void SetScreenNeverSleeps(bool v) { screenNeverSleeps_ = v; }

    Mode mode() const { return mode_; }
    void SetMode(Mode m) { mode_ = m; }
    float FixedFrameSeconds() const { return fixedFrame_; }
    void SetFixedFrameSeconds(float s) { fixedFrame_ = s; }

    // The real seconds the next frame lasted, given instead of measured or fixed: a run driven
    // by recorded frame steps plays the same frames again. Used by the next BeginFrame only.
    void GiveFrameSeconds(float s) {
        given_ = s;
        hasGiven_ = true;
    }

    // Engine side: begin a frame (advances every time), and the fixed-step bookkeeping.
    void BeginFrame();
    int DueFixedSteps();
    void BeginFixedStep();
    void EndFixedStep() { inFixedStep_ = false; }

private:
    Mode mode_ = Mode::Fixed;
    float fixedFrame_ = 1.0f / 60.0f;
    float fixedStep_ = 0.02f;
    float maxFrameTime_ = 1.0f / 3.0f;
    float timeScale_ = 1.0f;
    float frameTime_ = 0, realFrameTime_ = 0;
    double time_ = 0, realTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    bool started_ = false;
    bool hasGiven_ = false;
    float given_ = 0;
    int targetFrameRate_ = -1;
    bool screenNeverSleeps_ = false;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace sv
