#include "app/Autoplay.hpp"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/HeadlessGame.hpp"
#include "app/Pilot.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "menus/DataPersistance.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/MenuStartKeys.hpp"
#include "menus/PlayerIdentity.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/DataFolder.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace app {
namespace {
namespace key = menus::prefkey;

// The loading panel's mapping from the menu's environment number to a build index.
int BuildIndexFor(float sceneNum) {
    for (int e = 1; e <= 5; ++e)
        if (sceneNum <= static_cast<float>(e)) return e + 1;
    return 2;
}

}  // namespace

int PrepareMatch(sv::Engine& engine, const AutoplayOptions& o) {
    static const std::vector<int> kWeapons = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const auto start = menus::InitialiseMenuStartKeys("ABCDEFGHIJKLMNOPQRSTUVWXYZ", kWeapons);
    // The name-entry panel opens on a first run; the pilot cancels it, as a hurried player would.
    if (start.openNameEntry) engine.prefs.SetString(key::PlayerName, menus::GenerateFallbackPlayerName());
    if (o.mode == "endless") {
        MainMenuManager::otherModNum = 2;
        engine.prefs.SetInt(key::EndlessMode, 1);
        MainMenuManager::sceneNum = static_cast<float>(o.environment > 0 ? o.environment : 1);
    } else {
        MainMenuManager::otherModNum = 0;
        engine.prefs.SetInt(key::EndlessMode, 0);
        engine.prefs.SetInt(key::LastPlayedLevel, o.level);
        MainMenuManager::sceneNum = static_cast<float>(o.level) / 20.0f;
        if (o.environment > 0) MainMenuManager::sceneNum = static_cast<float>(o.environment);
    }
    return BuildIndexFor(MainMenuManager::sceneNum);
}

AutoplayResult RunAutoplay(const AutoplayOptions& o) {
    AutoplayResult result;
    auto game = OpenHeadlessGame(o.seed, o.dataDir);
    if (!game) {
        result.status = 1;
        return result;
    }
    sv::Engine& engine = *game;
    const int buildIndex = PrepareMatch(engine, o);
    const int coinsAtStart = engine.prefs.GetInt(key::Cash);
    engine.scenes.Load(buildIndex);

    Pilot pilot(o.seed);
    const auto wallStart = std::chrono::steady_clock::now();
    std::string outcome = "stopped";
    double nextReport = 30;
    int stars = 0;
    while (engine.clock.Time() < o.maxSeconds && !engine.app.quitRequested()) {
        pilot.Act(engine);
        engine.Step();
        GameManager* gm = GameManager::instance.get();
        if (!gm) continue;
        if (!o.quiet && engine.clock.Time() >= nextReport) {
            nextReport += 30;
            std::fprintf(stderr, "[autoplay] t=%.0fs kills=%d health=%d\n", engine.clock.Time(), gm->levelKilledEnemies,
                         gm->PlayerHealthValue());
        }
        // Decided, and its result panel is up: the match is over.
        const bool panel = (gm->CompletePanel && gm->CompletePanel->activeSelf()) ||
                           (gm->FailedPanel && gm->FailedPanel->activeSelf());
        if (gm->levelFinished && panel) {
            if (gm->preLevelCompletePanel && gm->preLevelCompletePanel->activeSelf()) {
                outcome = "won";
                stars = gm->TotalStars;
            } else if (gm->PlayerHealthValue() < 1) {
                outcome = "died";
            } else {
                outcome = "time_out";
            }
            break;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    engine.prefs.Flush();
    GameManager* gm = GameManager::instance.get();
    nlohmann::json j = {
        {"mode", o.mode},
        {"level", o.mode == "endless" ? 0 : o.level},
        {"environment", buildIndex - 1},
        {"seed", o.seed},
        {"result", outcome},
        {"kills", gm ? gm->levelKilledEnemies : 0},
        {"headshots", gm ? gm->headShots : 0},
        {"stars", stars},
        {"coins_before", coinsAtStart},
        {"coins_after", engine.prefs.GetInt(key::Cash)},
        {"player_level", engine.prefs.GetInt(key::PlayerLevel)},
        {"player_progress", engine.prefs.GetInt(key::PlayerLevelProgress)},
        {"simulated_seconds", std::round(engine.clock.Time() * 1000.0) / 1000.0},
        {"frames", engine.clock.FrameCount()},
        {"wall_seconds", wall},
    };
    result.json = j.dump();
    return result;
}

}  // namespace app
