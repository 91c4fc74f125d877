#pragma once
// Persistent typed preferences (32-bit integers, 32-bit floats, text) in one JSON file.
//
// Reads of an absent key, or of a key stored with another type, give 0, 0.0 or "".
// Writes are visible at once; the file is replaced atomically at the end of a frame that
// changed a key (at most twice a second of wall time), and always on scene load, pause
// and quit. A file that cannot be read as a whole is moved aside with a warning and the game
// goes on from defaults; malformed keys in a good file are dropped with a warning naming them,
// a copy of the file is kept, and every other key is used (the next save writes them alone).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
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

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    std::chrono::steady_clock::time_point lastFlush_{};
};

}  // namespace sv
