#include "app/Autoplay.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/HeadlessGame.hpp"
#include "app/MenuPilot.hpp"
#include "app/Pilot.hpp"
#include "app/Replay.hpp"
#include "app/SaveStatus.hpp"
#include "app/SummaryNumbers.hpp"
#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "match/LevelStats.hpp"
#include "match/LoadingScreen.hpp"
#include "match/MatchRules.hpp"
#include "match/MultiplayerMode.hpp"
#include "match/OnLevelFinish.hpp"
#include "match/PracticeArena.hpp"
#include "menus/DataPersistance.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/MenuStartKeys.hpp"
#include "menus/PlayerIdentity.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/DataFolder.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"

namespace app {
namespace {
namespace key = menus::prefkey;

// One match as the summary reports it.
struct MatchRecord {
    std::string mode = "campaign";
    int level = 0;
    int environment = 0;
    std::string result = "stopped";
    int kills = 0, headshots = 0, stars = 0;
    int cashPickups = 0;  // counted into the pay-out as kills are
    int coinsBefore = 0, coinsAfter = 0, playerLevel = 0, playerProgress = 0;
    // Practice and team deathmatch: the player goes down and comes back (-1: not counted).
    int deaths = -1, respawns = -1;
    double seconds = 0;
    uint64_t frames = 0;
    uint64_t loadingFrames = 0;         // the loading panel's frames from the menu to this match
    std::string leftBy;                 // the results panel's button that ended it
    std::vector<std::string> menuPath;  // the menu's controls pressed on the way to it
    std::string pilot = "average";
    PilotTally tally;
    int grenades = 0, medkits = 0;  // what the pilot used, by tapping their buttons
    bool crate = false;             // a supply crate's reward collected
    bool pauseChecked = false;      // paused once and saw the clock stand still
    bool resultsRead = false;       // the results screen counted to its end
    // The level's star challenges: what each needs, what the match did, met or not (a lost
    // match meets none).
    nlohmann::json challenges = nlohmann::json::array();
    // Team deathmatch: the team scores (the other side's deaths).
    int greenScore = 0, redScore = 0;
    int coinsSpent = 0;            // in the stores on the way to it
    std::array<int, 3> loadout{};  // the saved slots it started with

