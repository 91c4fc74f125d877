#pragma once
// Persistent typed preferences (32-bit integers, 32-bit floats, text) in one JSON file.
//
// Reads of an absent key, or of a key stored with another type, give 0, 0.0 or "".
// Writes are visible at once; the file is replaced atomically at the end of a frame that
// changed a key (at most twice a second of wall time), and always on scene load, pause
// and quit. A file that cannot be read as a whole is moved aside with a warning and the game
// goes on from defaults; malformed keys in a good file are dropped with a warning naming them,
// a copy of the file is kept, and every other key is used (the next save writes them alone).
// Nothing the store cannot read is ever overwritten: a file it may not read, or a damaged one
// it could not keep a copy of, blocks saving (saveError() says why); a key read with the wrong
// type is named in a warning, and the file is copied aside before a save replaces that value.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sv {

// The preferences file's name inside the data folder.
inline constexpr const char* kPrefsFileName = "prefs.json";

class Prefs {
public:
    using Value = std::variant<int32_t, float, std::string>;
    enum class Type { Int, Float, Text };

    Prefs() = default;
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Binds to a file and reads it. An absent file is a fresh start; a damaged one is set aside.
    void Open(const std::filesystem::path& file);
    const std::filesystem::path& file() const { return file_; }

    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
    void SetInt(std::string_view key, int32_t v);
    void SetFloat(std::string_view key, float v);
    void SetString(std::string_view key, std::string_view v);
    // Adds delta to an integer key (absent or another type counts as 0), saturating at the
    // int32 range; returns the stored value.
    int32_t AddInt(std::string_view key, int64_t delta);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    static Type TypeOf(const Value& v) { return static_cast<Type>(v.index()); }

    bool dirty() const { return dirty_; }
    // Writes now if anything changed; false if the write failed (logged).
    bool Flush();
    // End-of-frame flush, coalesced to at most twice a second.
    void FlushIfDue();
    // Where a damaged file went on Open, if it was set aside.
    const std::filesystem::path& setAside() const { return setAside_; }
    // Why Open could not read an existing file (permissions, not a regular file, too large);
    // empty when it was read or absent. Such a file is left alone and never overwritten.
    const std::string& openError() const { return openError_; }
    // Why the last save failed, or why saving is blocked; empty while saves succeed.
    const std::string& saveError() const { return saveError_; }
    bool saveFailed() const { return !saveError_.empty(); }
    // Logs a warning about key once per store and text (readers call this for values they
    // cannot use, so a value read every frame warns once).
    void WarnOnce(std::string_view key, const std::string& text) const;

    // JSON text of the store, and its parser (throws std::runtime_error on bad input,
    // a single malformed key included).
    std::string Serialize() const;
    static std::map<std::string, Value, std::less<>> Parse(std::string_view text);
    // The lenient parser the game opens its file with: throws only when the document itself is
    // unusable (not JSON, not a preferences file, unknown version, no key table); malformed
    // keys are left out and named in `dropped` as "Key (why)".
    struct ParseResult {
        std::map<std::string, Value, std::less<>> values;
        std::vector<std::string> dropped;
    };
    static ParseResult ParseKeepingGoodKeys(std::string_view text);

private:
    void Set(std::string_view key, Value v);
    void KeepCopyAndDrop(const std::string& original, const std::vector<std::string>& dropped);
    void OtherType(std::string_view key, const Value& v, const char* wanted) const;
    bool KeepCopyBeforeRetype();

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    std::map<std::string, Value, std::less<>> values_;
    // What the file holds: as read at Open, then as last written.
    std::map<std::string, Value, std::less<>> onDisk_;
    std::string openError_;
    std::string writeBlocked_;
    std::string saveError_;
    mutable std::set<std::string, std::less<>> warned_;
    bool dirty_ = false;
    std::chrono::steady_clock::time_point lastFlush_{};
};

}  // namespace sv
