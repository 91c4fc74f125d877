// Frame cost of the core: hooks over many objects, and many suspended routines.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.hpp"

namespace {

class Spinner : public sv::Component {
public:
    // Scaling by frame time makes the rate 90 per second whatever the step: a 1/60 s frame adds
    // 1.5.
    void OnFrame() override { angle += sv::Time().FrameTime() * 90.0f; }
    float angle = 0;
};

class Waiter : public sv::Component {
public:
    // Never finishes: each pass counts once and suspends until the next frame, so the number of
    // waiting routines stays constant while measured.
    sv::Routine Loop() {
        for (;;) {
            ++resumes;
            co_await sv::NextFrame();
        }
    }
    int resumes = 0;
};

void BM_FrameWithHookedObjects(benchmark::State& state) {
    sv::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& o = engine.world.Create("o" + std::to_string(i));
        o.AddComponent<Spinner>();
    }
    // One untimed step takes the first-frame work of the new objects out of the measurement.
    engine.Step();
    for (auto _ : state) engine.Step();
    // An item is one object in one frame, so with 1000 objects 50 iterations count as 50000 items.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithHookedObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ResumeSuspendedRoutines(benchmark::State& state) {
    sv::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& w = engine.world.Create("w" + std::to_string(i)).AddComponent<Waiter>();
        w.StartRoutine(w.Loop());
    }
    engine.Step();
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResumeSuspendedRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TimedCallsDue(benchmark::State& state) {
    sv::Engine engine;
    struct Caller : sv::Component {
        int n = 0;
        void OnCreate() override {
            // The repeating schedule names its target by string, so the method is exposed under
            // the same name that ScheduleRepeating is given.
            Expose("Ping", std::function<void(const sv::NamedArg&)>([this](const sv::NamedArg&) { ++n; }));
        }
    };
    for (int i = 0; i < 1000; ++i) {
        auto& c = engine.world.Create("c").AddComponent<Caller>();
        // No initial delay and a period of 1/60 s, so at 60 steps per second each of the 1000
        // objects has about one call due per frame.
        c.ScheduleRepeating("Ping", 0.0f, 1.0f / 60.0f);
    }
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_TimedCallsDue)->Unit(benchmark::kMicrosecond);

}  // namespace
