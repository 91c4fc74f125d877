/*
 * Keeps typed preferences in memory and saves them as one JSON document. Open fills values_ and
 * onDisk_ from the file, or sets writeBlocked_ when saving over it would destroy something it
 * could not read or keep. Setters change values_ and raise dirty_; Flush compares the two maps for
 * changed types, keeps a copy of the file if there are any, then replaces the file as a whole. The
 * getters share warned_, so a mismatch that is read repeatedly is logged once.
 */
#include "platform/core/Prefs.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "platform/core/AtomicFile.hpp"
#include "platform/core/Log.hpp"

namespace sv {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// ParseKeepingGoodKeys demands exactly this text, so changing it would make Open treat existing
// files as damaged.
constexpr const char* kFormat = "sarvorak-prefs";
// Serialize writes this number and the parser accepts 1 up to it. While it is 1, a file marked 2
// is refused; after raising it, the parser must still understand the older layouts.
constexpr int kVersion = 1;

// The article is part of the text because the result lands inside a sentence, as in "holds a float
// (2.5), not an int".
const char* TypeName(const Prefs::Value& v) {
    switch (Prefs::TypeOf(v)) {
        case Prefs::Type::Int:
            return "an int";
        case Prefs::Type::Float:
            return "a float";
        case Prefs::Type::Text:
            return "a text";
    }
    return "?";
}

// For messages only, not for storage: %g keeps six significant digits, so 1234567 held as a float
// shows as 1.23457e+06. Text goes through the JSON writer, which adds quotes and escapes line
// breaks, so a value cannot split a log entry.
std::string Shown(const Prefs::Value& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(*f));
        return buf;
    }
    return json(std::get<std::string>(v)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The exact value of a JSON integer, when it fits 64 signed bits.
std::optional<int64_t> ExactInteger(const json& n) {
    // The unsigned test has to come first, because is_number_integer is also true for unsigned
    // numbers. Reading 18446744073709551615 directly as int64_t would turn it into -1; here it
    // gives nullopt.
    if (n.is_number_unsigned()) {
        const auto u = n.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (n.is_number_integer()) return n.get<int64_t>();
    return std::nullopt;
}
}  // namespace

// The result of Flush is dropped here, so a caller that must know whether the last save worked has
// to call Flush before destruction.
Prefs::~Prefs() {
    if (dirty_ && !file_.empty()) Flush();
}

// All state tied to the earlier file is reset first, so unsaved changes to it are discarded. Call
// Flush before opening another file with the same store.
void Prefs::Open(const fs::path& file) {
    file_ = file;
    values_.clear();
    onDisk_.clear();
    dirty_ = false;
    setAside_.clear();
    openError_.clear();
    writeBlocked_.clear();
    saveError_.clear();
    warned_.clear();
    struct stat st {};
    // Only ENOENT counts as a fresh start. Other stat failures go on to ReadFile, whose error then
    // blocks saving instead of passing for an absent file.
    if (::stat(file.c_str(), &st) != 0 && errno == ENOENT) return;
    std::string err;
    auto text = ReadFile(file, &err);
    if (!text) {
        // Not damage: we could not look inside, so it may hold everything. Leave it alone.
        openError_ = err;
        writeBlocked_ = "the preferences file " + file.string() + " could not be read (" + err +
                        "), so it is not overwritten";
        Log::Error("could not read the preferences: " + err +
                   "; starting from defaults, and nothing will be saved "
                   "over the file");
        return;
    }
    try {
        ParseResult r = ParseKeepingGoodKeys(*text);
        values_ = std::move(r.values);
        // This is the baseline for KeepCopyBeforeRetype, which needs to know the type each key has
        // in the file.
        onDisk_ = values_;
        if (!r.dropped.empty()) KeepCopyAndDrop(*text, r.dropped);
        return;
    } catch (const std::exception& e) {
        // The try block also covers KeepCopyAndDrop, so the maps may already be filled when an
        // exception arrives here.
        values_.clear();
        onDisk_.clear();
        std::string why = e.what();
        // Moving the file is tried first, then copying it, and only if both fail is saving
        // blocked. dirty_ stays false on all three paths, so no new file is written until
        // something changes a key.
        auto moved = SetAside(file, "damaged", &err);
        if (moved) {
            setAside_ = *moved;
            Log::Warning("preferences file " + file.string() + " is damaged (" + why + "); kept it as " +
                         moved->string() + " and started from defaults");
            return;
        }
        // It stays where it is; a copy beside it lets the next save replace it safely.
        std::string copyErr;
        if (auto copy = KeepCopyBeside(file, *text, "damaged", &copyErr)) {
            setAside_ = *copy;
            Log::Warning("preferences file " + file.string() + " is damaged (" + why +
                         ") and could not be moved aside (" + err + "); kept a copy as " + copy->string() +
                         " and started from defaults");
            return;
        }
        writeBlocked_ = "the damaged preferences file " + file.string() + " could not be kept aside (" + err +
                        "), so it is not overwritten";
        Log::Error("preferences file " + file.string() + " is damaged (" + why +
                   ") and could not be moved aside (" + err +
                   "); starting from defaults, and nothing will be saved over it");
    }
}

void Prefs::KeepCopyAndDrop(const std::string& original, const std::vector<std::string>& dropped) {
    std::string names;
    for (const auto& d : dropped) names += (names.empty() ? "" : ", ") + d;
    // The file stays where it is until the next save rewrites it with the good keys, so a crash
    // before then loses nothing; the copy keeps the bad entries for whoever wants them back.
    std::string err;
    if (auto copy = KeepCopyBeside(file_, original, "damaged", &err)) {
        setAside_ = *copy;
        Log::Warning("preferences file " + file_.string() + ": dropped " + std::to_string(dropped.size()) +
                     " malformed key(s): " + names + "; kept every other key and a copy of the file as " +
                     copy->string());
        // No setter has run, so the flag is raised by hand. Otherwise the same malformed keys
        // would be found and copied again at each Open until some other change caused a save.
        dirty_ = true;
    } else {
        // Rewriting without the copy would lose the dropped entries for good.
        writeBlocked_ = "the preferences file " + file_.string() +
                        " has malformed keys and no copy of it could be kept (" + err +
                        "), so it is not overwritten";
        Log::Error("preferences file " + file_.string() + ": dropped " + std::to_string(dropped.size()) +
                   " malformed key(s): " + names + "; no copy of the file could be kept (" + err +
                   "), so nothing will be saved over it");
    }
}

void Prefs::WarnOnce(std::string_view key, const std::string& text) const {
    // Key and text together form the id, so a wrongly typed value that changes from 3 to 4 is
    // reported twice, once for each text. warned_ is mutable because the const getters end up
    // here, and Open clears it.
    std::string id = std::string(key) + '\n' + text;
    if (warned_.count(id)) return;
    warned_.insert(std::move(id));
    Log::Warning("preference " + std::string(key) + ": " + text);
}

void Prefs::OtherType(std::string_view key, const Value& v, const char* wanted) const {
    const std::string_view w = wanted;
    // This compares against the exact words the getters pass as wanted. A different spelling there
    // would be reported as reading as empty text.
    const char* reads = w == "an int" ? "0" : w == "a float" ? "0.0" : "\"\"";
    WarnOnce(key, std::string("holds ") + TypeName(v) + " (" + Shown(v) + "), not " + wanted +
                      "; it reads as " + reads +
                      ", and a copy of the file is kept before a save replaces it");
}

// The fallback covers absent keys only. If the key holds the float 2.5, GetInt(key, 7) warns and
// returns 0, not 7 and not 2.
int32_t Prefs::GetInt(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    OtherType(key, it->second, "an int");
    return 0;
}

// Follows the same rule as GetInt: a stored int 3 is not converted, it reads as 0.0 with a
// warning.
float Prefs::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    OtherType(key, it->second, "a float");
    return 0.0f;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    OtherType(key, it->second, "a text");
    return "";
}

