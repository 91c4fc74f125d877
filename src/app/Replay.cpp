/*
 * Turns a recorded run into one text and back, and refuses a recording that this build could not
 * play back alike. The text is a line of JSON (fingerprints, run options, saved files) followed by
 * the input tape. SaveReplay goes through WriteReplayText, which hashes the running executable and
 * the data tables at that moment; LoadReplay goes through ReadReplayText, which computes both
 * hashes again and compares them before it looks at the options. Failures come back as false with
 * a sentence in the error string, and the caller's Replay is replaced only once the header and the
 * tape have both been accepted.
 */
#include "app/Replay.hpp"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

#include "app/CommandLine.hpp"
#include "content/LevelTable.hpp"
#include "platform/core/AtomicFile.hpp"

namespace app {
namespace fs = std::filesystem;

namespace {
constexpr const char* kFormat = "sarvorak-replay";
// ReadReplayText accepts exactly this number, neither older nor newer, so a change to the header's
// layout needs a new one.
constexpr int kVersion = 2;
// 1,048,576 bytes; a file of exactly this size is still taken into the snapshot, a larger one is
// left out.
constexpr uintmax_t kMaxSavedFile = 1u << 20;
// Far above any real run (a match of 15 minutes is a few megabytes of tape).
constexpr uintmax_t kMaxReplayFile = 256u << 20;

// A running 64-bit hash: each byte is xored in and the state multiplied, wrapping on overflow, so
// the order of the bytes counts. The raw Add puts no boundary between calls, which lets a file be
// fed in blocks of any size with the same result.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    void Add(const std::string& s) {
        Add(s.data(), s.size());
        const unsigned char end = 0;  // so "ab"+"c" differs from "a"+"bc"
        Add(&end, 1);
    }
    std::string Hex() const {
        // Sixteen digits, zero-padded, and the terminator.
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
        return buf;
    }
};

// Two lowercase digits a byte, high half first: byte 0x2f becomes "2f". Saved files may hold any
// bytes, while a JSON string must be valid UTF-8 or dump() throws, hence the detour. The loop
// variable is unsigned because a negative char would index before the digits.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The inverse of Hex, and as strict: an odd length or an uppercase digit fails. After a failure on
// a bad digit, out holds the bytes decoded so far, so it must not be used. Empty text is valid and
// gives an empty file.
bool Unhex(const std::string& text, std::string& out) {
    if (text.size() % 2) return false;
    out.clear();
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// A saved file's name as a replay may carry it: a plain name, nothing that leads elsewhere.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}
}  // namespace

std::string BuildFingerprint() {
    Fnv f;
    std::ifstream exe("/proc/self/exe", std::ios::binary);
    std::vector<char> buf(1 << 16);
    while (exe) {
        exe.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        // The last read usually comes up short and ends the loop, but its bytes still count, so
        // gcount() is hashed and not the buffer's size: 150,000 bytes go in as 65,536, 65,536 and
        // 18,928.
        f.Add(buf.data(), static_cast<size_t>(exe.gcount()));
    }
    return f.Hex();
}

std::string TablesFingerprint() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(content::DataTablesFolder(), ec))
        if (e.path().extension() == ".json" && e.is_regular_file(ec)) files.push_back(e.path());
    // Directory order is unspecified; without sorting, the same tables could give different
    // hashes.
    std::sort(files.begin(), files.end());
    Fnv f;
    for (const fs::path& p : files) {
        // The name is hashed along with the contents, so renaming a table changes the fingerprint
        // too. A table that cannot be read counts as an empty one.
        f.Add(p.filename().string());
        f.Add(sv::ReadFile(p).value_or(std::string()));
    }
    return f.Hex();
}

std::map<std::string, std::string> SnapshotDataFolder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        // When the size cannot be had, file_size returns the largest uintmax_t, so such a file is
        // skipped as well. Subfolders are not entered, and a missing folder gives an empty map.
        if (!e.is_regular_file(ec) || e.file_size(ec) > kMaxSavedFile) continue;
        if (auto bytes = sv::ReadFile(e.path())) files[e.path().filename().string()] = std::move(*bytes);
    }
    return files;
}

