#include "platform/core/Engine.hpp"

#include <cassert>
#include <stdexcept>

#include "platform/core/AtomicFile.hpp"
#include "platform/core/DataFolder.hpp"
#include "platform/core/Log.hpp"

namespace sv {

Engine* Engine::current_ = nullptr;
uint64_t Engine::runs_ = 0;

Engine::Engine(EngineOptions options)
    : random(options.seed),
      routines(clock),
      timedCalls(clock),
      scenes(*this),
      world(*this),
      options_(std::move(options)) {
    previous_ = current_;
    current_ = this;
    runNumber_ = ++runs_;
    clock.SetMode(options_.headless ? Clock::Mode::Fixed : Clock::Mode::Wall);
    clock.SetFixedFrameSeconds(options_.frameSeconds);
    app.SetHeadless(options_.headless);
    if (!options_.dataFolder.empty()) {
        std::string err;
        if (EnsureFolder(options_.dataFolder, &err)) {
            // What a killed run left half-written; a save still under way elsewhere is kept.
            RemoveStaleTemporaries(options_.dataFolder);
            prefs.Open(options_.dataFolder / kPrefsFileName);
        } else
            Log::Error(err + "; progress will not be saved");
    }
}

Engine::~Engine() {
    prefs.Flush();
    world.DestroyAll();
    order_.clear();
    systems_.clear();
    current_ = previous_;
}

Engine& Engine::Current() {
    if (!current_) throw std::logic_error("no engine is running");
    return *current_;
}

// By index: a system used for the first time inside another system's callback (a sound
// played from an animation event) is added to the list while it is being walked.
template <class Fn>
void Engine::ForEachSystem(Fn&& fn) {
    for (size_t i = 0; i < order_.size(); ++i) fn(*order_[i]);
}

void Engine::Step() {
    inFrame_ = true;
    clock.BeginFrame();

    // 1. An asynchronous load that may activate does so before anything else runs.
    scenes.AdvanceAsync(clock.RealFrameTime());
    // 2. Start hooks of components enabled since the last frame.
    world.RunStarts();
    // 3. Fixed steps.
    for (int n = clock.DueFixedSteps(); n > 0; --n) {
        clock.BeginFixedStep();
        world.RunPhysicsStep();
        ForEachSystem([&](EngineSystem& s) { s.OnFixedStep(clock.FixedStepSeconds()); });
        routines.RunFixedStep();
        clock.EndFixedStep();
    }
    // 4. Input edges.
    ForEachSystem([&](EngineSystem& s) { s.OnInputFrame(); });
    // 5. Frame hooks.
    world.RunFrame();
    // 6. Timed calls, waits that ended, then systems that follow the frame (agents).
    timedCalls.Run();
    world.RunDelayedDestroys();
    routines.RunFrame();
    ForEachSystem([&](EngineSystem& s) { s.OnAfterFrame(clock.FrameTime()); });
    // 7. Animators.
    ForEachSystem([&](EngineSystem& s) { s.OnAnimate(clock.FrameTime()); });
    // 8. Late frame hooks.
    world.RunLateFrame();
    // 9. Drawing, then routines waiting for the end of the frame.
    if (!app.headless())
        ForEachSystem([&](EngineSystem& s) { s.OnDraw(); });
    routines.RunEndOfFrame();
    // 10. Deferred destroys, a pending scene load, saved preferences.
    world.FlushDestroys();
    inFrame_ = false;
    scenes.RunPendingLoad();
    ForEachSystem([&](EngineSystem& s) { s.OnFrameEnd(); });
    if (app.quitRequested()) prefs.Flush();
    else prefs.FlushIfDue();
}

void Engine::Run(uint64_t frames) {
    for (uint64_t i = 0; i < frames && !app.quitRequested(); ++i) Step();
}

void Engine::SetAppPaused(bool paused) {
    if (app.paused() == paused) return;
    app.SetPausedFlag(paused);
    world.BroadcastAppPause(paused);
    if (paused) prefs.Flush();
}

void Engine::Quit() {
    app.Quit();
    prefs.Flush();
}

}  // namespace sv