void Prefs::Set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Variants are equal only if both type and value match, so replacing int 1 with float 1.0
        // is a change, while storing the same int again does not cause a save. NaN differs from
        // itself, so storing it marks the store dirty each time.
        if (it->second == v) return;
        it->second = std::move(v);
    } else {
        values_.emplace(std::string(key), std::move(v));
    }
    dirty_ = true;
}

void Prefs::SetInt(std::string_view key, int32_t v) { Set(key, v); }
void Prefs::SetFloat(std::string_view key, float v) { Set(key, v); }
void Prefs::SetString(std::string_view key, std::string_view v) { Set(key, std::string(v)); }

// Unlike GetInt, this gives no warning for a key of another type; it counts as 0 and becomes an
// int, and Flush later notices the changed type.
int32_t Prefs::AddInt(std::string_view key, int64_t delta) {
    auto it = values_.find(key);
    const int64_t now =
        it == values_.end()
            ? 0
            : (std::holds_alternative<int32_t>(it->second) ? std::get<int32_t>(it->second) : 0);
    // Both fit 63 bits whenever delta is a sum of int32 values, so this cannot overflow.
    const int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // Limiting delta first keeps the sum far inside 64 bits: the largest int64 becomes 4294967294.
    // The second clamp brings the sum back to int32, so 2147483000 + 1000 is stored as 2147483647.
    const int64_t d = std::clamp<int64_t>(delta, 2 * lo, 2 * hi);
    const auto sum = static_cast<int32_t>(std::clamp<int64_t>(now + d, lo, hi));
    SetInt(key, sum);
    return sum;
}