std::string WriteReplayText(const Replay& r) {
    const AutoplayOptions& o = r.options;
    nlohmann::json saved = nlohmann::json::object();
    for (const auto& [name, bytes] : r.saved) saved[name] = Hex(bytes);
    nlohmann::json header = {
        {"format", kFormat},
        {"version", kVersion},
        {"build", BuildFingerprint()},
        {"tables", TablesFingerprint()},
        {"options",
         {{"mode", o.mode},
          {"level", o.level},
          {"environment", o.environment},
          {"through_menu", o.throughMenu},
          {"campaign_run", o.campaignRun},
          {"seed", o.seed},
          {"max_seconds", o.maxSeconds},
          {"pilot", o.pilot}}},
        {"saved", saved},
        {"host", r.host},
    };
    if (o.loadout) header["options"]["loadout"] = *o.loadout;
    if (r.host == "window") {
        const WindowStart& w = r.window;
        header["window"] = {{"direct", w.direct},
                            {"key_legend", w.keyLegend},
                            {"touch", w.touch},
                            {"width", w.width},
                            {"height", w.height},
                            {"safe_area", w.safeArea}};
    }
    // dump() without an indent stays on one line and escapes newlines inside strings, so the first
    // newline in the text is surely the end of the header. The reader splits there.
    return header.dump() + "\n" + r.tape.Write();
}

bool ReadReplayText(const std::string& text, Replay& out, std::string& error) {
    const size_t nl = text.find('\n');
    // With exceptions turned off, broken JSON yields a discarded value, which is_object() below
    // turns away. Without a newline the whole text is parsed as the header, and the missing tape
    // is reported at the end.
    const nlohmann::json h = nlohmann::json::parse(text.substr(0, nl), nullptr, false);
    if (!h.is_object() || h.value("format", "") != kFormat) {
        error = "not a replay file";
        return false;
    }
    Replay r;
    try {
        // The version comes before everything else, since the fields read below are only known to
        // exist in this layout.
        if (h.at("version").get<int>() != kVersion) {
            error = "a replay of format version " + h.at("version").dump() + "; this build reads version " +
                    std::to_string(kVersion);
            return false;
        }
        if (h.at("build").get<std::string>() != BuildFingerprint()) {
            error = "recorded with another build of the game; it plays back only on the build that recorded it";
            return false;
        }
        if (h.at("tables").get<std::string>() != TablesFingerprint()) {
            error = "recorded with other data tables; it plays back only with the tables it was recorded with";
            return false;
        }
        const nlohmann::json& o = h.at("options");
        r.options.mode = o.at("mode").get<std::string>();
        r.options.level = o.at("level").get<int>();
        r.options.environment = o.at("environment").get<int>();
        r.options.throughMenu = o.at("through_menu").get<bool>();
        r.options.campaignRun = o.at("campaign_run").get<int>();
        r.options.seed = o.at("seed").get<uint64_t>();
        r.options.maxSeconds = o.at("max_seconds").get<double>();
        r.options.pilot = o.at("pilot").get<std::string>();
        const std::string& m = r.options.mode;
        // Level and campaign run go from 1 to 100, environment from 0 to 5. The time limit is
        // tested as !(x > 0) so that a NaN would be refused along with zero and negatives.
        if ((m != "campaign" && m != "endless" && m != "practice" && m != "tdm") || r.options.level < 1 ||
            r.options.level > 100 || r.options.environment < 0 || r.options.environment > 5 ||
            r.options.campaignRun < 1 || r.options.campaignRun > 100 || !(r.options.maxSeconds > 0)) {
            error = "the options in it are damaged (a mode, level or environment out of range)";
            return false;
        }
        if (o.contains("loadout")) {
            // The three numbers are joined again as text, such as "3,1,4", so that ParseLoadout
            // alone decides what a valid loadout is; what it hands back is stored.
            const auto w = o.at("loadout").get<std::array<int, 3>>();
            std::array<int, 3> checked{};
            std::string why;
            if (!ParseLoadout(std::to_string(w[0]) + "," + std::to_string(w[1]) + "," + std::to_string(w[2]), checked,
                              why)) {
                error = "the options in it are damaged (" + why + ")";
                return false;
            }
            r.options.loadout = checked;
        }
        r.host = h.at("host").get<std::string>();
        if (r.host != "pilot" && r.host != "window") {
            error = "its header is damaged (a run of unknown kind '" + r.host + "')";
            return false;
        }
        if (r.host == "window") {
            const nlohmann::json& w = h.at("window");
            r.window.direct = w.at("direct").get<bool>();
            r.window.keyLegend = w.at("key_legend").get<bool>();
            r.window.touch = w.at("touch").get<bool>();
            r.window.width = w.at("width").get<int>();
            r.window.height = w.at("height").get<int>();
            r.window.safeArea = w.at("safe_area").get<std::array<int, 4>>();
            // Each of the four values is held between 0 and kMaxWindowSide on its own; they are
            // not compared with the window's width or height.
            const auto& a = r.window.safeArea;
            const bool sides = r.window.width >= kMinWindowSide && r.window.width <= kMaxWindowSide &&
                               r.window.height >= kMinWindowSide && r.window.height <= kMaxWindowSide;
            if (!sides || *std::min_element(a.begin(), a.end()) < 0 ||
                *std::max_element(a.begin(), a.end()) > kMaxWindowSide) {
                error = "its header is damaged (the window's size or safe area is out of range)";
                return false;
            }
        }
        for (const auto& [name, hex] : h.at("saved").items()) {
            std::string bytes;
            if (!PlainName(name) || !hex.is_string() || !Unhex(hex.get<std::string>(), bytes)) {
                error = "the saved progress in it is damaged ('" + name + "')";
                return false;
            }
            r.saved[name] = std::move(bytes);
        }
    } catch (const nlohmann::json::exception&) {
        error = "its header is damaged (a field is missing or has the wrong type)";
        return false;
    }
    std::string why;
    // The npos test must come first: nl + 1 would wrap to 0 and the header would be read as tape.
    // In that case why stays empty, and the message says "missing".
    if (nl == std::string::npos || !sv::InputTape::Read(std::string_view(text).substr(nl + 1), r.tape, &why)) {
        error = "its input tape is damaged (" + (why.empty() ? std::string("missing") : why) + ")";
        return false;
    }
    out = std::move(r);
    return true;
}

