/*
 * Loads the six data tables from one folder and hands them back as a single shared, read-only
 * object.
 */
#include "content/GameData.hpp"

namespace content {

std::shared_ptr<const GameData> LoadGameData(const std::filesystem::path& folder) {
    auto data = std::make_shared<GameData>();
    data->levels = LoadLevelTable(folder / "levels.json");
    data->environments = LoadEnvironmentTable(folder / "environments.json");
    data->weapons = LoadWeaponTable(folder / "weapons.json");
    data->tips = LoadTipsTable(folder / "tips.json");
    data->tdm = LoadTdmTable(folder / "teamdeathmatch.json");
    data->store = LoadStoreTable(folder / "store.json");
    // Runs last because it compares two tables, so both must already be loaded.
    CheckStoreAgainstWeapons(data->store, data->weapons, (folder / "store.json").string());
    return data;
}

}  // namespace content