// onDisk_ keeps the key until the next save, so deleting a key and setting it again with another
// type is still seen as a retype.
void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

// Each value is wrapped in an object that names its type, such as {"int": 3}, so the type does not
// depend on how the number is written. ParseEntry reads the same shapes; change the two together.
std::string Prefs::Serialize() const {
    json keys = json::object();
    for (auto& [k, v] : values_) {
        switch (TypeOf(v)) {
            case Type::Int: keys[k] = {{"int", std::get<int32_t>(v)}}; break;
            case Type::Float: {
                const float f = std::get<float>(v);
                // JSON has no NaN or infinity: keep them as text so nothing is lost.
                if (std::isfinite(f)) keys[k] = {{"float", f}};
                else keys[k] = {{"float", std::isnan(f) ? "nan" : (f > 0 ? "inf" : "-inf")}};
                break;
            }
            case Type::Text: keys[k] = {{"text", std::get<std::string>(v)}}; break;
        }
    }
    json doc = {{"format", kFormat}, {"version", kVersion}, {"keys", keys}};
    // Text set by the game is UTF-8; should a byte sequence not be, it is replaced rather than
    // failing the save.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

namespace {
// One key's entry, or the reason it cannot be read.
std::optional<Prefs::Value> ParseEntry(const json& entry, std::string& why) {
    // Exactly one member is required, so an entry with both "int" and "float" is dropped instead
    // of one being picked.
    if (!entry.is_object() || entry.size() != 1) {
        why = "not a single typed value";
        return std::nullopt;
    }
    if (entry.contains("int") && entry["int"].is_number_integer()) {
        const auto n = ExactInteger(entry["int"]);
        // A number such as 3000000000 fits 64 bits but not an int32, so it is reported rather than
        // cut down to a different value.
        if (!n || *n < INT32_MIN || *n > INT32_MAX) {
            why = "integer out of range";
            return std::nullopt;
        }
        return static_cast<int32_t>(*n);
    }
    // is_number accepts integers too, so {"float": 3} loads as 3.0.
    if (entry.contains("float") && entry["float"].is_number()) {
        const double d = entry["float"].get<double>();
        // Beyond a float's range the value would silently become an infinity.
        if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) {
            why = "float out of range";
            return std::nullopt;
        }
        return static_cast<float>(d);
    }
    if (entry.contains("float") && entry["float"].is_string()) {
        const std::string s = entry["float"].get<std::string>();
        // These are the three spellings Serialize writes for values JSON cannot hold; others, such
        // as "NaN", are refused.
        if (s == "nan") return NAN;
        if (s == "inf") return INFINITY;
        if (s == "-inf") return -INFINITY;
        why = "bad float";
        return std::nullopt;
    }
    if (entry.contains("text") && entry["text"].is_string()) return entry["text"].get<std::string>();
    why = "bad entry";
    return std::nullopt;
}
}  // namespace