bool ReplayFileWritable(const fs::path& file, std::string& error) {
    std::error_code ec;
    // A bare name such as "run.txt" has an empty parent path, which means the current folder.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (fs::is_directory(file, ec)) {
        error = file.string() + " is a folder; a replay needs a file name";
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        error = "no folder " + folder.string() + " to save the replay in";
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        error = "the folder " + folder.string() + " does not take new files (no write permission)";
        return false;
    }
    return true;
}

// Cuts a tape to its first frames, counted from 0: with 100, events of frames 0 to 99 stay and one
// at frame 100 goes. A tape of 60 frames cut at 100 keeps its length of 60.
sv::InputTape FramesOf(const sv::InputTape& tape, uint64_t frames) {
    sv::InputTape out;
    for (const auto& e : tape.entries())
        if (e.frame < frames) out.Add(e.frame, e.event);
    out.SetFrames(std::min(frames, tape.frames()));
    return out;
}

bool SaveReplay(const fs::path& file, const Replay& r, std::string& error) {
    return sv::WriteFileAtomic(file, WriteReplayText(r), &error);
}

bool LoadReplay(const fs::path& file, Replay& out, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "no replay file at " + file.string();
        return false;
    }
    // Checked before reading, so an oversized file is not pulled into memory first. A size that
    // cannot be had compares as larger and is refused here too.
    if (fs::file_size(file, ec) > kMaxReplayFile) {
        error = file.string() + " is larger than any replay (256 MB)";
        return false;
    }
    std::string why;
    const auto text = sv::ReadFile(file, &why);
    if (!text) {
        error = "cannot read " + file.string() + ": " + why;
        return false;
    }
    if (!ReadReplayText(*text, out, why)) {
        error = file.string() + ": " + why;
        return false;
    }
    return true;
}

}  // namespace app
