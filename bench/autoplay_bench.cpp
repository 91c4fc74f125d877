// A whole campaign level-1 match played headless by the pilot: how much faster than real time
// it runs, the mean and 99th-percentile frame cost, and the peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/Autoplay.hpp"
#include "app/HeadlessGame.hpp"
#include "app/Pilot.hpp"
#include "match/GameManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace {

// Each iteration plays one match on a new engine, and the frame times of all iterations go into
// one list, so the mean and percentile describe frames, not matches.
void BM_CampaignLevelOneMatch(benchmark::State& state) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    std::vector<double> frameMicros;
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        auto engine = app::OpenHeadlessGame(1, std::string("/tmp/sv-bench-autoplay"));
        // Every run opens the same folder, so stored preferences are wiped before the match is
        // prepared and one run's progress can't carry into the next.
        engine->prefs.DeleteAll();
        engine->Step();
        app::AutoplayOptions o;
        engine->scenes.Load(app::PrepareMatch(*engine, o));
        app::Pilot pilot(1);
        const auto start = std::chrono::steady_clock::now();
        // Simulated seconds, not real ones: a match that never reaches its complete panel stops
        // here at 900.
        while (engine->clock.Time() < 900) {
            const auto t0 = std::chrono::steady_clock::now();
            pilot.Act(*engine);
            engine->Step();
            frameMicros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            auto* gm = GameManager::instance.get();
            if (gm && gm->levelFinished && gm->CompletePanel && gm->CompletePanel->activeSelf()) break;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += engine->clock.Time();
    }
    // The percentile below is read by position, which needs ascending order.
    std::sort(frameMicros.begin(), frameMicros.end());
    double sum = 0;
    for (double f : frameMicros) sum += f;
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // Simulated over real seconds: 120 s of play computed in 4 s gives 30.
    state.counters["speedup"] = wall > 0 ? simulated / wall : 0;
    state.counters["frame_mean_us"] = frameMicros.empty() ? 0 : sum / static_cast<double>(frameMicros.size());
    // The index is truncated: with 1000 frames, 0.99 * 999 = 989.01 picks element 989.
    state.counters["frame_p99_us"] =
        frameMicros.empty() ? 0 : frameMicros[static_cast<size_t>(0.99 * static_cast<double>(frameMicros.size() - 1))];
    // Linux reports ru_maxrss in kilobytes. It is the peak of the whole process, so benchmarks run
    // earlier in it count too.
    state.counters["peak_rss_mb"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
    state.counters["frames"] = static_cast<double>(frameMicros.size()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CampaignLevelOneMatch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
