// `sarvorak balance` as a designer runs it: how many headless matches a second the command
// plays with one worker and with one worker per core. Each match is its own process with a new
// data folder, so this measures the whole cost: start, loading, the match and the summary.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Plays every campaign level once with `jobs` workers; false when the command did not run.
bool Sweep(int jobs, const fs::path& out, int& matches, double& seconds) {
    const std::string cmd = std::string("'") + SV_GAME_PATH + "' balance --levels 1-100 --seeds 1 --jobs " +
                            std::to_string(jobs) + " --out '" + out.string() + "' > /dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::FILE* f = std::fopen((out / "balance.json").c_str(), "r");
    if (!f) return false;
    const nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    std::fclose(f);
    if (j.is_discarded() || !j.contains("rows")) return false;
    matches = static_cast<int>(j["rows"].size());
    return rc != -1;
}

void BM_BalanceSweep(benchmark::State& state) {
    const int jobs = state.range(0) > 0 ? static_cast<int>(state.range(0))
                                        : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const fs::path out = fs::temp_directory_path() / ("sv-bench-balance-" + std::to_string(getpid()));
    int total = 0;
    double wall = 0;
    for (auto _ : state) {
        int matches = 0;
        double seconds = 0;
        if (!Sweep(jobs, out, matches, seconds)) {
            state.SkipWithError("the balance command did not run");
            break;
        }
        total += matches;
        wall += seconds;
        state.SetIterationTime(seconds);
    }
    std::error_code ec;
    fs::remove_all(out, ec);
    state.counters["workers"] = jobs;
    state.counters["matches_per_second"] = wall > 0 ? total / wall : 0;
    state.counters["seconds_per_1000"] = total > 0 ? 1000.0 * wall / total : 0;
}
// 1: one worker; 0: one per core.
BENCHMARK(BM_BalanceSweep)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
