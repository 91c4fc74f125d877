/*
 * Runs the pilot over a range of levels and seeds, with each match in a child process of this same
 * executable, and turns the children's summary lines into win rates, star averages and challenge
 * rates. Arguments become options, and options become a queue of level and seed jobs. A
 * single-threaded poll loop keeps up to the chosen number of children running and gathers their
 * output through pipes. A child that has closed both pipes is reaped and becomes one row, and a
 * child that could not be started becomes a failed row. After the loop the rows are sorted,
 * summarised per level and written as CSV and JSON.
 */
#include "app/Balance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "app/Pilot.hpp"
#include "content/LevelTable.hpp"
#include "match/MatchRules.hpp"

// POSIX leaves it to the program to declare this variable; Start hands it on so that a worker runs
// with the parent's environment.
extern char** environ;

namespace app {
namespace fs = std::filesystem;

namespace {
// Accepts only a string that is a number from end to end: from_chars stops at the first character
// it can't use, so the end pointer has to be checked too. "12" passes, while "12x", "+12", " 12"
// and an empty string are refused. On failure out keeps its old value.
bool ParseInt(const std::string& s, int lo, int hi, int& out) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Also serves as the upper bound of --levels: outside campaign a "level" in this code is an
// environment number from 1 to 5.
int LevelsOf(const std::string& mode) {
    return mode == "campaign" ? 100 : 5;
}

// Keeps the result files short, e.g. 0.56551 becomes 0.566. The summaries are computed from
// unrounded values, and rounding happens only when text is produced.
double Round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}
}  // namespace

std::string BalanceUsage() {
    return "usage: sarvorak balance [--levels A-B] [--seeds N] [--mode campaign|endless|tdm]\n"
           "                        [--pilot novice|average|expert] [--jobs J] [--out DIR]\n"
           "                        [--max-seconds T] [--keep-lost DIR] [--no-challenge-weapons]\n"
           "  The pilot plays every level of the range with seeds 1..N, each match headless in its\n"
           "  own process with a fresh data folder, J at a time (default: one per core).\n"
           "  --levels A-B   campaign: global levels 1..100 (default all); endless and tdm:\n"
           "                 environments 1..5 (default all)\n"
           "  --seeds N      seeds per level (default 5)\n"
           "  --out DIR      where balance.csv and balance.json go (default ./balance)\n"
           "  --max-seconds T  stop a match after T simulated seconds (default 900)\n"
           "  --keep-lost DIR  keep the replays of lost matches there (LEVEL-SEED.replay), to watch\n"
           "                 with sarvorak --headless --replay FILE\n"
           "  --no-challenge-weapons  campaign: play the levels whose stars ask for launcher\n"
           "                 rockets or sniper kills with the new profile's loadout; by default\n"
           "                 the pilot carries that weapon beside the M4 and plays for the star\n"
           "                 (not the novice, who does not play for these stars)\n"
           "                 (--challenge-weapons, the default, is accepted)\n"
           "  Progress goes to stderr; tools/plot-balance.py DIR draws DIR/balance.png.\n";
}

