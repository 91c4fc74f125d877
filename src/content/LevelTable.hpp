#pragma once
// The campaign's 100 levels and the endless tiers, read from data/levels.json and checked
// whole before the game starts.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "match/LevelStats.hpp"

namespace content {

// A level's values; the scene copies them onto the spawn point's LevelStats.
struct LevelRecord : LevelStatsValues {
    void ApplyTo(LevelStats& stats) const { static_cast<LevelStatsValues&>(stats) = *this; }
};

struct LevelTable {
    static constexpr int kChapters = 5;
    static constexpr int kLevelsPerChapter = 20;
    static constexpr int kEndlessTiers = 20;

    // chapters[c - 1][level - 1]
    std::vector<std::vector<LevelRecord>> chapters;
    // Shooting parameters only (accuracy, mode, rate); the rest stays 0.
    std::vector<LevelRecord> endless;

    const LevelRecord& Level(int chapter, int level) const { return chapters.at(chapter - 1).at(level - 1); }
};

// A table that cannot be used. The message names the file, the entry and the fault.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

LevelTable ParseLevelTable(const std::string& json, const std::string& fileName);
LevelTable LoadLevelTable(const std::filesystem::path& file);

// Where the game's data tables are: $SARVORAK_GAME_DATA, else the data/ folder of the source
// tree the program was built from.
std::filesystem::path DataTablesFolder();

}  // namespace content
