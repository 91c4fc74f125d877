/*
 * Carries out one save command, from its arguments to an exit status, with results on one stream
 * and complaints on the other. The arguments are checked first, then the data folder, and only
 * then does the command touch the save files. Showing progress just reads; the two commands that
 * change it first read both files and stop if either is damaged or unreadable. Setting a star goes
 * through a headless engine and the star service, while a reset works on the files directly and
 * removes them only after verified copies exist.
 */
#include "app/SaveTool.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "match/MatchRules.hpp"
#include "menus/DataPersistance.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/StarFileCodec.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/core/DataFolder.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Prefs.hpp"
#include "platform/services/Analytics.hpp"

namespace app {
namespace fs = std::filesystem;

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// Taken from the star data's own limit, so the range check in SetStar follows it if it changes.
constexpr int kMaxStars = GamaData::kMaxStars;

// The command line as Parse leaves it. Operands stay as raw text, because their meaning and range
// are checked by the command itself; an unset dataDir leaves the choice of folder to
// ResolveDataFolder.
struct Args {
    std::string command;
    std::vector<std::string> operands;
    std::optional<std::string> dataDir;
    bool yes = false;
    bool help = false;
};

// Parses what follows "save"; returns an error text, empty when fine.
std::string Parse(const std::vector<std::string>& in, Args& a) {
    for (size_t i = 0; i < in.size(); ++i) {
        const std::string& s = in[i];
        if (s == "--data-dir") {
            // The next argument is taken as the folder whatever it looks like, even with a leading
            // dash; only a missing or empty one is refused. If the option is repeated, the last
            // folder wins.
            if (i + 1 >= in.size() || in[i + 1].empty()) return "--data-dir needs a folder";
            a.dataDir = in[++i];
        } else if (s == "--yes") {
            a.yes = true;
        } else if (s == "--help" || s == "-h") {
            // Help is only noted here, so an unknown option elsewhere on the line is still
            // reported as an error.
            a.help = true;
        } else if (s.size() > 1 && s[0] == '-' && !(s[1] >= '0' && s[1] <= '9')) {
            // A dash followed by a digit is not an option: in "set-star 5 -1" the -1 becomes an
            // operand, and SetStar can answer with the allowed range instead of "unknown option".
            return "unknown option '" + s + "'";
        } else if (a.command.empty()) {
            a.command = s;
        } else {
            a.operands.push_back(s);
        }
    }
    // Help skips the checks below, so it works with no command or with the wrong number of
    // operands.
    if (a.help) return {};
    if (a.command.empty()) return "which save command? (show, stars, set-star or reset)";
    const bool known =
        a.command == "show" || a.command == "stars" || a.command == "set-star" || a.command == "reset";
    if (!known) return "unknown save command '" + a.command + "'";
    const size_t wanted = a.command == "set-star" ? 2 : 0;
    if (a.operands.size() != wanted) {
        if (a.command == "set-star") return "set-star needs GLOBAL_LEVEL and VALUE";
        // Here the command takes no operands and the count was wrong, so there is at least one and
        // front() is valid.
        return "'" + a.operands.front() + "' is not an option of save " + a.command;
    }
    if (a.yes && a.command != "reset") return "--yes belongs to save reset";
    return {};
}

// Accepts the text only if all of it is one decimal number that fits an int. "12" passes; "12x"
// fails because the parse stops before the end, "+5" and " 5" fail because from_chars takes
// neither a plus sign nor leading spaces, and a number too large fails through ec.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// ---- the two files, read without changing them -------------------------------------------

struct PrefsFile {
    fs::path path;
    bool exists = false;
    bool unreadable = false;  // could not be read at all (not damage)
    std::map<std::string, sv::Prefs::Value, std::less<>> values;
};

// When the file does not exist, data keeps its default contents and the read still counts as a
// success.
struct StarsFile {
    fs::path path;
    bool exists = false;
    bool unreadable = false;
    GamaData data;
};

// False (with the reason) when the path exists but cannot be read.
bool Exists(const fs::path& p, bool& exists, std::string& problem) {
    std::error_code ec;
    const auto st = fs::status(p, ec);
    // status may set ec for a path that is simply missing, so the file type decides: not_found is
    // a normal answer, and any other error is a real failure.
    if (ec && st.type() != fs::file_type::not_found) {
        problem = "cannot look at it: " + ec.message();
        return false;
    }
    exists = st.type() != fs::file_type::not_found;
    return true;
}

// Has three kinds of outcome. A missing file is a success with no values; a file that cannot be
// reached or read returns false with unreadable set; one whose text does not parse returns false
// with unreadable still clear. DamagedPrefs relies on that flag to pick its message.
bool ReadPrefs(const fs::path& dir, PrefsFile& f, std::string& problem) {
    f.path = dir / sv::kPrefsFileName;
    if (!Exists(f.path, f.exists, problem)) {
        f.unreadable = true;
        return false;
    }
    if (!f.exists) return true;
    auto text = sv::ReadFile(f.path, &problem);
    if (!text) {
        f.unreadable = true;
        return false;
    }
    try {
        // Parse reports bad text by throwing; the message becomes the problem text, and f.values
        // stays empty.
        f.values = sv::Prefs::Parse(*text);
    } catch (const std::exception& e) {
        problem = e.what();
        return false;
    }
    return true;
}

// Follows the same pattern as ReadPrefs, except that the decoder reports damage through an empty
// result instead of an exception.
bool ReadStars(const fs::path& dir, StarsFile& f, std::string& problem) {
    f.path = dir / menus::kStarFileName;
    if (!Exists(f.path, f.exists, problem)) {
        f.unreadable = true;
        return false;
    }
    if (!f.exists) return true;
    auto bytes = sv::ReadFile(f.path, &problem);
    if (!bytes) {
        f.unreadable = true;
        return false;
    }
    auto data = menus::ReadStarFile(*bytes, &problem);
    if (!data) return false;
    f.data = *data;
    return true;
}

// Shared by both files for the case where the contents were never seen, so nothing can be said
// about damage. Returns the exit status, so callers can return the call itself.
int Unreadable(std::ostream& err, const char* what, const std::string& problem) {
    err << "sarvorak save: the " << what << " cannot be read: " << problem << ".\n"
        << "It was left as it is, and the game will not start over it either: fix its permissions or\n"
        << "put the file back in place (a save file must be a regular file).\n";
    return kFailed;
}

// Called after any failed ReadPrefs; the unreadable flag separates a file that could not be opened
// from one whose contents are bad, since the user has to do different things about them.
int DamagedPrefs(std::ostream& err, const PrefsFile& f, const std::string& problem) {
    if (f.unreadable) return Unreadable(err, "preferences file", problem);
    const fs::path& path = f.path;
    err << "sarvorak save: the preferences file " << path.string() << " is damaged (" << problem << ").\n"
        << "It was left as it is. At its next start the game keeps a copy under another name; it goes on\n"
        << "with every key it can still read (none, if the file cannot be read at all) and defaults for\n"
        << "the rest. Restore a backup over it first if you have one.\n";
    return kFailed;
}

// The star file's counterpart of DamagedPrefs; its advice differs because here damage costs every
// rating until the file is repaired.
int DamagedStars(std::ostream& err, const StarsFile& f, const std::string& problem) {
    if (f.unreadable) return Unreadable(err, "star file", problem);
    const fs::path& path = f.path;
    err << "sarvorak save: the star file " << path.string() << " is damaged (" << problem << ").\n"
        << "It was left as it is. Until it is repaired every level reads 0 stars; the game keeps it\n"
        << "under another name at its next save and starts a new one.\n";
    return kFailed;
}

// A missing folder is fine (nothing is saved yet); one that is not a folder, or that we may
// not look into, is not, as the game refuses it.
bool UsableFolder(const fs::path& dir, std::string& problem) {
    struct stat st {};
    // stat follows symbolic links, so a link that leads to a folder is accepted.
    if (::stat(dir.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        problem = "the data folder " + dir.string() + " cannot be used: " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        problem = "the data folder " + dir.string() + " is not a folder";
        return false;
    }
    // Both permissions are asked for: read to list the folder, execute to reach the files inside
    // it.
    if (::access(dir.c_str(), R_OK | X_OK) != 0) {
        problem = "the data folder " + dir.string() + " cannot be read: " + std::strerror(errno);
        return false;
    }
    return true;
}

// ---- output ------------------------------------------------------------------------------

const char* TypeName(sv::Prefs::Type t) {
    switch (t) {
        case sv::Prefs::Type::Int:
            return "int";
        case sv::Prefs::Type::Float:
            return "float";
        case sv::Prefs::Type::Text:
            return "text";
    }
    return "?";
}

// Gives each value a form that fits on one line of the table. Floats use the shortest text that
// reads back to the same value, so 0.1f prints as 0.1 and not as a long run of digits.
std::string ValueText(const sv::Prefs::Value& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        char buf[64];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, *f);
        return ec == std::errc() ? std::string(buf, p) : "?";
    }
    // Quoted and escaped, so a name holding spaces or control characters stays on its line.
    return nlohmann::json(std::get<std::string>(v))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void PrintStars(std::ostream& out, const GamaData& d) {
    using namespace menus::campaign;
    for (int c = 1; c <= Chapters; ++c) {
        const int first = GlobalLevel(c, 1);
        out << "  chapter " << c << " (levels " << std::setw(3) << first << "-" << std::setw(3)
            << first + LevelsPerChapter - 1 << "):";
        // Levels count from 1 but the array from 0, hence the -1: with first = 1 and l = 0 this
        // reads Stars[0], the rating of level 1.
        for (int l = 0; l < LevelsPerChapter; ++l) out << ' ' << d.Stars[static_cast<size_t>(first - 1 + l)];
        out << '\n';
    }
}

// Reads both files before printing anything, so a damaged one yields only the error and never half
// a listing.
int Show(const fs::path& dir, std::ostream& out, std::ostream& err) {
    PrefsFile prefs;
    StarsFile stars;
    std::string problem;
    if (!ReadPrefs(dir, prefs, problem)) return DamagedPrefs(err, prefs, problem);
    if (!ReadStars(dir, stars, problem)) return DamagedStars(err, stars, problem);

    out << "data folder: " << dir.string() << '\n';
    if (prefs.exists) {
        out << "preferences: " << prefs.path.string() << " (" << prefs.values.size()
            << (prefs.values.size() == 1 ? " key)\n" : " keys)\n");
    } else {
        out << "preferences: " << prefs.path.string() << " (not saved yet: every key reads its default)\n";
    }
    // Starts at the length of the heading "KEY", so the column fits the heading even when every
    // key is shorter.
    size_t width = 3;
    for (auto& [k, v] : prefs.values) width = std::max(width, k.size());
    if (!prefs.values.empty())
        out << "  " << std::left << std::setw(static_cast<int>(width)) << "KEY"
            << "  TYPE   VALUE\n";
    for (auto& [k, v] : prefs.values) {
        out << "  " << std::left << std::setw(static_cast<int>(width)) << k << "  " << std::setw(5)
            << TypeName(sv::Prefs::TypeOf(v)) << "  " << ValueText(v) << '\n';
    }
    // std::left stays set on the stream, which belongs to the caller; without this the level
    // numbers in PrintStars would be padded on the wrong side.
    out << std::right;
    std::string absent;
    // Lists the known keys the file lacks, so the reader can tell a key that was never saved from
    // one saved as zero.
    for (const menus::KnownPref& kp : menus::KnownPrefs())
        if (prefs.values.find(kp.key) == prefs.values.end()) absent += " " + std::string(kp.key);
    if (!absent.empty()) out << "  not set (read as 0, 0.0 or empty):" << absent << '\n';

    if (stars.exists)
        out << "stars: " << stars.path.string() << '\n';
    else
        out << "stars: " << stars.path.string() << " (not saved yet: every level has 0)\n";
    PrintStars(out, stars.data);
    const fs::path events = dir / sv::LocalAnalytics::kFileName;
    std::error_code ec;
    // With the error code form, a record that cannot be examined counts as absent and does not
    // stop the command.
    if (fs::is_regular_file(events, ec))
        out << "analytics: " << events.string() << " (" << fs::file_size(events, ec)
            << " bytes, kept only with the player's consent)\n";
    else
        out << "analytics: " << events.string() << " (none kept)\n";
    return kOk;
}

int Stars(const fs::path& dir, std::ostream& out, std::ostream& err) {
    StarsFile stars;
    std::string problem;
    if (!ReadStars(dir, stars, problem)) return DamagedStars(err, stars, problem);
    // The separator goes before every value but the first, so the line has no trailing space for a
    // script to trip over.
    for (size_t i = 0; i < stars.data.Stars.size(); ++i) out << (i ? " " : "") << stars.data.Stars[i];
    out << '\n';
    return kOk;
}

// Log lines of the engine and the star service go to the tool's error stream.
void Relay(const sv::LogCapture& log, std::ostream& err) {
    // Anything below Warning is dropped, which keeps the error stream quiet when a save goes well.
    for (auto& line : log.lines())
        if (line.level >= sv::LogLevel::Warning) err << "sarvorak save: " << line.text << '\n';
}

// Validates both numbers, then both files, then the folder, and only then starts an engine. A bad
// number therefore returns the usage status before any file is read.
int SetStar(const fs::path& dir, const Args& a, std::ostream& out, std::ostream& err) {
    int level = 0;
    int value = 0;
    if (!ParseInt(a.operands[0], level) || level < 1 || level > menus::campaign::Levels) {
        err << "sarvorak save: GLOBAL_LEVEL must be a whole number from 1 to 100, got '" << a.operands[0]
            << "'\n";
        return kUsage;
    }
    if (!ParseInt(a.operands[1], value) || value < 0 || value > kMaxStars) {
        err << "sarvorak save: VALUE must be a whole number from 0 to " << kMaxStars << ", got '"
            << a.operands[1] << "'\n";
        return kUsage;
    }
    // Both files are checked before the engine opens them: it would move a damaged one aside.
    PrefsFile prefs;
    StarsFile stars;
    std::string problem;
    if (!ReadPrefs(dir, prefs, problem)) return DamagedPrefs(err, prefs, problem);
    if (!ReadStars(dir, stars, problem)) return DamagedStars(err, stars, problem);
    // A folder that does not exist yet passed UsableFolder, so it has to be made ready before the
    // engine is pointed at it.
    if (!sv::EnsureFolder(dir, &problem)) {
        err << "sarvorak save: " << problem << '\n';
        return kFailed;
    }

    // Declared outside the block below so that it outlives the engine; warnings logged while the
    // engine shuts down are relayed as well.
    sv::LogCapture log(sv::LogLevel::Warning);
    int before = 0;
    bool saved = false;
    // -1 lies outside the accepted range, so it can never pass for the requested value.
    int after = -1;
    {
        sv::EngineOptions eo;
        eo.headless = true;
        eo.dataFolder = dir;
        sv::Engine engine(eo);
        DataPersistance& dp = DataPersistance::Ensure();
        const int index = menus::campaign::StarIndex(level);
        // The old rating must be loaded before the save, as it is needed for the "before -> value"
        // line.
        before = dp.LoadData(index);
        saved = dp.SaveData(index, value);
        after = dp.LoadData(index);
    }
    Relay(log, err);
    // The save has to report success and the value read back has to match; either one failing
    // gives the failed status.
    if (!saved || after != value) {
        err << "sarvorak save: level " << level << " was not saved\n";
        return kFailed;
    }
    // Subtracting 1 first keeps a chapter's last level in that chapter: if chapters had 10 levels,
    // level 10 would give 9 / 10 + 1 = 1 and level 11 would give 10 / 10 + 1 = 2.
    const int chapter = (level - 1) / menus::campaign::LevelsPerChapter + 1;
    out << "level " << level << " (chapter " << chapter << ", level " << match::LevelNumberFromGlobal(level)
        << "): stars " << before << " -> " << value << '\n'
        << "saved to " << (dir / menus::kStarFileName).string() << '\n';
    return kOk;
}

// Picks a name not yet taken under "backups" and creates nothing itself. The stamp is in UTC and
// precise to the second, so a second reset within the same second finds its name in use and gets
// "-2", the next one "-3".
fs::path NewBackupFolder(const fs::path& dir) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const fs::path base = dir / "backups" / (std::string("reset-") + stamp);
    fs::path p = base;
    for (int n = 2; fs::exists(p); ++n) p = base.string() + "-" + std::to_string(n);
    return p;
}