// Stops at the first error and returns it in r.error. Checks that depend on the mode wait until
// after the loop, because --mode may come after the options it affects. Asking for help doesn't
// stop the parse, so help and an error can both be set; RunBalance looks at help first.
BalanceParse ParseBalanceOptions(const std::vector<std::string>& args) {
    BalanceParse r;
    BalanceOptions& o = r.options;
    bool levelsGiven = false, gearAsked = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            r.help = true;
            continue;
        }
        // These two take no value, so they are handled before the value check below. The last one
        // given wins, and gearAsked remembers only an explicit request, so that the default
        // doesn't raise an error in the other modes.
        if (a == "--challenge-weapons" || a == "--no-challenge-weapons") {
            o.challengeWeapons = a == "--challenge-weapons";
            gearAsked = o.challengeWeapons;
            continue;
        }
        // From here on an argument needs a value after it. A last argument without one is reported
        // as an option lacking its value if it starts with "--", else as a stray word.
        if (i + 1 >= args.size()) {
            r.error = a.rfind("--", 0) == 0 ? "option " + a + " needs a value" : "unknown argument '" + a + "'";
            return r;
        }
        const std::string& v = args[++i];
        if (a == "--mode") {
            if (v != "campaign" && v != "endless" && v != "tdm") {
                r.error = "--mode is campaign, endless or tdm, got '" + v + "'";
                return r;
            }
            o.mode = v;
        } else if (a == "--levels") {
            // "3-9" gives 3 and 9; a single number such as "7" has no dash, so it serves as both
            // ends and plays level 7 alone. The limit of 100 is only the widest one, since the
            // mode may not be known yet; the tighter limit is applied after the loop.
            const size_t dash = v.find('-');
            const std::string from = v.substr(0, dash), to = dash == std::string::npos ? v : v.substr(dash + 1);
            if (!ParseInt(from, 1, 100, o.firstLevel) || !ParseInt(to, 1, 100, o.lastLevel) ||
                o.firstLevel > o.lastLevel) {
                r.error = "--levels needs A-B with 1 <= A <= B, got '" + v + "'";
                return r;
            }
            levelsGiven = true;
        } else if (a == "--seeds") {
            if (!ParseInt(v, 1, 100000, o.seeds)) {
                r.error = "--seeds needs a whole number from 1 to 100000, got '" + v + "'";
                return r;
            }
        } else if (a == "--pilot") {
            // The probe is thrown away: the call only tells whether the skill name is known.
            // RunBalance looks the settings up again from the stored name.
            if (PilotSettings probe; !PilotSettings::ForSkill(v, probe)) {
                r.error = "--pilot is novice, average or expert, got '" + v + "'";
                return r;
            }
            o.pilot = v;
        } else if (a == "--jobs") {
            if (!ParseInt(v, 1, 1024, o.jobs)) {
                r.error = "--jobs needs a whole number from 1 to 1024, got '" + v + "'";
                return r;
            }
        } else if (a == "--out") {
            if (v.empty()) {
                r.error = "--out needs a folder";
                return r;
            }
            o.out = v;
        } else if (a == "--keep-lost") {
            if (v.empty()) {
                r.error = "--keep-lost needs a folder";
                return r;
            }
            o.keepLost = v;
        } else if (a == "--max-seconds") {
            int t = 0;
            if (!ParseInt(v, 1, 1000000, t)) {
                r.error = "--max-seconds needs a positive whole number, got '" + v + "'";
                return r;
            }
            o.maxSeconds = t;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    if (gearAsked && o.mode != "campaign") {
        r.error = "--challenge-weapons is for campaign levels (their star challenges)";
        return r;
    }
    // Turns the default off without an error, so RunBalance doesn't load the level table for modes
    // that have no use for it.
    if (o.mode != "campaign") o.challengeWeapons = false;
    // With no --levels the whole range of the mode is played. A given range is checked here, so
    // "--levels 1-20" passes in campaign but is refused in tdm, where the top is 5.
    const int top = LevelsOf(o.mode);
    if (!levelsGiven) {
        o.firstLevel = 1;
        o.lastLevel = top;
    } else if (o.lastLevel > top) {
        r.error = "--levels goes up to " + std::to_string(top) + " in " + o.mode + " mode";
        return r;
    }
    return r;
}

