// Cost of a windowed frame: filling the draw list (no GL), whole drawn frames of the test arena
// and of the game's battle scene at 1280 x 720 (these need an X display: run under xvfb-run
// on a machine without one), text layout, and mixing a frame's worth of sound.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>

#include "BattleWindow.hpp"
#include "app/Autoplay.hpp"
#include "app/window/Mixer.hpp"
#include "app/window/SoundBank.hpp"
#include "app/window/TestArena.hpp"
#include "app/window/WindowedRun.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/render/gl/GlDrawer.hpp"
#include "platform/render/gl/TextLayout.hpp"

namespace {

// Measures what a window costs to fill, draw and sound. The arena and battle benchmarks open a
// session, run a few frames untimed where needed, then time Frame, glFinish and Present together,
// and read the renderer's counters after the loop. Building the draw list, laying out text and
// mixing sound are timed without a window. This helper adds up user and system CPU time over all
// threads of the process, and the soldiers benchmark takes its difference across the timed loop.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds are summed apart and joined at the end, so a microsecond sum above
    // one million needs no carry: 2 s + 1 s and 700000 + 600000 us give 3 + 1.3 = 4.3.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void BM_BuildArenaFrame(benchmark::State& state) {
    sv::Engine engine;
    auto& render = engine.System<sv::gl::GlRenderSystem>();
    app::BuildTestArena(engine, int(state.range(0)));
    engine.Step();
    for (auto _ : state) benchmark::DoNotOptimize(&render.BuildFrame());
    // The counters describe the last frame built. Reading passes[0] relies on the frame having at
    // least one pass.
    state.counters["meshes"] = double(render.frame().passes[0].meshes.size());
    state.counters["ui_vertices"] = double(render.frame().ui.vertices().size());
}
BENCHMARK(BM_BuildArenaFrame)->Arg(12)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_DrawArenaFrame(benchmark::State& state) {
    app::SessionOptions o = app::SessionOptions::Repeatable();
    const int crates = int(state.range(0));
    // The crate count is captured by value in both lambdas, since the inner one is stored with the
    // scene and must not depend on a local of the outer one.
    o.startScenes = [crates](sv::Engine& e) {
        e.scenes.Register(0, "Arena", [crates](sv::Engine& en) { app::BuildTestArena(en, crates); });
        e.scenes.Load(0);
    };
    std::string error;
    auto session = app::WindowedSession::Start(o, error);
    if (session) session->wantsPointerCapture = [] { return false; };
    if (!session) {
        // Without a display the benchmark is reported as skipped with the reason, and the return
        // keeps the null session from being used below.
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    // Three untimed frames take the first-use work out of the measurement.
    for (int i = 0; i < 3; ++i) {
        session->Frame();
        session->Present();
    }
    for (auto _ : state) {
        session->Frame();
        glFinish();  // the software renderer's work, not just the queueing of it
        session->Present();
    }
    // A rate counter is divided by the elapsed time, which is wall time here because of
    // UseRealTime: 120 iterations in 2 s show as 60.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = double(session->renderer().stats().drawCalls);
}
// Wall time is used because CPU time of the calling thread would miss work done on the renderer's
// threads.
BENCHMARK(BM_DrawArenaFrame)->Arg(12)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's own battle scene (campaign level 1), drawn at 1280 x 720.
void BM_DrawBattleFrame(benchmark::State& state) {
    auto session = svbench::OpenBattleWindow(state, {}, 1280, 720, 30);
    if (!session) return;
    for (auto _ : state) {
        session->Frame();
        glFinish();
        session->Present();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = double(session->renderer().stats().drawCalls);
    state.counters["meshes"] = double(session->renderer().stats().meshInstances);
}
BENCHMARK(BM_DrawBattleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A campaign match in arena `env` at the given window height (16:9), with eight soldiers
// placed 8 to 22 m ahead of the player, all in view: what the drawer costs a player at its busiest.
void BM_DrawArenaWithSoldiers(benchmark::State& state) {
    const int env = int(state.range(0)), height = int(state.range(1));
    app::AutoplayOptions m;
    // The first level of each block of 20: arena 1 gives level 1, arena 3 gives level 41.
    m.level = (env - 1) * 20 + 1;
    m.environment = env;
    // Multiplying before dividing keeps the integer width exact: 720 gives 1280 and 1080 gives
    // 1920.
    auto session = svbench::OpenBattleWindow(state, m, height * 16 / 9, height);
    if (!session) return;
    GameManager* gm = GameManager::instance.get();
    // All three are used below: the manager, Enemies[0] as the template to spawn, and the player
    // as the point of reference.
    if (!gm || gm->Enemies.empty() || !gm->Player) {
        state.SkipWithError("no match manager, soldier template or player in the battle scene");
        return;
    }
    // Spawning is turned off before the present soldiers are removed, so that no new ones join the
    // eight placed below.
    gm->SpawnEnemies = false;
    for (sv::SceneObject* ai : sv::engine().world.FindAllWithTag("AI"))
        if (auto* a = ai->Get<sv::squad::SquadAgent>()) a->DestroyNow();
    const sv::Transform& player = *gm->Player;
    sv::Vector3 ahead = player.forward();
    // Flattened and normalised again so that a tilted view does not shorten the distances.
    ahead.y = 0;
    ahead = sv::math::Normalized(ahead);
    // A quarter turn in the ground plane: ahead (0, 0, 1) gives side (1, 0, 0).
    const sv::Vector3 side(ahead.z, 0, -ahead.x);
    auto* nav = sv::engine().FindSystem<sv::NavSystem>();
    for (int i = 0; i < 8; ++i) {
        // Each soldier is 2 m farther than the one before, in four columns 3 m apart. Soldier 0 is
        // 8 m ahead and 4.5 m to the negative side; soldier 5 is 18 m ahead and 1.5 m to that
        // side; soldier 7 is 22 m ahead and 4.5 m to the other.
        sv::Vector3 at =
            player.position() + ahead * (8.0f + 2.0f * float(i)) + side * (float(i % 4) - 1.5f) * 3.0f;
        sv::NavHit hit;
        // Moves the spot onto the navigation area if a point is found within 4 m; otherwise the
        // computed spot is kept.
        if (nav && nav->NearestPoint(at, hit, 4.0f)) at = hit.position;
        sv::Spawn(gm->Enemies[0], at, sv::math::LookRotation(player.position() - at));
    }
    for (int i = 0; i < 5; ++i) {
        session->Frame();
        session->Present();
    }
    // The software renderer's threads share the machine: their CPU time per frame, summed, is
    // the work a frame takes however busy the machine is.
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        session->Frame();
        glFinish();
        session->Present();
    }
    // CPU seconds over the loop become milliseconds per frame: 3 s over 100 frames is 30 ms. This
    // can exceed the frame's wall time because threads run side by side. The max avoids a division
    // by zero.
    state.counters["all_threads_cpu_ms"] =
        (ProcessCpuSeconds() - cpuBefore) * 1000.0 / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = double(session->renderer().stats().drawCalls);
    state.counters["meshes"] = double(session->renderer().stats().meshInstances);
    state.counters["shadow_casters"] = double(session->renderer().stats().shadowCasters);
    // Counted from the world rather than assumed to be eight, so a soldier lost or left over shows
    // in the result.
    state.counters["soldiers"] = double(sv::engine().world.FindAllWithTag("AI").size());
}
// Six runs: the five arenas at 720, then arena 2 again at 1080 to show the cost of more pixels.
BENCHMARK(BM_DrawArenaWithSoldiers)
    ->ArgsProduct({{1, 2, 3, 4, 5}, {720}})
    ->Args({2, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LayoutHudTexts(benchmark::State& state) {
    sv::gl::FontAtlas fonts;
    if (!fonts.ok()) {
        state.SkipWithError(fonts.error().c_str());
        return;
    }
    const std::vector<std::vector<sv::gl::TextSpan>> texts = {
        {{"02:35", sv::Color::White(), 34, true}},
        {{"30", sv::Color::White(), 40, true}, {" / 90", sv::Color::White(), 26}},
        {{"Kills ", sv::Color::White(), 22},
         {"3", sv::Color(1, 0.6f, 0), 22, true},
         {"/10", sv::Color::White(), 22}},
        {{"      Kill 10 enemies\n      Headshot 3 enemies\n      Win within 120 seconds", sv::Color::White(),
          20}},
    };
    std::vector<sv::gl::GlyphQuad> out;
    for (auto _ : state) {
        // Cleared once per pass, not per text, so the quads of all four texts collect in one
        // vector whose storage is kept between passes.
        out.clear();
        for (const auto& t : texts) sv::gl::LayoutText(fonts, t, {0, 0, 400, 200}, {}, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(texts.size()));
}
BENCHMARK(BM_LayoutHudTexts)->Unit(benchmark::kMicrosecond);

void BM_MixOneFrameOfSound(benchmark::State& state) {
    app::SoundBank bank(44100);
    app::Mixer mixer(44100);
    const int voices = int(state.range(0));
    // The third argument grows by 0.01 per voice, from 1.00 to 1.15 with 16 voices, so the voices
    // are not identical copies.
    for (int i = 0; i < voices; ++i) mixer.Play(bank.Get("BattleMusic"), 0.5f, 1.0f + 0.01f * float(i), true);
    // At 44100 samples a second, 1/60 s is 735 sample frames, and two channels make 1470 floats.
    // Mix is given the count of frames, not of floats, so the buffer must hold twice that number.
    std::vector<float> out(2 * 735);  // 1/60 s
    for (auto _ : state) {
        mixer.Mix(out.data(), 735);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixOneFrameOfSound)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
