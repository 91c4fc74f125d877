#include "platform/core/Prefs.hpp"

#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "platform/core/AtomicFile.hpp"
#include "platform/core/Log.hpp"

namespace sv {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr const char* kFormat = "sarvorak-prefs";
constexpr int kVersion = 1;

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return stamp;
}
}  // namespace

Prefs::~Prefs() {
    if (dirty_ && !file_.empty()) Flush();
}

void Prefs::Open(const fs::path& file) {
    file_ = file;
    values_.clear();
    dirty_ = false;
    setAside_.clear();
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    std::string err;
    auto text = ReadFile(file, &err);
    try {
        if (!text) throw std::runtime_error(err);
        ParseResult r = ParseKeepingGoodKeys(*text);
        values_ = std::move(r.values);
        if (!r.dropped.empty()) KeepCopyAndDrop(*text, r.dropped);
        return;
    } catch (const std::exception& e) {
        values_.clear();
        std::string why = e.what();
        auto moved = SetAside(file, "damaged", &err);
        if (moved) {
            setAside_ = *moved;
            Log::Warning("preferences file " + file.string() + " is damaged (" + why + "); kept it as " +
                         moved->string() + " and started from defaults");
        } else {
            Log::Warning("preferences file " + file.string() + " is damaged (" + why +
                         ") and could not be moved aside (" + err + "); starting from defaults");
        }
    }
}

void Prefs::KeepCopyAndDrop(const std::string& original, const std::vector<std::string>& dropped) {
    std::string names;
    for (const auto& d : dropped) names += (names.empty() ? "" : ", ") + d;
    // The file stays where it is until the next save rewrites it with the good keys, so a crash
    // before then loses nothing; the copy keeps the bad entries for whoever wants them back.
    const std::string base = file_.filename().string() + ".damaged-" + UtcStamp();
    fs::path copy = file_.parent_path() / base;
    for (int n = 1; fs::exists(copy); ++n) copy = file_.parent_path() / (base + "-" + std::to_string(n));
    std::string err;
    if (WriteFileAtomic(copy, original, &err)) {
        setAside_ = copy;
        Log::Warning("preferences file " + file_.string() + ": dropped " + std::to_string(dropped.size()) +
                     " malformed key(s): " + names + "; kept every other key and a copy of the file as " +
                     copy.string());
    } else {
        Log::Warning("preferences file " + file_.string() + ": dropped " + std::to_string(dropped.size()) +
                     " malformed key(s): " + names + "; kept every other key (no copy of the file: " + err +
                     ")");
    }
    dirty_ = true;
}

int32_t Prefs::GetInt(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return 0;
}

float Prefs::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return 0.0f;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return "";
}

void Prefs::Set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end()) {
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
    return doc.dump(2) + "\n";
}

namespace {
// One key's entry, or the reason it cannot be read.
std::optional<Prefs::Value> ParseEntry(const json& entry, std::string& why) {
    if (!entry.is_object() || entry.size() != 1) {
        why = "not a single typed value";
        return std::nullopt;
    }
    if (entry.contains("int") && entry["int"].is_number_integer()) {
        const json& n = entry["int"];
        const bool outOfRange = n.is_number_unsigned()
                                    ? n.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                                    : (n.get<int64_t>() < INT32_MIN || n.get<int64_t>() > INT32_MAX);
        if (outOfRange) {
            why = "integer out of range";
            return std::nullopt;
        }
        return static_cast<int32_t>(n.get<int64_t>());
    }
    if (entry.contains("float") && entry["float"].is_number()) return entry["float"].get<float>();
    if (entry.contains("float") && entry["float"].is_string()) {
        const std::string s = entry["float"].get<std::string>();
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
        throw std::runtime_error(std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object() || doc.value("format", "") != kFormat) throw std::runtime_error("not a preferences file");
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<int>() > kVersion)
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
    if (!r.dropped.empty()) throw std::runtime_error("malformed key " + r.dropped.front());
    return std::move(r.values);
}

bool Prefs::Flush() {
    if (!dirty_ || file_.empty()) return true;
    std::string err;
    lastFlush_ = std::chrono::steady_clock::now();
    if (!WriteFileAtomic(file_, Serialize(), &err)) {
        Log::Error("could not save preferences: " + err);
        return false;
    }
    dirty_ = false;
    return true;
}

void Prefs::FlushIfDue() {
    if (!dirty_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastFlush_ >= std::chrono::milliseconds(500)) Flush();
}

}  // namespace sv