// Builds the row from the last non-empty line of the worker's output. The result starts as
// "failed" and is replaced only when the exit status is 0 and that line is a JSON object, so a
// crash or garbled output can't pass for a lost match. The last line of the error output supplies
// the reason.
BalanceRow RowFromWorker(int level, uint64_t seed, const std::string& pilot, int exitStatus,
                         const std::string& out, const std::string& err) {
    BalanceRow row;
    row.level = level;
    row.seed = seed;
    row.pilot = pilot;
    row.result = "failed";
    auto lastLine = [](const std::string& text) {
        std::string line, last;
        std::istringstream in(text);
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        return last;
    };
    // With exceptions switched off, bad or empty text yields a discarded value. That is not an
    // object, so the test below catches it.
    const nlohmann::json j = nlohmann::json::parse(lastLine(out), nullptr, false);
    if (exitStatus != 0 || !j.is_object()) {
        const std::string why = lastLine(err);
        row.error = "exit status " + std::to_string(exitStatus) + (why.empty() ? "" : ": " + why);
        if (exitStatus == 0) row.error = "no summary line" + (why.empty() ? "" : ": " + why);
        return row;
    }
    try {
        // Absent fields fall back to defaults. A line without a result counts as "stopped", which
        // is a match played but not won.
        row.result = j.value("result", "stopped");
        row.kills = j.value("kills", 0);
        row.headshots = j.value("headshots", 0);
        // Stars count only for a win, so that meanStars isn't raised by matches that were lost or
        // stopped.
        row.stars = row.result == "won" ? j.value("stars", 0) : 0;
        row.seconds = j.value("simulated_seconds", 0.0);
        // The match's own record (the top level also has the run's totals).
        const nlohmann::json& m = j.contains("matches") && !j["matches"].empty() ? j["matches"].back() : j;
        // The last match's own time replaces the run's total when it is there; otherwise the value
        // read above stays.
        row.seconds = m.value("simulated_seconds", row.seconds);
        row.damageTaken = m.value("damage_taken", 0.0);
        row.shots = m.value("shots", 0);
        row.hits = m.value("hits", 0);
        if (m.contains("challenges") && m["challenges"].is_array()) {
            // In the level table's order, whatever order the line lists them in.
            for (const char* name : match::kChallengeNames)
                for (const auto& c : m["challenges"])
                    if (c.is_object() && c.value("kind", "") == name) row.challenges.emplace_back(name, c.value("met", false));
        }
    } catch (const nlohmann::json::exception& e) {
        // The exception can strike after some fields were filled. Starting again from an empty row
        // keeps half-read numbers out of the results.
        row = BalanceRow{};
        row.level = level;
        row.seed = seed;
        row.pilot = pilot;
        row.result = "failed";
        row.error = std::string("a summary field has the wrong type: ") + e.what();
    }
    return row;
}

