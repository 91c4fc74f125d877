#pragma once
// Every data table the game reads, loaded and checked once at start-up.
#include <filesystem>
#include <memory>

#include "content/EnvironmentTable.hpp"
#include "content/LevelTable.hpp"
#include "content/TdmTable.hpp"
#include "content/StoreTable.hpp"
#include "content/TipsTable.hpp"
#include "content/WeaponTable.hpp"

namespace content {

struct GameData {
    LevelTable levels;
    EnvironmentTable environments;
    WeaponTable weapons;
    TipsTable tips;
    TdmTable tdm;
    StoreTable store;
};

// Throws DataError naming the file, the entry and the fault.
std::shared_ptr<const GameData> LoadGameData(const std::filesystem::path& folder = DataTablesFolder());

}  // namespace content
