/*
 * Watches matches from outside and keeps a JSON record of each for the run's summary. AfterFrame
 * is meant to run once per frame: it notices when a play scene's GameManager appears, changes or
 * goes away, and calls Begin, Follow or End to match. Follow rewrites the current record from the
 * live game, End files it as it stands, and Summary joins the filed records with one still
 * running.
 */
#include "app/window/MatchWatch.hpp"

#include <cmath>

#include "app/SaveStatus.hpp"
#include "app/SummaryNumbers.hpp"
#include "content/SceneRegistry.hpp"
#include "match/LevelStats.hpp"
#include "match/LoadingScreen.hpp"
#include "match/MatchRules.hpp"
#include "match/MultiplayerMode.hpp"
#include "match/PracticeArena.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"

namespace app {
namespace {
namespace key = menus::prefkey;

}  // namespace

// Ending comes before beginning, so when one GameManager replaces another, the old record is filed
// and a new one is started within the same frame.
void MatchWatch::AfterFrame(sv::Engine& engine) {
    GameManager* gm =
        content::IsPlayScene(engine.scenes.ActiveIndex()) ? GameManager::instance.get() : nullptr;
    if (inMatch_ && (!gm || match_.get() != gm)) End(engine);
    if (!gm) return;
    if (!inMatch_) Begin(engine, *gm);
    Follow(engine, *gm);
}

// The starting time, frame and coins are taken here, since the later figures are measured against
// them.
void MatchWatch::Begin(sv::Engine& engine, GameManager& gm) {
    inMatch_ = true;
    match_ = sv::Ref<GameManager>(&gm);
    wasDown_ = false;
    startTime_ = engine.clock.Time();
    startFrame_ = engine.clock.FrameCount();
    const bool practice = engine.scenes.ActiveIndex() == content::kPracticeScene;
    std::string mode = MainMenuManager::otherModNum == 2
                           ? "endless"
                           : (MainMenuManager::otherModNum == 1 ? "tdm" : "campaign");
    // Environments count from 0 where scene indices are one higher: scene 3 is environment 2.
    int environment = engine.scenes.ActiveIndex() - 1;
    if (practice) {
        mode = "practice";
        // Practice has a scene of its own, so its index says nothing about the chosen environment;
        // that is worked out from the menu's selection instead.
        environment = LoadingScreen::BuildIndexFor(MainMenuManager::sceneNum, content::kFirstBattleScene) - 1;
    }
    nlohmann::json loadout = nlohmann::json::array();
    for (int s = 0; s < 3; ++s) loadout.push_back(engine.prefs.GetInt(key::SelectedWeapon(s)));
    // The result starts as "stopped" and keeps that value if the match goes away undecided.
    current_ = {{"mode", mode},
                {"level", mode == "campaign" ? engine.prefs.GetInt(key::LastPlayedLevel) : 0},
                {"environment", environment},
                {"result", "stopped"},
                {"kills", 0},
                {"headshots", 0},
                {"cash_pickups", 0},
                {"stars", 0},
                {"coins_before", engine.prefs.GetInt(key::Cash)},
                {"challenges", nlohmann::json::array()},
                {"loadout", loadout}};
    if (mode == "tdm" || mode == "practice") current_["deaths"] = current_["respawns"] = 0;
}

// Mostly copies current totals over the old ones, so it can run every frame without counting
// twice. Deaths and respawns in team deathmatch are the exception, being counted from changes.
void MatchWatch::Follow(sv::Engine& engine, GameManager& gm) {
    nlohmann::json& m = current_;
    const std::string mode = m["mode"];
    if (mode == "tdm") {
        // The flag is compared with its value in the previous frame. A run of false, true, true,
        // false adds one death on the second frame and one respawn on the fourth.
        if (const MultiplayerMode* mm = gm.Get<MultiplayerMode>()) {
            // Down and back up again; decided once its scoreboard is up.
            if (mm->shouldCheckForPlayerRespawning && !wasDown_) m["deaths"] = m["deaths"].get<int>() + 1;
            if (!mm->shouldCheckForPlayerRespawning && wasDown_) m["respawns"] = m["respawns"].get<int>() + 1;
            wasDown_ = mm->shouldCheckForPlayerRespawning;
            // Each side's score is the number of players the other side has lost.
            m["green_score"] = mm->totalRedPlayersKilled;
            m["red_score"] = mm->totalGreenPlayersKilled;
            m["kills"] = mm->killsByPlayer;
            // Written once: after the result leaves "stopped", later changes to the winner flag
            // are not looked at.
            if (m["result"] == "stopped" && mm->isFinished && mm->TdmStatsPanel &&
                mm->TdmStatsPanel->activeSelf())
                m["result"] = mm->greenwin ? "green_won" : "red_won";
        }
    } else if (mode == "practice") {
        if (const PracticeArena* arena = PracticeArena::instance.get()) {
            m["kills"] = arena->kills;
            m["deaths"] = arena->deaths;
            m["respawns"] = arena->respawns;
        }
    } else {
        m["kills"] = gm.levelKilledEnemies;
        // Decided, with its result panel up: won once the level-complete panel shows.
        const bool panel = (gm.CompletePanel && gm.CompletePanel->activeSelf()) ||
                           (gm.FailedPanel && gm.FailedPanel->activeSelf());
        // A win is final, but a loss is worked out again each frame and can still turn into a win
        // if the pre-complete panel shows. Without that panel, health below 1 means "died" and
        // anything else "time_out".
        if (gm.levelFinished && panel && m["result"] != "won") {
            if (gm.preLevelCompletePanel && gm.preLevelCompletePanel->activeSelf())
                m["result"] = "won";
            else
                m["result"] = gm.PlayerHealthValue() < 1 ? "died" : "time_out";
        }
        // Read again each frame after the win, so stars awarded later are still picked up.
        if (m["result"] == "won") m["stars"] = gm.TotalStars;
    }
    m["headshots"] = gm.headShots;
    m["cash_pickups"] = gm.cashPickUps;
    // Challenges are gathered only in campaign mode and only when the level has stats; otherwise
    // the list stays empty as Begin left it.
    if (const LevelStats* level = mode == "campaign" ? gm.CurrentLevelStats() : nullptr) {
        const match::MatchTally t = gm.Tally();
        nlohmann::json challenges = nlohmann::json::array();
        for (int c = 0; c < match::kChallengeCount; ++c) {
            const auto which = static_cast<match::Challenge>(c);
            // Challenges the level does not set are left out, so a position in the list is not the
            // challenge's number; "kind" tells them apart.
            if (!match::ChallengeSet(*level, which)) continue;
            challenges.push_back({{"kind", match::kChallengeNames[c]},
                                  {"needed", match::ChallengeNeeded(*level, which)},
                                  {"done", match::ChallengeDone(t, which)},
                                  {"met", m["result"] == "won" && match::ChallengeMet(*level, t, which)}});
        }
        // Replaces the whole list, built afresh above, so entries do not pile up from frame to
        // frame.
        m["challenges"] = challenges;
    }
    m["simulated_seconds"] = RoundedSeconds(engine.clock.Time() - startTime_);
    m["frames"] = engine.clock.FrameCount() - startFrame_;
    m["coins_after"] = engine.prefs.GetInt(key::Cash);
    m["player_level"] = engine.prefs.GetInt(key::PlayerLevel);
    m["player_progress"] = engine.prefs.GetInt(key::PlayerLevelProgress);
}

// Nothing is read from the game here, as its manager may already be gone; the record holds what
// the last Follow saw, including the final coins.
void MatchWatch::End(sv::Engine&) {
    done_.push_back(current_);
    inMatch_ = false;
    match_ = sv::Ref<GameManager>();
}

// The top level starts as a copy of the latest match, or empty if there was none, and then gets
// the figures for the run.
std::string MatchWatch::Summary(sv::Engine& engine, uint64_t seed, double wallSeconds) {
    std::vector<nlohmann::json> all = done_;
    if (inMatch_) all.push_back(current_);
    nlohmann::json j = all.empty() ? nlohmann::json::object() : all.back();
    j["route"] = "window";
    j["seed"] = seed;
    j["matches"] = all;
    j["final_scene"] = engine.scenes.ActiveIndex();
    // Time and frames here replace the match's own with those of the engine's clock; the per-match
    // figures remain under "matches".
    j["simulated_seconds"] = RoundedSeconds(engine.clock.Time());
    j["frames"] = engine.clock.FrameCount();
    j["wall_seconds"] = wallSeconds;
    const std::string saveFailure = SaveFailure(engine);
    j["saved"] = saveFailure.empty();
    if (!saveFailure.empty()) j["save_error"] = saveFailure;
    return j.dump();
}

}  // namespace app