    nlohmann::json Json() const {
        nlohmann::json j = CommonJson();
        if (mode == "tdm") {
            j["green_score"] = greenScore;
            j["red_score"] = redScore;
            j["deaths"] = deaths;
            j["respawns"] = respawns;
        }
        return j;
    }
    nlohmann::json CommonJson() const {
        return {{"mode", mode},
                {"level", level},
                {"environment", environment},
                {"result", result},
                {"kills", kills},
                {"headshots", headshots},
                {"cash_pickups", cashPickups},
                {"stars", stars},
                {"coins_before", coinsBefore},
                {"coins_after", coinsAfter},
                {"player_level", playerLevel},
                {"player_progress", playerProgress},
                {"simulated_seconds", RoundedSeconds(seconds)},
                {"frames", frames},
                {"loading_frames", loadingFrames},
                {"left_by", leftBy},
                {"menu_path", menuPath},
                {"pilot", pilot},
                {"challenges", challenges},
                {"shots", tally.shots},
                {"hits", tally.hits},
                {"damage_taken", RoundedSeconds(tally.damageTaken)},
                {"damage_dealt", RoundedSeconds(tally.damageDealt)},
                {"grenades_used", grenades},
                {"medkits_used", medkits},
                {"crate_collected", crate},
                {"pause_checked", pauseChecked},
                {"results_read", resultsRead},
                {"coins_spent", coinsSpent},
                {"loadout", loadout}};
    }
    // Practice has no end: what the run went through instead.
    void AddPractice(nlohmann::json& j) const {
        if (deaths < 0) return;
        j["deaths"] = deaths;
        j["respawns"] = respawns;
    }
};

void StepFrame(sv::Engine& engine, const AutoplayOptions& o) {
    if (o.step)
        o.step(engine);
    else
        engine.Step();
}

// The pilot plays the match that has just been loaded until its results panel is up, or until
// the match has run for maxSeconds.
MatchRecord PlayMatch(sv::Engine& engine, uint64_t seed, const AutoplayOptions& o) {
    MatchRecord m;
    m.environment = engine.scenes.ActiveIndex() - 1;
    m.mode = MainMenuManager::otherModNum == 2 ? "endless"
                                               : (MainMenuManager::otherModNum == 1 ? "tdm" : "campaign");
    const bool practice = engine.scenes.ActiveIndex() == content::kPracticeScene;
    if (practice) {
        m.mode = "practice";
        m.environment =
            LoadingScreen::BuildIndexFor(MainMenuManager::sceneNum, content::kFirstBattleScene) - 1;
    }
    m.level = m.mode == "campaign" ? engine.prefs.GetInt(key::LastPlayedLevel) : 0;
    bool wasDown = false;
    if (m.mode == "tdm") m.deaths = m.respawns = 0;
    m.coinsBefore = engine.prefs.GetInt(key::Cash);
    for (int s = 0; s < 3; ++s)
        m.loadout[static_cast<size_t>(s)] = engine.prefs.GetInt(key::SelectedWeapon(s));
    PilotSettings skill;
    PilotSettings::ForSkill(o.pilot, skill);
    m.pilot = o.pilot;
    Pilot pilot(seed, skill);
    const double start = engine.clock.Time();
    const uint64_t firstFrame = engine.clock.FrameCount();
    double nextReport = start + 30;
    // A match held paused (time scale 0) never uses up its simulated time: the unscaled clock
    // bounds the run too.
    const double realStart = engine.clock.RealTime();
    while (engine.clock.Time() - start < o.maxSeconds &&
           engine.clock.RealTime() - realStart < o.maxSeconds * 2 + 60 && !engine.app.quitRequested()) {
        pilot.Act(engine);
        StepFrame(engine, o);
        GameManager* gm = GameManager::instance.get();
        if (!gm) continue;
        if (!o.quiet && engine.clock.Time() >= nextReport) {
            nextReport += 30;
            std::fprintf(stderr, "[autoplay] level %d t=%.0fs kills=%d health=%d\n", m.level,
                         engine.clock.Time() - start, gm->levelKilledEnemies, gm->PlayerHealthValue());
        }
        if (const MultiplayerMode* mm = gm->Get<MultiplayerMode>(); mm && m.mode == "tdm") {
            // Down and back up again; the match is over once its scoreboard is up.
            if (mm->shouldCheckForPlayerRespawning && !wasDown) ++m.deaths;
            if (!mm->shouldCheckForPlayerRespawning && wasDown) ++m.respawns;
            wasDown = mm->shouldCheckForPlayerRespawning;
            m.greenScore = mm->totalRedPlayersKilled;
            m.redScore = mm->totalGreenPlayersKilled;
            m.kills = mm->killsByPlayer;
            if (mm->isFinished && mm->TdmStatsPanel && mm->TdmStatsPanel->activeSelf()) {
                m.result = mm->greenwin ? "green_won" : "red_won";
                break;
            }
            continue;
        }
        // Decided, and its result panel is up: the match is over.
        const bool panel = (gm->CompletePanel && gm->CompletePanel->activeSelf()) ||
                           (gm->FailedPanel && gm->FailedPanel->activeSelf());
        if (gm->levelFinished && panel) {
            // Reads the results to their end (the pilot closes a level-up note on the way).
            sv::SceneObject* shown = gm->CompletePanel && gm->CompletePanel->activeSelf()
                                         ? gm->CompletePanel.get()
                                         : gm->FailedPanel.get();
            const OnLevelFinish* results = shown ? shown->Get<OnLevelFinish>() : nullptr;
            // Bounded in frames, not game time: a panel that stops the clock over the results
            // (a crate's reward opened as the level ends) must not hold the run for ever.
            for (int frame = 0;
                 results && !results->finished() && frame < 40 * 60 && !engine.app.quitRequested(); ++frame) {
                pilot.Act(engine);
                StepFrame(engine, o);
            }
            m.resultsRead = results && results->finished();
            if (gm->preLevelCompletePanel && gm->preLevelCompletePanel->activeSelf()) {
                m.result = "won";
                m.stars = gm->TotalStars;
            } else if (gm->PlayerHealthValue() < 1) {
                m.result = "died";
            } else {
                m.result = "time_out";
            }
            break;
        }
    }
    if (GameManager* gm = GameManager::instance.get()) {
        if (m.mode != "tdm") m.kills = gm->levelKilledEnemies;
        m.headshots = gm->headShots;
        if (const LevelStats* level = m.mode == "campaign" ? gm->CurrentLevelStats() : nullptr) {
            const match::MatchTally t = gm->Tally();
            for (int c = 0; c < match::kChallengeCount; ++c) {
                const auto which = static_cast<match::Challenge>(c);
                if (!match::ChallengeSet(*level, which)) continue;
                m.challenges.push_back({{"kind", match::kChallengeNames[c]},
                                        {"needed", match::ChallengeNeeded(*level, which)},
                                        {"done", match::ChallengeDone(t, which)},
                                        {"met", m.result == "won" && match::ChallengeMet(*level, t, which)}});
            }
        }
        m.cashPickups = gm->cashPickUps;
    }
    m.tally = pilot.tally();
    if (const PracticeArena* arena = practice ? PracticeArena::instance.get() : nullptr) {
        m.kills = arena->kills;
        m.deaths = arena->deaths;
        m.respawns = arena->respawns;
    }
    m.grenades = pilot.hands().grenadesThrown();
    m.medkits = pilot.hands().medkitsUsed();
    m.crate = pilot.hands().crateCollected();
    m.pauseChecked = pilot.hands().pauseChecked();
    m.seconds = engine.clock.Time() - start;
    m.frames = engine.clock.FrameCount() - firstFrame;
    m.coinsAfter = engine.prefs.GetInt(key::Cash);
    m.playerLevel = engine.prefs.GetInt(key::PlayerLevel);
    m.playerProgress = engine.prefs.GetInt(key::PlayerLevelProgress);
    return m;
}

// The whole run as one JSON object: the last match's fields at the top (what a one-match run
// reports), every match under "matches", the run's totals.
std::string Summary(const std::string& route, const AutoplayOptions& o,
                    const std::vector<MatchRecord>& matches, sv::Engine& engine, double wall,
                    const std::string& error) {
    nlohmann::json j = matches.empty() ? MatchRecord{}.Json() : matches.back().Json();
    j.erase("loading_frames");
    j.erase("left_by");
    j.erase("menu_path");
    j["route"] = route;
    j["seed"] = o.seed;
    j["matches"] = nlohmann::json::array();
    if (!matches.empty()) matches.back().AddPractice(j);
    for (const MatchRecord& m : matches) {
        j["matches"].push_back(m.Json());
        m.AddPractice(j["matches"].back());
    }
    j["final_scene"] = engine.scenes.ActiveIndex();
    j["simulated_seconds"] = RoundedSeconds(engine.clock.Time());
    j["frames"] = engine.clock.FrameCount();
    j["wall_seconds"] = wall;
    if (!error.empty()) j["error"] = error;
    // The coins and stars above are what the run reached; "saved" says whether they were kept.
    const std::string saveFailure = SaveFailure(engine);
    j["saved"] = saveFailure.empty();
    if (!saveFailure.empty()) j["save_error"] = saveFailure;
    return j.dump();
}

// Steps until pred holds or `seconds` of simulated time have gone by; true if it held.
template <class Pred, class Act>
bool StepUntil(sv::Engine& engine, const AutoplayOptions& o, double seconds, Pred pred, Act act) {
    const double until = engine.clock.Time() + seconds;
    while (!pred()) {
        if (engine.clock.Time() >= until || engine.app.quitRequested()) return false;
        act();
        StepFrame(engine, o);
    }
    return true;
}

AutoplayResult RunDirect(sv::Engine& engine, const AutoplayOptions& o) {
    AutoplayResult result;
    // Before the start-up scene's first frame, so it never moves on to the menu.
    engine.scenes.Load(PrepareMatch(engine, o));
    const auto wallStart = std::chrono::steady_clock::now();
    std::vector<MatchRecord> matches{PlayMatch(engine, o.seed, o)};
    if (o.mode != "campaign") matches.back().level = 0;
    engine.prefs.Flush();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.json = Summary("direct", o, matches, engine, wall, "");
    return result;
}

AutoplayResult RunThroughMenu(sv::Engine& engine, const AutoplayOptions& o) {
    AutoplayResult result;
    const auto wallStart = std::chrono::steady_clock::now();
    std::vector<MatchRecord> matches;
    std::string error;
    MenuPilot menu(o.seed);
    auto noop = [] {};
    auto inMenu = [&] { return engine.scenes.ActiveIndex() == content::kMainMenuScene; };
    // Through the consent form and the start-up's loading bar, as a player would.
    if (!StepUntil(engine, o, 120, inMenu, [&] { menu.ActAtStartup(engine); }))
        error = "the start-up scene did not move on to the menu (" + menu.state() + ")";

    for (int i = 0; error.empty() && i < o.campaignRun; ++i) {
        const bool tdm = o.mode == "tdm";
        const int target = tdm ? (o.environment > 0 ? o.environment : 1) : NextOpenCampaignLevel(engine);
        const size_t pathStart = menu.pressed().size();
        const int coinsInMenu = engine.prefs.GetInt(key::Cash);
        if (tdm)
            menu.SetTeamDeathmatchTarget(target);
        else
            menu.SetCampaignTarget(target);
        if (!o.quiet)
            std::fprintf(stderr,
                         tdm ? "[autoplay] menu: on to team deathmatch in environment %d\n"
                             : "[autoplay] menu: on to campaign level %d\n",
                         target);
        // Through the menu's buttons to the loading panel, which takes over until the battle is in.
        uint64_t loadingFrames = 0;
        const bool reached = StepUntil(
            engine, o, 300,
            [&] { return content::IsPlayScene(engine.scenes.ActiveIndex()) && GameManager::instance; },
            [&] {
                if (inMenu()) menu.ActInMenu(engine);
                if (engine.scenes.loading()) ++loadingFrames;
            });
        if (!reached) {
            error = std::string(tdm ? "the menu pilot found no way to team deathmatch in environment "
                                    : "the menu pilot found no way to campaign level ") +
                    std::to_string(target) + " (" + menu.state() + ")";
            break;
        }
        MatchRecord m = PlayMatch(engine, o.seed + static_cast<uint64_t>(i), o);
        m.loadingFrames = loadingFrames;
        m.coinsSpent = std::max(0, coinsInMenu - m.coinsBefore);
        m.menuPath.assign(menu.pressed().begin() + static_cast<long>(pathStart), menu.pressed().end());
        const bool more = i + 1 < o.campaignRun;
        if (m.result == "stopped") {
            matches.push_back(m);
            if (more) error = "a match ran out of time before it was decided; the run stops there";
            break;
        }
        // Leave as a person would: the next level after a win when there is more to play, home otherwise.
        const std::string button = m.result == "won" && more ? "NextLevel" : "Home";
        // After a green win the team's scoreboard comes first; its continue button leads on.
        if (tdm && m.result == "green_won")
            StepUntil(
                engine, o, 30,
                [&] { return !menu.pressed().empty() && menu.pressed().back() == "TdmContinue"; },
                [&] { menu.Press(engine, "TdmContinue"); });
        // A level-up note can come up over the results once they have counted: it is closed first.
        const size_t before = menu.pressed().size();
        const bool pressed = StepUntil(
            engine, o, 60, [&] { return menu.pressed().size() > before && menu.pressed().back() == button; },
            [&] {
                if (!menu.Press(engine, "LevelUpOk")) menu.Press(engine, button);
            });
        if (pressed) m.leftBy = button;
        matches.push_back(m);
        if (!pressed) {
            error = "the pilot could not press " + button + " on the results panel (" + menu.state() + ")";
            break;
        }
        if (!StepUntil(engine, o, 60, inMenu, noop)) {
            error = "the loading panel did not bring the menu back after " + button;
            break;
        }
    }
    // Let the menu finish its start so what it shows (stars, open levels) is up to date.
    if (error.empty())
        StepUntil(
            engine, o, 1, [] { return false; }, noop);
    engine.prefs.Flush();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.json = Summary("menu", o, matches, engine, wall, error);
    if (!error.empty()) {
        std::fprintf(stderr, "sarvorak: autoplay: %s\n", error.c_str());
        result.status = 1;
    }
    return result;
}

}  // namespace

int PrepareMatch(sv::Engine& engine, const AutoplayOptions& o) {
    static const std::vector<int> kWeapons = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const auto start = menus::InitialiseMenuStartKeys("ABCDEFGHIJKLMNOPQRSTUVWXYZ", kWeapons);
    if (start.openNameEntry) engine.prefs.SetString(key::PlayerName, menus::GenerateFallbackPlayerName());
    // A chosen loadout is bought and equipped as the store and the pre-combat panel would.
    if (o.loadout)
        for (int slot = 0; slot < 3; ++slot) {
            const int weapon = (*o.loadout)[size_t(slot)];
            engine.prefs.SetString(key::Weapon(weapon), menus::prefdefault::Unlocked);
            engine.prefs.SetInt(key::SelectedWeapon(slot), weapon);
        }
    if (o.mode == "practice") {
        MainMenuManager::otherModNum = kPracticeModeNum;
        engine.prefs.SetInt(key::EndlessMode, 0);
        MainMenuManager::sceneNum = static_cast<float>(o.environment > 0 ? o.environment : 1);
        return content::kPracticeScene;
    }
    if (o.mode == "tdm") {
        MainMenuManager::otherModNum = 1;
        engine.prefs.SetInt(key::EndlessMode, 0);
        MainMenuManager::sceneNum = static_cast<float>(o.environment > 0 ? o.environment : 1);
        // The lobby would have named the four green team mates.
        for (int i = 0; i < 4; ++i)
            if (engine.prefs.GetString(key::GName(i)).empty())
                engine.prefs.SetString(key::GName(i), "Mate " + std::to_string(i + 1));
    } else if (o.mode == "endless") {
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
    return LoadingScreen::BuildIndexFor(MainMenuManager::sceneNum, content::kFirstBattleScene);
}

int NextOpenCampaignLevel(sv::Engine& engine) {
    namespace campaign = menus::campaign;
    DataPersistance* stars = DataPersistance::instance.get();
    int last = 1;
    for (int c = 1; c <= campaign::Chapters; ++c) {
        const bool open = c == 1 || engine.prefs.GetString(key::Chap(c)) == menus::prefdefault::Unlocked;
        if (!open) continue;
        // An open chapter has at least its first level open (Env4 and Env5 read 0 until then).
        const int highest = std::clamp(engine.prefs.GetInt(key::Env(c)), 1, campaign::LevelsPerChapter);
        for (int l = 1; l <= highest; ++l) {
            const int global = (c - 1) * campaign::LevelsPerChapter + l;
            last = global;
            if (!stars || stars->LoadData(global - 1) == 0) return global;
        }
    }
    return last;
}

AutoplayDriver::AutoplayDriver(uint64_t seed) : seed_(seed), menu_(std::make_unique<MenuPilot>(seed)) {}
AutoplayDriver::~AutoplayDriver() = default;

void AutoplayDriver::Act(sv::Engine& engine) {
    if (engine.scenes.ActiveIndex() == content::kStartupScene) {
        menu_->ActAtStartup(engine);
        return;
    }
    if (engine.scenes.ActiveIndex() == content::kMainMenuScene) {
        if (!menuArmed_) {
            menu_->SetCampaignTarget(NextOpenCampaignLevel(engine));
            menuArmed_ = true;
            pilot_.reset();
        }
        menu_->ActInMenu(engine);
        return;
    }
    menuArmed_ = false;
    GameManager* gm = GameManager::instance.get();
    if (!content::IsPlayScene(engine.scenes.ActiveIndex()) || !gm) return;
    if (!pilot_) pilot_ = std::make_unique<Pilot>(seed_ + static_cast<uint64_t>(matches_++));
    const bool panel = (gm->CompletePanel && gm->CompletePanel->activeSelf()) ||
                       (gm->FailedPanel && gm->FailedPanel->activeSelf());
    if (gm->levelFinished && panel) {
        sv::SceneObject* shown = gm->CompletePanel && gm->CompletePanel->activeSelf()
                                     ? gm->CompletePanel.get()
                                     : gm->FailedPanel.get();
        // The results are read to their end first, a level-up note closed on the way.
        if (const OnLevelFinish* r = shown ? shown->Get<OnLevelFinish>() : nullptr; r && !r->finished()) {
            pilot_->Act(engine);
            return;
        }
        const bool won = gm->preLevelCompletePanel && gm->preLevelCompletePanel->activeSelf();
        menu_->Press(engine, won ? "NextLevel" : "Home");
        return;
    }
    pilot_->Act(engine);
}

AutoplayResult RunAutoplay(const AutoplayOptions& o) {
    auto game = OpenHeadlessGame(o.seed, o.dataDir);
    if (!game) {
        AutoplayResult failed;
        failed.status = 1;
        return failed;
    }
    return RunAutoplayOn(*game, o);
}

AutoplayResult RunAutoplayOn(sv::Engine& engine, const AutoplayOptions& o) {
    sv::Engine* game = &engine;
    auto& input = game->System<sv::InputSystem>();
    Replay record;
    if (o.playback) {
        input.StartPlayback(*o.playback);
    } else if (o.recordFile) {
        // What the run starts from, before its first frame can change it.
        record.options = o;
        record.saved = SnapshotDataFolder(sv::ResolveDataFolder(o.dataDir));
        input.StartRecording(record.tape);
    }
    AutoplayResult result = o.throughMenu ? RunThroughMenu(*game, o) : RunDirect(*game, o);
    if (const std::string failure = SaveFailure(*game); !failure.empty()) {
        std::fprintf(stderr, "sarvorak: the progress of this run could not be saved: %s\n", failure.c_str());
        result.status = 1;
    }
    if (o.recordFile) {
        input.StopRecording();
        std::string error;
        if (!SaveReplay(*o.recordFile, record, error)) {
            std::fprintf(stderr, "sarvorak: cannot save the replay: %s\n", error.c_str());
            result.status = 1;
        }
    }
    return result;
}

}  // namespace app
