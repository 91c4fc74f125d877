#pragma once
// `sarvorak balance`: the pilot plays many headless matches, each in its own process with a
// fresh data folder, and the results are written as one row per match plus a summary per
// level. This is how the game measures its own difficulty curve.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/LevelStats.hpp"

namespace app {

struct BalanceOptions {
    std::string mode = "campaign";  // campaign, endless or tdm
    int firstLevel = 1;             // campaign: global levels; the other modes: environments
    int lastLevel = 100;
    int seeds = 5;                  // seeds 1..seeds for every level
    std::string pilot = "average";
    int jobs = 0;                   // worker processes; 0: one per core
    std::string out = "balance";
    double maxSeconds = 900;
    // Where the replays of lost matches are kept (each match is recorded; the rest are dropped).
    std::optional<std::string> keepLost;
    // Campaign: levels whose star challenges ask for launcher or sniper kills are played with
    // those weapons carried beside the main gun (ChallengeLoadout), as a player who has earned
    // them by then would; off (--no-challenge-weapons, and outside the campaign) every match
    // has the new profile's loadout.
    bool challengeWeapons = true;
};

struct BalanceParse {
    BalanceOptions options;
    std::string error;
    bool help = false;
};
BalanceParse ParseBalanceOptions(const std::vector<std::string>& args);
std::string BalanceUsage();

// One finished match, as the worker's summary line reported it.
struct BalanceRow {
    int level = 0;
    uint64_t seed = 0;
    std::string pilot;
    std::string result;  // won, died, time_out, stopped, or failed (the worker broke)
    int kills = 0, headshots = 0, stars = 0;
    // The challenges the level sets, in the level table's order, and whether each was met.
    std::vector<std::pair<std::string, bool>> challenges;
    double seconds = 0;
    double damageTaken = 0;
    int shots = 0, hits = 0;
    std::string error;  // why a failed row failed
};

// A row from a worker's exit status, its summary line and the last thing it said on stderr.
BalanceRow RowFromWorker(int level, uint64_t seed, const std::string& pilot, int exitStatus,
                         const std::string& stdoutText, const std::string& stderrText);

struct LevelSummary {
    int level = 0;
    int matches = 0, wins = 0, failures = 0;
    double winRate = 0, winLow = 0, winHigh = 0;  // with its 95 % Wilson interval
    double meanStars = 0;                          // over every match; a loss counts 0
    double meanSeconds = 0;
    // Per challenge the level sets: the share of matches that met it.
    std::vector<std::pair<std::string, double>> challengeRates;
};
std::vector<LevelSummary> Summarise(const std::vector<BalanceRow>& rows);

// The 95 % Wilson score interval of a share of successes out of n trials.
std::pair<double, double> WilsonInterval(int successes, int n);

std::string BalanceCsv(const std::vector<BalanceRow>& rows);
nlohmann::json BalanceJson(const BalanceOptions& options, const std::vector<BalanceRow>& rows,
                           const std::vector<LevelSummary>& summary, double wallSeconds);

// The whole command; returns the exit status.
// The weapons the pilot brings to a campaign level whose star challenges ask for launcher
// rockets or sniper kills, as a player after those stars would: the M4 stays the main gun and
// the star's weapon rides in the second slot. A level asking for both gets the launcher there
// (its one or two rockets come early); once they are fired the pilot swaps it for the sniper
// on the match's weapon panel, buying it with the profile's coins as a player who had not yet
// would. None for other levels (the new profile's own loadout).
std::optional<std::array<int, 3>> ChallengeLoadout(const LevelStatsValues& level);

int RunBalance(const std::vector<std::string>& args);

}  // namespace app
