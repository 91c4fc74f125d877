// The title sequence: what painting one of its frames costs (windowed runs only, once per video
// frame shown), and the headless start-up it holds: frames from build index 0 to the menu and
// the cost of one start-up frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/HeadlessGame.hpp"
#include "content/SceneRegistry.hpp"
#include "content/startup/SplashSequence.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace {

void BM_TitleFramePaint(benchmark::State& state) {
    auto source = content::MakeTitleSequence();
    std::vector<uint8_t> px;
    source->PaintFrame(0, px);  // the still background, made once
    const int frames = content::TitleSequenceClip().frameCount();
    int i = 0;
    for (auto _ : state) {
        source->PaintFrame(i, px);
        benchmark::DoNotOptimize(px.data());
        i = (i + 1) % frames;
    }
}
BENCHMARK(BM_TitleFramePaint)->Unit(benchmark::kMicrosecond);

void BM_HeadlessStartupToMenu(benchmark::State& state) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    double frames = 0, startupFrameUs = 0, startupCount = 0;
    for (auto _ : state) {
        auto engine = app::OpenHeadlessGame(1, std::string("/tmp/sv-bench-splash"));
        int n = 0;
        while (engine->scenes.ActiveIndex() != content::kMainMenuScene && n < 2000) {
            const auto t0 = std::chrono::steady_clock::now();
            engine->Step();
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            if (engine->scenes.ActiveIndex() == content::kStartupScene) {
                startupFrameUs += us;
                ++startupCount;
            }
            ++n;
        }
        frames += n;
    }
    state.counters["frames_to_menu"] = frames / double(state.iterations());
    state.counters["startup_frame_us"] = startupCount > 0 ? startupFrameUs / startupCount : 0;
}
BENCHMARK(BM_HeadlessStartupToMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
