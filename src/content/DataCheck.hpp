#pragma once
// Field-by-field checks of the data tables: every failure names the file, the entry and the
// fault, and stops the load.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "content/LevelTable.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/math/Math.hpp"

namespace content {

class Checker {
public:
    Checker(const std::string& file, std::string where) : file_(file), where_(std::move(where)) {}

    const std::string& where() const { return where_; }
    [[noreturn]] void Fail(const std::string& what) const { throw DataError(file_ + ": " + where_ + ": " + what); }

    const nlohmann::json& Field(const nlohmann::json& obj, const char* key) const {
        if (!obj.is_object() || !obj.contains(key)) Fail(std::string("missing field ") + key);
        return obj[key];
    }
    int Int(const nlohmann::json& obj, const char* key, int lo, int hi) const {
        const nlohmann::json& v = Field(obj, key);
        if (!v.is_number_integer()) Fail(std::string(key) + " must be a whole number");
        const auto n = v.get<int64_t>();
        if (n < lo || n > hi)
            Fail(std::string(key) + " is " + std::to_string(n) + ", outside " + std::to_string(lo) + ".." +
                 std::to_string(hi));
        return static_cast<int>(n);
    }
    float Float(const nlohmann::json& obj, const char* key, float lo, float hi) const {
        const nlohmann::json& v = Field(obj, key);
        if (!v.is_number()) Fail(std::string(key) + " must be a number");
        const double d = v.get<double>();
        if (!(d >= lo && d <= hi))
            Fail(std::string(key) + " is " + std::to_string(d) + ", outside " + std::to_string(lo) + ".." +
                 std::to_string(hi));
        return static_cast<float>(d);
    }
    std::string String(const nlohmann::json& obj, const char* key) const {
        const nlohmann::json& v = Field(obj, key);
        if (!v.is_string() || v.get<std::string>().empty()) Fail(std::string(key) + " must be a non-empty text");
        return v.get<std::string>();
    }
    // [x, y, z], each within -limit..limit.
    sv::Vector3 Vec3(const nlohmann::json& obj, const char* key, float limit) const {
        const nlohmann::json& v = Field(obj, key);
        if (!v.is_array() || v.size() != 3) Fail(std::string(key) + " must be three numbers");
        sv::Vector3 out;
        for (int i = 0; i < 3; ++i) {
            if (!v[static_cast<size_t>(i)].is_number()) Fail(std::string(key) + " must be three numbers");
            const double d = v[static_cast<size_t>(i)].get<double>();
            if (!(d >= -limit && d <= limit)) Fail(std::string(key) + " is out of range");
            out[i] = static_cast<float>(d);
        }
        return out;
    }
    const nlohmann::json& Array(const nlohmann::json& obj, const char* key, size_t minSize, size_t maxSize) const {
        const nlohmann::json& v = Field(obj, key);
        if (!v.is_array() || v.size() < minSize || v.size() > maxSize)
            Fail(std::string(key) + " must list " + std::to_string(minSize) + " to " + std::to_string(maxSize) +
                 " entries");
        return v;
    }
    bool Bool(const nlohmann::json& obj, const char* key) const {
        const nlohmann::json& v = Field(obj, key);
        if (!v.is_boolean()) Fail(std::string(key) + " must be true or false");
        return v.get<bool>();
    }

private:
    std::string file_;
    std::string where_;
};


// The document of a table file: valid JSON, an object of the given format, version 1.
inline nlohmann::json ParseTableDocument(const std::string& text, const std::string& file, const char* format,
                                         const char* what) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw DataError(file + ": not valid JSON: " + e.what());
    }
    Checker top(file, "top level");
    if (!doc.is_object() || doc.value("format", "") != format) top.Fail(std::string("not ") + what);
    top.Int(doc, "version", 1, 1);
    return doc;
}

// The whole file, parsed by the given reader; a file that cannot be read is a DataError too.
template <class Table>
Table LoadTableFile(const std::filesystem::path& file, Table (*parse)(const std::string&, const std::string&)) {
    std::string err;
    auto text = sv::ReadFile(file, &err);
    if (!text) throw DataError(err);
    return parse(*text, file.string());
}

}  // namespace content