std::pair<double, double> WilsonInterval(int successes, int n) {
    if (n <= 0) return {0, 1};
    constexpr double z = 1.959963984540054;
    const double p = static_cast<double>(successes) / n;
    const double z2n = z * z / n;
    const double centre = (p + z2n / 2) / (1 + z2n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2n / (4.0 * n)) / (1 + z2n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// Groups the rows by level; the map makes the output ascend by level whatever the order of the
// input. The groups hold pointers into rows, which therefore must not change during the call.
std::vector<LevelSummary> Summarise(const std::vector<BalanceRow>& rows) {
    std::map<int, std::vector<const BalanceRow*>> byLevel;
    for (const BalanceRow& r : rows) byLevel[r.level].push_back(&r);
    std::vector<LevelSummary> out;
    for (const auto& [level, list] : byLevel) {
        LevelSummary s;
        s.level = level;
        std::map<std::string, int> met;
        // The names in order of first appearance, because the map beside it would sort them
        // alphabetically.
        std::vector<std::string> order;
        double stars = 0, seconds = 0;
        for (const BalanceRow* r : list) {
            // A failed run says nothing about the level's difficulty, so it is counted apart and
            // enters neither the win rate nor the averages. With 4 wins, 1 loss and 1 failure the
            // rate is 4/5, not 4/6.
            if (r->result == "failed") {
                ++s.failures;
                continue;
            }
            ++s.matches;
            if (r->result == "won") ++s.wins;
            stars += r->stars;
            seconds += r->seconds;
            for (const auto& [name, ok] : r->challenges) {
                if (!met.count(name)) order.push_back(name);
                met[name] += ok ? 1 : 0;
            }
        }
        // A level where every run failed would divide by zero here. It still gets an entry, with
        // its failure count and the default rates.
        if (s.matches > 0) {
            s.winRate = static_cast<double>(s.wins) / s.matches;
            std::tie(s.winLow, s.winHigh) = WilsonInterval(s.wins, s.matches);
            s.meanStars = stars / s.matches;
            s.meanSeconds = seconds / s.matches;
            for (const std::string& name : order)
                s.challengeRates.emplace_back(name, static_cast<double>(met[name]) / s.matches);
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Writes one column per known challenge, so rows of different levels line up. An empty cell means
// that the row has no such challenge, which differs from "missed".
std::string BalanceCsv(const std::vector<BalanceRow>& rows) {
    std::ostringstream csv;
    csv << "level,seed,pilot,result,kills,headshots,stars";
    for (const char* name : match::kChallengeNames) csv << ",challenge_" << name;
    csv << ",simulated_seconds,damage_taken,shots,hits,error\n";
    for (const BalanceRow& r : rows) {
        csv << r.level << ',' << r.seed << ',' << r.pilot << ',' << r.result << ',' << r.kills << ','
            << r.headshots << ',' << r.stars;
        for (const char* name : match::kChallengeNames) {
            auto it = std::find_if(r.challenges.begin(), r.challenges.end(),
                                   [&](const auto& c) { return c.first == name; });
            csv << ',' << (it == r.challenges.end() ? "" : it->second ? "met" : "missed");
        }
        std::string error = r.error;
        // The error text goes between double quotes because it may hold commas. Turning inner
        // double quotes into single ones means they need no escaping.
        std::replace(error.begin(), error.end(), '"', '\'');
        csv << ',' << Round3(r.seconds) << ',' << Round3(r.damageTaken) << ',' << r.shots << ',' << r.hits << ','
            << (error.empty() ? "" : "\"" + error + "\"") << '\n';
    }
    return csv.str();
}

nlohmann::json BalanceJson(const BalanceOptions& o, const std::vector<BalanceRow>& rows,
                           const std::vector<LevelSummary>& summary, double wallSeconds) {
    nlohmann::json j;
    j["options"] = {{"mode", o.mode},   {"levels", {o.firstLevel, o.lastLevel}},
                    {"seeds", o.seeds}, {"pilot", o.pilot},
                    {"jobs", o.jobs},   {"max_seconds", o.maxSeconds}};
    // Left out for the other modes, where the setting has no meaning. In campaign it is the value
    // in effect, which RunBalance may have switched off for the chosen pilot.
    if (o.mode == "campaign") j["options"]["challenge_weapons"] = o.challengeWeapons;
    j["rows"] = nlohmann::json::array();
    for (const BalanceRow& r : rows) {
        nlohmann::json c = nlohmann::json::object();
        for (const auto& [name, ok] : r.challenges) c[name] = ok;
        nlohmann::json row = {{"level", r.level},
                              {"seed", r.seed},
                              {"pilot", r.pilot},
                              {"result", r.result},
                              {"kills", r.kills},
                              {"headshots", r.headshots},
                              {"stars", r.stars},
                              {"challenges", c},
                              {"simulated_seconds", Round3(r.seconds)},
                              {"damage_taken", Round3(r.damageTaken)},
                              {"shots", r.shots},
                              {"hits", r.hits}};
        if (!r.error.empty()) row["error"] = r.error;
        j["rows"].push_back(row);
    }
    j["levels"] = nlohmann::json::array();
    // Here matches means those that ran to a summary. Failures are kept apart but do count towards
    // the speed below, since they took time as well: 95 matches and 5 failures in 50 seconds give
    // 2 per second.
    int matches = 0, wins = 0, failures = 0;
    for (const LevelSummary& s : summary) {
        nlohmann::json rates = nlohmann::json::object();
        for (const auto& [name, rate] : s.challengeRates) rates[name] = Round3(rate);
        j["levels"].push_back({{"level", s.level},
                               {"matches", s.matches},
                               {"wins", s.wins},
                               {"failures", s.failures},
                               {"win_rate", Round3(s.winRate)},
                               {"win_rate_low", Round3(s.winLow)},
                               {"win_rate_high", Round3(s.winHigh)},
                               {"mean_stars", Round3(s.meanStars)},
                               {"mean_seconds", Round3(s.meanSeconds)},
                               {"challenge_rates", rates}});
        matches += s.matches;
        wins += s.wins;
        failures += s.failures;
    }
    j["totals"] = {{"matches", matches},
                   {"wins", wins},
                   {"failures", failures},
                   {"wall_seconds", Round3(wallSeconds)},
                   {"matches_per_second", wallSeconds > 0 ? Round3((matches + failures) / wallSeconds) : 0.0}};
    return j;
}

// Picks the weapons, in the order backup, primary, secondary, for a level whose stars ask for
// rockets or sniper kills. No value means that the level asks for neither, and then Start passes
// no --loadout.
std::optional<std::array<int, 3>> ChallengeLoadout(const LevelStatsValues& level) {
    constexpr int kPistol = 0, kRifle = 7, kLauncher = 12, kSniper = 13;
    // Both asked: the launcher first (its rockets come early); the pilot takes the sniper
    // on the weapon panel once they are fired.
    if (level.UseLaunchers > 0) return std::array<int, 3>{kPistol, kRifle, kLauncher};
    if (level.UseSRS > 0) return std::array<int, 3>{kPistol, kRifle, kSniper};
    return std::nullopt;
}

namespace {
// One match to play. Outside campaign the level is an environment number. The level and seed pair
// is unique within a run, and folder and replay names are built from it.
struct Job {
    int level = 0;
    uint64_t seed = 0;
    std::optional<std::array<int, 3>> loadout;
};

// A child process with the output gathered from it so far. The descriptors are plain numbers with
// no destructor, so a started worker must be drained until both are -1; that is also the sign that
// it can be reaped.
struct Worker {
    Job job;
    pid_t pid = -1;
    int out = -1, err = -1;  // read ends; -1 once closed
    std::string outText, errText;
    fs::path dataDir;
};

// Linux keeps a link to the running program here, so the workers run the same build whatever the
// current folder or the search path. An empty string means that the link couldn't be read.
std::string SelfPath() {
    std::error_code ec;
    const fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// Starts the headless match of one job; false (with the reason) when the process cannot start.
bool Start(const std::string& exe, const BalanceOptions& o, const fs::path& workRoot, Worker& w,
           std::string& why) {
    // Each job has its own folder, so matches running side by side don't share saved progress.
    // Remains of an earlier interrupted run are removed first, since old progress would change the
    // match.
    w.dataDir = workRoot / (std::to_string(w.job.level) + "-" + std::to_string(w.job.seed));
    std::error_code ec;
    fs::remove_all(w.dataDir, ec);
    fs::create_directories(w.dataDir, ec);
    if (ec) {
        why = "cannot make " + w.dataDir.string() + ": " + ec.message();
        return false;
    }
    std::vector<std::string> args = {exe,     "--headless", "--autoplay", "--quiet", "--mode", o.mode,
                                     "--seed", std::to_string(w.job.seed), "--pilot", o.pilot, "--data-dir",
                                     w.dataDir.string(), "--max-seconds", std::to_string(static_cast<long long>(o.maxSeconds))};
    // Whether a match is lost is known only afterwards, so all of them are recorded; finish then
    // moves the wanted replays out before it deletes the folder.
    if (o.keepLost) args.insert(args.end(), {"--record", (w.dataDir / "match.replay").string()});
    if (o.mode == "campaign") {
        args.insert(args.end(), {"--level", std::to_string(w.job.level)});
        if (const auto& l = w.job.loadout)
            args.insert(args.end(), {"--loadout", std::to_string((*l)[0]) + "," + std::to_string((*l)[1]) + "," +
                                                      std::to_string((*l)[2])});
    } else {
        args.insert(args.end(), {"--env", std::to_string(w.job.level)});
    }
    // The pointers refer to the strings inside args, so args must not be changed from here until
    // the spawn. The null pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int outPipe[2], errPipe[2];
    // Close-on-exec keeps these descriptors out of workers started later. If one of them inherited
    // a write end, this pipe would not reach its end until that worker had exited too. The copies
    // made by dup2 below don't carry the flag, so the child keeps its own outputs 1 and 2.
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        why = "cannot make a pipe";
        return false;
    }
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        why = "cannot make a pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // posix_spawn returns the error number itself, which is why rc and not errno is turned into
    // text below.
    const int rc = posix_spawn(&w.pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write ends, or read would never report the end of the output and
    // the worker would never count as done.
    close(outPipe[1]);
    close(errPipe[1]);
    if (rc != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        why = "cannot start " + exe + ": " + std::strerror(rc);
        return false;
    }
    w.out = outPipe[0];
    w.err = errPipe[0];
    return true;
}

// Reads what is there; closes a pipe at its end.
void Drain(int& fd, std::string& into) {
    char buf[8192];
    // Reads once per call, and only after poll has reported the pipe, so one worker can't hold up
    // the others. Anything beyond 8192 bytes is picked up on the next pass.
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
        // Keep the tail only: a chatty worker must not fill memory.
        into.append(buf, static_cast<size_t>(n));
        // Past 1 MiB the text is cut back to its last 512 KiB. Nothing needed is lost, as
        // RowFromWorker looks only at the last line. Cutting to half the limit avoids moving the
        // buffer again at every read.
        if (into.size() > (1u << 20)) into.erase(0, into.size() - (1u << 19));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // An interrupted read is not an end and leaves the pipe open. Otherwise the -1 goes back
        // through the reference into the Worker, where the main loop tests for it.
        close(fd);
        fd = -1;
    }
}

// Shows progress on stderr, which leaves stdout alone. A terminal gets one line redrawn in place;
// a log gets a new line only when another tenth is reached, and at the end.
class Progress {
  public:
    explicit Progress(size_t total) : total_(total), tty_(isatty(2) != 0), start_(std::chrono::steady_clock::now()) {}
    void Update(size_t done, size_t failed) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // Assumes that the remaining matches finish at the average pace so far: 10 of 40 done in
        // 20 seconds leaves 60. Before the first match is done there is no pace, so it shows 0.
        const double left = done > 0 ? elapsed / done * (total_ - done) : 0;
        const int width = 30;
        // Whole-number division rounds down, so the bar is full only at the end: 3 of 8 matches
        // fill 11 of the 30 places.
        const int filled = total_ ? static_cast<int>(width * done / total_) : width;
        char line[160];
        std::snprintf(line, sizeof line, "[%s%s] %zu/%zu matches, %zu failed, %.0f s left",
                      std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(), done, total_,
                      failed, left);
        if (tty_) {
            std::fprintf(stderr, "\r%s", line);
            if (done == total_) std::fprintf(stderr, "\n");
        } else if (done == total_ || done * 10 / std::max<size_t>(total_, 1) != lastTenth_) {
            // Logs get a line per tenth instead of a redrawn bar.
            lastTenth_ = done * 10 / std::max<size_t>(total_, 1);
            std::fprintf(stderr, "%s\n", line);
        }
    }

  private:
    size_t total_;
    bool tty_;
    size_t lastTenth_ = 0;
    std::chrono::steady_clock::time_point start_;
};

// Writes to a temporary file beside the target and renames it, so that a reader never finds a
// half-written result and a failed write leaves the old one in place. The inner block closes the
// stream before the rename.
bool WriteFile(const fs::path& path, const std::string& text) {
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f << text;
        if (!f.flush()) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}
}  // namespace

// Returns 0 when no run failed, 2 for bad arguments, and 1 when the run couldn't be set up, the
// results couldn't be written or at least one match failed. Lost matches don't affect the status.
int RunBalance(const std::vector<std::string>& args) {
    const BalanceParse parsed = ParseBalanceOptions(args);
    if (parsed.help) {
        std::printf("%s", BalanceUsage().c_str());
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "sarvorak balance: %s\n%s", parsed.error.c_str(), BalanceUsage().c_str());
        return 2;
    }
    BalanceOptions o = parsed.options;
    // hardware_concurrency may return 0 when the count is unknown; at least one job is needed for
    // the loop below to start anything.
    if (o.jobs <= 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::string exe = SelfPath();
    if (exe.empty()) {
        std::fprintf(stderr, "sarvorak balance: cannot find the game's own executable\n");
        return 1;
    }
    const fs::path out(o.out);
    std::error_code ec;
    fs::create_directories(out, ec);
    const fs::path workRoot = out / ".matches";
    fs::create_directories(workRoot, ec);
    if (ec || !fs::is_directory(out)) {
        std::fprintf(stderr, "sarvorak balance: cannot use %s as the output folder%s%s\n", o.out.c_str(),
                     ec ? ": " : "", ec ? ec.message().c_str() : "");
        return 1;
    }
    // The comma runs the folder creation first and then tests its error code, all within the
    // condition, so nothing is created unless --keep-lost was given.
    if (o.keepLost && (fs::create_directories(*o.keepLost, ec), ec || !fs::is_directory(*o.keepLost))) {
        std::fprintf(stderr, "sarvorak balance: cannot keep replays in %s\n", o.keepLost->c_str());
        return 1;
    }

    // Levels that ask for launcher or sniper kills are played with those weapons carried, by a
    // pilot that plays for those stars (a novice would only lose the second gun to them).
    std::optional<content::LevelTable> levels;
    PilotSettings skill;
    PilotSettings::ForSkill(o.pilot, skill);
    if (!skill.items.playsChallenges) o.challengeWeapons = false;  // and the results say so
    if (o.challengeWeapons) {
        try {
            levels = content::LoadLevelTable(content::DataTablesFolder() / "levels.json");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sarvorak balance: %s\n", e.what());
            return 1;
        }
    }
    // The global level is split into a chapter and a level within it, both counted from 1.
    // Subtracting 1 before dividing keeps the last level of a chapter in that chapter instead of
    // moving it to the next one.
    std::deque<Job> queue;
    for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
        std::optional<std::array<int, 3>> loadout;
        if (levels)
            loadout = ChallengeLoadout(levels->Level((level - 1) / content::LevelTable::kLevelsPerChapter + 1,
                                                     (level - 1) % content::LevelTable::kLevelsPerChapter + 1));
        for (int s = 1; s <= o.seeds; ++s) queue.push_back({level, static_cast<uint64_t>(s), loadout});
    }
    const size_t total = queue.size();
    std::vector<BalanceRow> rows;
    std::vector<Worker> running;
    Progress progress(total);
    size_t failed = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    progress.Update(0, 0);

    // Closes the books on one job, whether it ran or never started, so the number of rows is also
    // the number of jobs done. The replay must be moved before the data folder is deleted. Stopped
    // matches are kept as well as lost ones; a replay that can't be moved is reported but doesn't
    // change the row.
    auto finish = [&](Worker& w, int status) {
        BalanceRow row = RowFromWorker(w.job.level, w.job.seed, o.pilot, status, w.outText, w.errText);
        if (row.result == "failed") ++failed;
        if (o.keepLost && row.result != "won" && row.result != "failed") {
            const fs::path kept = fs::path(*o.keepLost) / (std::to_string(w.job.level) + "-" + std::to_string(w.job.seed) + ".replay");
            fs::rename(w.dataDir / "match.replay", kept, ec);
            if (ec) std::fprintf(stderr, "\nsarvorak balance: cannot keep %s: %s\n", kept.c_str(), ec.message().c_str());
        }
        rows.push_back(std::move(row));
        fs::remove_all(w.dataDir, ec);
        progress.Update(rows.size(), failed);
    };

    while (!queue.empty() || !running.empty()) {
        // Fills the free places. A worker that can't start goes straight to a failed row and takes
        // no place, so the loop tries the next job at once.
        while (!queue.empty() && static_cast<int>(running.size()) < o.jobs) {
            Worker w;
            w.job = queue.front();
            queue.pop_front();
            std::string why;
            if (!Start(exe, o, workRoot, w, why)) {
                // The reason travels as if the worker had printed it, so the row reads like "exit
                // status 127: cannot make a pipe". 127 is the shell's status for a command that
                // can't be found.
                w.errText = why;
                finish(w, 127);
                continue;
            }
            running.push_back(std::move(w));
        }
        // Rebuilt on every pass, because pipes close and workers come and go. The revents start at
        // 0, so after an interrupted poll the loop below finds nothing to read.
        std::vector<pollfd> fds;
        for (const Worker& w : running) {
            if (w.out >= 0) fds.push_back({w.out, POLLIN, 0});
            if (w.err >= 0) fds.push_back({w.err, POLLIN, 0});
        }
        if (!fds.empty() && poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) break;
        for (const pollfd& p : fds) {
            // The end of a pipe may be reported as POLLHUP without POLLIN. Waiting for POLLIN
            // alone would leave that pipe open and the worker unfinished.
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            for (Worker& w : running) {
                if (w.out == p.fd) Drain(w.out, w.outText);
                else if (w.err == p.fd) Drain(w.err, w.errText);
            }
        }
        // A worker is done once both pipes have closed; then collect its exit status.
        for (auto it = running.begin(); it != running.end();) {
            if (it->out >= 0 || it->err >= 0) {
                ++it;
                continue;
            }
            int status = 0;
            while (waitpid(it->pid, &status, 0) < 0 && errno == EINTR) {
            }
            // A worker killed by a signal gets 128 plus the signal number, as in a shell: signal 9
            // becomes 137. That is never 0, so such a run is recorded as failed.
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            finish(*it, code);
            it = running.erase(it);
        }
    }
    fs::remove_all(workRoot, ec);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Rows arrive in the order in which matches finish, which varies with the load and the number
    // of jobs. Sorting by level and seed puts the result files in the same order every time.
    std::sort(rows.begin(), rows.end(),
              [](const BalanceRow& a, const BalanceRow& b) { return std::tie(a.level, a.seed) < std::tie(b.level, b.seed); });
    const auto summary = Summarise(rows);
    // The JSON is written only if the CSV succeeded, and either failure leads to the message
    // below.
    const bool written = WriteFile(out / "balance.csv", BalanceCsv(rows)) &&
                         WriteFile(out / "balance.json", BalanceJson(o, rows, summary, wall).dump(1) + "\n");
    if (!written) {
        std::fprintf(stderr, "sarvorak balance: cannot write the results into %s\n", o.out.c_str());
        return 1;
    }
    int wins = 0, played = 0;
    for (const LevelSummary& s : summary) {
        wins += s.wins;
        played += s.matches;
    }
    std::fprintf(stderr, "balance: %d of %d matches won, %zu failed, %.1f s; results in %s\n", wins, played,
                 failed, wall, (out / "balance.json").c_str());
    return failed > 0 ? 1 : 0;
}

}  // namespace app
