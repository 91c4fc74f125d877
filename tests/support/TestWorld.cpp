/*
 * Gives each test its own data folder and engine; Restart replaces the engine but keeps the
 * folder.
 */
#include "support/TestWorld.hpp"

#include <atomic>
#include <random>
#include <unistd.h>

namespace svtest {

std::filesystem::path MakeTempFolder(const std::string& prefix) {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter separates calls within
    // one.
    auto dir = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void TestWorld::SetUp() {
    dataDir = MakeTempFolder();
    Restart();
}

void TestWorld::Restart() {
    // The old engine goes first, so two never share the data folder.
    engine.reset();
    sv::EngineOptions o;
    o.seed = seed;
    o.headless = true;
    o.dataFolder = dataDir;
    engine = std::make_unique<sv::Engine>(o);
}

void TestWorld::TearDown() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

}  // namespace svtest
