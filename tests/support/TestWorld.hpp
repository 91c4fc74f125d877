#pragma once
// A fresh engine for one test: fixed frame time, a seeded random source and a temporary
// data folder that is removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/Engine.hpp"

namespace svtest {

std::filesystem::path MakeTempFolder(const std::string& prefix = "sv-test");

class TestWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Recreates the engine, as a second run of the game on the same data folder would.
    void Restart();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step();
    }
    // Steps until pred holds or maxFrames have run; true if it held.
    template <class Pred>
    bool StepUntil(Pred pred, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            engine->Step();
        }
        return pred();
    }
    sv::World& world() { return engine->world; }

    std::filesystem::path dataDir;
    uint64_t seed = 12345;
    std::unique_ptr<sv::Engine> engine;
};

}  // namespace svtest