int Reset(const fs::path& dir, const Args& a, std::ostream& out, std::ostream& err) {
    // Without --yes nothing is read or written; the user only learns which folder would be
    // affected and how to confirm.
    if (!a.yes) {
        err << "sarvorak save: reset removes all saved progress (preferences, stars and the analytics "
               "record) in "
            << dir.string()
            << "\nafter keeping a backup copy; run 'sarvorak save reset --yes' to go ahead.\n";
        return kUsage;
    }
    PrefsFile prefs;
    StarsFile stars;
    std::string problem;
    // A damaged or unreadable file stops the reset here, before any copy or removal.
    if (!ReadPrefs(dir, prefs, problem)) return DamagedPrefs(err, prefs, problem);
    if (!ReadStars(dir, stars, problem)) return DamagedStars(err, stars, problem);
    // Holds just the files that exist. Both loops below walk this one list, so a file is removed
    // only if it was also copied.
    std::vector<fs::path> files;
    if (prefs.exists) files.push_back(prefs.path);
    if (stars.exists) files.push_back(stars.path);
    // The event record goes with the progress it describes.
    std::error_code eventsError;
    if (const fs::path events = dir / sv::LocalAnalytics::kFileName; fs::is_regular_file(events, eventsError))
        files.push_back(events);
    if (files.empty()) {
        out << "nothing to reset: " << dir.string() << " holds no saved progress\n";
        return kOk;
    }

    // Every copy is written and read back before anything is removed.
    const fs::path backup = NewBackupFolder(dir);
    for (const fs::path& f : files) {
        auto bytes = sv::ReadFile(f, &problem);
        const fs::path copy = backup / f.filename();
        std::optional<std::string> check;
        // check stays empty when the read or the write failed, so the single test below covers a
        // failed read, a failed write, a failed read-back and a copy that differs.
        if (bytes && sv::WriteFileAtomic(copy, *bytes, &problem)) check = sv::ReadFile(copy, &problem);
        if (!bytes || !check || *check != *bytes) {
            err << "sarvorak save: could not keep a backup of " << f.string() << " (" << problem
                << "); nothing was removed\n";
            // Returning from inside the copy loop means the removal loop is never reached; copies
            // made before the failure stay in the backup folder.
            return kFailed;
        }
    }
    out << "backup kept in " << backup.string() << '\n';
    for (const fs::path& f : files) {
        std::error_code ec;
        fs::remove(f, ec);
        // Files earlier in the list are already gone when this fails, but the backup holds a
        // checked copy of every one. A file that vanished in the meantime sets no error and counts
        // as removed.
        if (ec) {
            err << "sarvorak save: could not remove " << f.string() << ": " << ec.message() << '\n';
            return kFailed;
        }
        out << "removed " << f.string() << '\n';
    }
    out << "progress reset: the next start begins from the defaults\n";
    return kOk;
}

}  // namespace

