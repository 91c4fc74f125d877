/*
 * Brings the game up step by step for a run without a window. The cheap checks on the folder, the
 * save files and the tables come before the engine is made, so a failure leaves no engine behind,
 * only a line on stderr and nullptr.
 */
#include "app/HeadlessGame.hpp"

#include "app/SaveStatus.hpp"

#include <cstdio>

#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "platform/core/DataFolder.hpp"
#include "platform/core/Engine.hpp"

namespace app {

std::shared_ptr<const content::GameData> LoadTablesOrSay() {
    try {
        // Only a DataError becomes a message and nullptr; other exceptions pass on to the caller.
        return content::LoadGameData();
    } catch (const content::DataError& e) {
        std::fprintf(stderr, "sarvorak: %s\n", e.what());
        return nullptr;
    }
}

std::unique_ptr<sv::Engine> OpenHeadlessGame(uint64_t seed, const std::optional<std::string>& dataDir) {
    const auto folder = sv::ResolveDataFolder(dataDir);
    std::string err;
    if (!sv::EnsureFolder(folder, &err)) {
        std::fprintf(stderr, "sarvorak: %s\n", err.c_str());
        return nullptr;
    }
    if (!SaveFilesReadable(folder, err)) {
        std::fprintf(stderr, "sarvorak: %s\n", err.c_str());
        return nullptr;
    }
    const std::shared_ptr<const content::GameData> data = LoadTablesOrSay();
    // No message here, since LoadTablesOrSay has already printed the reason.
    if (!data) return nullptr;
    sv::EngineOptions eo;
    eo.seed = seed;
    eo.headless = true;
    eo.dataFolder = folder;
    auto engine = std::make_unique<sv::Engine>(eo);
    content::RegisterScenes(*engine, data);
    engine->scenes.Load(content::kStartupScene);
    return engine;
}

}  // namespace app
