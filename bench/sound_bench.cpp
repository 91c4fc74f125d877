// What the window's sound costs: making the clips at start-up, and mixing a frame.
#include <benchmark/benchmark.h>

#include "app/window/AmbienceSynth.hpp"
#include "app/window/Mixer.hpp"
#include "app/window/MusicSynth.hpp"
#include "app/window/SoundBank.hpp"

namespace {

// Everything the scenes ask for, made once when the window opens.
void BM_MakeStandardClips(benchmark::State& state) {
    for (auto _ : state) {
        app::SoundBank bank(44100);
        benchmark::DoNotOptimize(bank.size());
    }
}
BENCHMARK(BM_MakeStandardClips)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MakeMusicLoop(benchmark::State& state) {
    const std::string style = app::MusicStyles()[size_t(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(app::SynthesizeMusic(style, 44100, 1).samples.data());
    state.SetLabel(style);
}
BENCHMARK(BM_MakeMusicLoop)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MakeAmbienceLoop(benchmark::State& state) {
    const std::string theme = app::AmbienceThemes()[size_t(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(app::SynthesizeAmbience(theme, 44100, 1).samples.data());
    state.SetLabel(theme);
}
BENCHMARK(BM_MakeAmbienceLoop)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

// A busy moment: music, ambience and a burst of shots through the limiter, one 60 Hz frame.
void BM_MixBusyFrameWithLimiter(benchmark::State& state) {
    app::SoundBank bank(44100);
    app::Mixer mixer(44100);
    mixer.Play(bank.Get("music_battle"), 1, 1, true);
    mixer.Play(bank.Get("ambience_4"), 0.5f, 1, true);
    std::vector<float> out(2 * 735);
    int n = 0;
    for (auto _ : state) {
        if (mixer.voiceCount() < size_t(state.range(0)))
            mixer.Play(bank.Get(n++ % 2 ? "M4A1_Shot" : "RocketBlast"));
        mixer.Mix(out.data(), 735);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBusyFrameWithLimiter)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