// Printed on the output stream when help is asked for, and on the error stream after a usage
// error.
std::string SaveToolUsage() {
    return "usage: sarvorak save COMMAND [--data-dir DIR]\n"
           "  show                         every saved key with its type and value, and the stars\n"
           "  stars                        the 100 star ratings on one line, level 1 first\n"
           "  set-star GLOBAL_LEVEL VALUE  set the rating of level 1..100 to 0..8\n"
           "  reset --yes                  keep a backup of the saved progress, then remove it\n"
           "  --data-dir DIR               folder of the saved progress (default: $SARVORAK_DATA_DIR,\n"
           "                               else $XDG_DATA_HOME/sarvorak, else ~/.local/share/sarvorak)\n";
}

// Takes its streams as parameters, so a caller can collect the text instead of having it printed.
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Args a;
    const std::string error = Parse(args, a);
    if (!error.empty()) {
        err << "sarvorak save: " << error << '\n' << SaveToolUsage();
        return kUsage;
    }
    if (a.help) {
        out << SaveToolUsage();
        return kOk;
    }
    // The folder is settled only after the arguments have passed, so usage errors and help do not
    // depend on the state of the disk.
    const fs::path dir = sv::ResolveDataFolder(a.dataDir);
    std::string problem;
    if (!UsableFolder(dir, problem)) {
        err << "sarvorak save: " << problem << '\n';
        return kFailed;
    }
    if (a.command == "show") return Show(dir, out, err);
    if (a.command == "stars") return Stars(dir, out, err);
    if (a.command == "set-star") return SetStar(dir, a, out, err);
    // Parse lets only four commands through, so what is left here is reset; a command added to
    // Parse needs its own branch above, or it would end up here.
    return Reset(dir, a, out, err);
}

int RunSaveTool(const std::vector<std::string>& args) {
    const int rc = RunSaveTool(args, std::cout, std::cerr);
    // Flushes the results before the status goes back, so they are written out by the time the
    // caller acts on it.
    std::cout.flush();
    return rc;
}

}  // namespace app
