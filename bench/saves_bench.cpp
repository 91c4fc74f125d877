// Cost of the star file: reads as the menu and the match make them, saves, and the codec.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "menus/DataPersistance.hpp"
#include "menus/StarFileCodec.hpp"
#include "platform/core/Engine.hpp"

namespace {
namespace fs = std::filesystem;

// An engine on a fresh data folder with a star file of a player half-way through the campaign.
struct Saves {
    fs::path dir;
    std::unique_ptr<sv::Engine> engine;
    DataPersistance* dp = nullptr;

    explicit Saves(bool savedLongAgo) {
        std::string tmpl = (fs::temp_directory_path() / "sv-saves-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        sv::EngineOptions o;
        o.dataFolder = dir;
        engine = std::make_unique<sv::Engine>(o);
        dp = &engine->world.Create("DataPersistance").AddComponent<DataPersistance>();
        for (int i = 0; i < 50; ++i) dp->SaveData(i, 1 + i % 3);
        // The usual case: the file was written in an earlier session, not in the last seconds.
        if (savedLongAgo) {
            const fs::path f = dir / menus::kStarFileName;
            timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
            ::utimensat(AT_FDCWD, f.c_str(), old, 0);
        }
    }
    ~Saves() {
        engine.reset();
        fs::remove_all(dir);
    }
};

void BM_LoadData(benchmark::State& state) {
    Saves s(true);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.dp->LoadData(i));
        i = (i + 1) % 100;
    }
}
BENCHMARK(BM_LoadData);

// A file written in the last two seconds is parsed on every read.
void BM_LoadDataJustSaved(benchmark::State& state) {
    Saves s(false);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.dp->LoadData(i));
        i = (i + 1) % 100;
    }
}
BENCHMARK(BM_LoadDataJustSaved);

// The menu start: one read per level of three chapters.
void BM_MenuStartReads(benchmark::State& state) {
    Saves s(true);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < 60; ++i) sum += s.dp->LoadData(i);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MenuStartReads);

// Includes the flush to disk that makes a save survive a crash.
void BM_SaveData(benchmark::State& state) {
    Saves s(true);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.dp->SaveData(i, 3));
        i = (i + 1) % 100;
    }
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

void BM_EncodeStarFile(benchmark::State& state) {
    GamaData d;
    for (size_t i = 0; i < d.Stars.size(); ++i) d.Stars[i] = static_cast<int32_t>(i % 4);
    for (auto _ : state) benchmark::DoNotOptimize(menus::EncodeStarFile(d));
}
BENCHMARK(BM_EncodeStarFile);

void BM_DecodeStarFile(benchmark::State& state) {
    GamaData d;
    for (size_t i = 0; i < d.Stars.size(); ++i) d.Stars[i] = static_cast<int32_t>(i % 4);
    const std::string bytes = menus::EncodeStarFile(d);
    for (auto _ : state) benchmark::DoNotOptimize(menus::DecodeStarFile(bytes));
}
BENCHMARK(BM_DecodeStarFile);

}  // namespace