Prefs::ParseResult Prefs::ParseKeepingGoodKeys(std::string_view text) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Rethrown because json::exception is not a std::runtime_error, the type that callers of
        // Parse are told to expect.
        throw std::runtime_error(std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat)
        throw std::runtime_error("not a preferences file");
    // ExactInteger gives nullopt for 1.0 or "1", so a version that is not a true integer is
    // refused.
    const auto version = doc.contains("version") ? ExactInteger(doc["version"]) : std::nullopt;
    if (!version || *version < 1 || *version > kVersion)
        throw std::runtime_error("unknown preferences version");
    if (!doc.contains("keys") || !doc["keys"].is_object()) throw std::runtime_error("no key table");
    ParseResult out;
    for (auto& [k, entry] : doc["keys"].items()) {
        std::string why;
        if (auto v = ParseEntry(entry, why))
            out.values.emplace(k, std::move(*v));
        else
            out.dropped.push_back(k + " (" + why + ")");
    }
    return out;
}

std::map<std::string, Prefs::Value, std::less<>> Prefs::Parse(std::string_view text) {
    ParseResult r = ParseKeepingGoodKeys(text);
    // One bad key fails the whole parse, and only the first is named even if several were dropped.
    if (!r.dropped.empty()) throw std::runtime_error("malformed key " + r.dropped.front());
    return std::move(r.values);
}

// Compares the current types with those in the file, not with the steps between: int to float and
// back to int before a save needs no copy. New and deleted keys do not count. On false, Flush
// stops before writing and dirty_ stays set, so the old value is still in the file.
bool Prefs::KeepCopyBeforeRetype() {
    std::string names;
    for (auto& [k, v] : values_) {
        auto old = onDisk_.find(k);
        if (old != onDisk_.end() && TypeOf(old->second) != TypeOf(v))
            names += (names.empty() ? "" : ", ") + k + " (" + TypeName(old->second) + " " +
                     Shown(old->second) + ")";
    }
    if (names.empty()) return true;
    std::string err;
    // The copy is made from the file's present bytes, not rebuilt from onDisk_, so it also holds
    // what the parser left out.
    auto text = ReadFile(file_, &err);
    std::optional<fs::path> copy;
    if (text) copy = KeepCopyBeside(file_, *text, "retyped", &err);
    if (!copy) {
        saveError_ =
            "a copy of " + file_.string() + " could not be kept before replacing " + names + " (" + err + ")";
        Log::Error("could not save preferences: " + saveError_);
        return false;
    }
    Log::Warning("preferences: saving replaces " + names + " with another type; kept the file as it was as " +
                 copy->string());
    return true;
}

bool Prefs::Flush() {
    // Having no file bound counts as success, but dirty_ stays set and the values exist in memory
    // only.
    if (!dirty_ || file_.empty()) return true;
    // Stamped before the attempt, so a failing save also waits out the interval in FlushIfDue.
    lastFlush_ = std::chrono::steady_clock::now();
    if (!writeBlocked_.empty()) {
        // saveError_ doubles as the record of what was last logged, so it has to be compared
        // before it is assigned.
        if (saveError_ != writeBlocked_) Log::Error("could not save preferences: " + writeBlocked_);
        saveError_ = writeBlocked_;
        return false;
    }
    if (!KeepCopyBeforeRetype()) return false;
    std::string err;
    if (!WriteFileAtomic(file_, Serialize(), &err)) {
        // Once per distinct fault: an end-of-frame flush retries twice a second.
        if (saveError_ != err) Log::Error("could not save preferences: " + err);
        saveError_ = err;
        return false;
    }
    saveError_.clear();
    // Updated only after the write succeeded; doing it earlier would hide a retype from the next
    // attempt after a failure.
    onDisk_ = values_;
    dirty_ = false;
    return true;
}

// A change made 200 ms after the last attempt stays dirty and goes out with the first call at 500
// ms or later.
void Prefs::FlushIfDue() {
    if (!dirty_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastFlush_ >= std::chrono::milliseconds(500)) Flush();
}

}  // namespace sv
