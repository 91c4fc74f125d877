// Team deathmatch: the cost of a frame with both teams full (the shipped team size: the player
// with four green bots against five red ones) fighting, and a whole match played by the pilot,
// with its speed over real time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/Autoplay.hpp"
#include "app/Pilot.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "match/MultiplayerMode.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/kits/squad/SquadAgent.hpp"

namespace {

// Plays team deathmatch without a window, once as single frames and once as whole matches.
// StartTdm loads the match scene, runs one frame and hands back the mode controller, or null if
// there is none, which both benchmarks check. From then on the pilot acts before each engine step.
// Scenes must be registered on the engine before StartTdm is called.
MultiplayerMode* StartTdm(sv::Engine& engine, uint64_t seed) {
    app::AutoplayOptions o;
    o.mode = "tdm";
    o.environment = 1;
    o.seed = seed;
    engine.scenes.Load(app::PrepareMatch(engine, o));
    engine.Step();
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->Get<MultiplayerMode>() : nullptr;
}

// Counts objects tagged AI that have a SquadAgent and are not dead; tagged objects without that
// component are skipped.
int LiveBots(sv::Engine& engine) {
    int n = 0;
    for (sv::SceneObject* ai : engine.world.FindAllWithTag("AI"))
        if (auto* a = ai->Get<sv::squad::SquadAgent>(); a && !a->dead()) ++n;
    return n;
}

void BM_TdmFrame(benchmark::State& state) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    // Static, so the data is loaded once even when the library calls this function again to settle
    // its iteration count.
    static auto data = content::LoadGameData();
    sv::Engine engine;
    content::RegisterScenes(engine, data);
    MultiplayerMode* mm = StartTdm(engine, 1);
    if (!mm) {
        state.SkipWithError("no team deathmatch controller");
        return;
    }
    // A match that never ends while it is measured; the pilot fights as in play.
    mm->maxPlayersAllowedPerTDM = 1 << 30;
    app::Pilot pilot(1);
    // 600 untimed frames, ten seconds at 60 Hz, let the fight develop first.
    for (int i = 0; i < 60 * 10; ++i) {
        pilot.Act(engine);
        engine.Step();
    }
    double bots = 0;
    for (auto _ : state) {
        pilot.Act(engine);
        engine.Step();
        // The sum becomes an average per frame, which shows how full the teams were while timing
        // ran.
        bots += LiveBots(engine);
    }
    state.counters["live_bots"] = bots / static_cast<double>(state.iterations());
    // This static outlives the engine, so it is reset for whatever benchmark runs next.
    MainMenuManager::otherModNum = 0;
}
BENCHMARK(BM_TdmFrame)->Unit(benchmark::kMicrosecond);

void BM_TdmWholeMatch(benchmark::State& state) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    static auto data = content::LoadGameData();
    double simulated = 0, wall = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        sv::Engine engine;
        content::RegisterScenes(engine, data);
        engine.random.Seed(seed);
        MultiplayerMode* mm = StartTdm(engine, seed);
        if (!mm) {
            state.SkipWithError("no team deathmatch controller");
            return;
        }
        // The seed advances only here, after the engine and the match have used it, so all three
        // share one seed and the three iterations play seeds 1, 2 and 3.
        app::Pilot pilot(seed++);
        const auto start = std::chrono::steady_clock::now();
        const double t0 = engine.clock.Time();
        // A match that does not finish is cut off after 900 simulated seconds.
        while (!mm->isFinished && engine.clock.Time() - t0 < 900) {
            pilot.Act(engine);
            engine.Step();
        }
        // Covers the match loop alone, without engine set-up. A match of 600 simulated seconds
        // played in 2 s would report a speedup of 300.
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += engine.clock.Time() - t0;
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["speedup_over_real_time"] = wall > 0 ? simulated / wall : 0;
    MainMenuManager::otherModNum = 0;
}
BENCHMARK(BM_TdmWholeMatch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
