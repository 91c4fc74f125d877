/*
 * Turns parsed JSON into typed C++ values, and throws a DataError at the first value that is
 * absent, of the wrong type or out of range. A Checker carries the file name and the entry's
 * place, so a reader asks it for one field after another and gets messages that point at the
 * entry. The typed getters go through Field for the lookup, then test type, then range.
 * LoadTableFile reads the text and hands it to a table's parse function, which can open with
 * ParseTableDocument to check the header.
 */
#pragma once
// Field-by-field checks of the data tables: every failure names the file, the entry and the
// fault, and stops the load.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "content/LevelTable.hpp"
#include "content/TableJson.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/math/Math.hpp"

namespace content {

class Checker {
public:
    // Both strings are copied into the object, so a Checker can be built from temporaries, as
    // callers do for each list entry.
    Checker(const std::string& file, std::string where) : file_(file), where_(std::move(where)) {}

    const std::string& where() const { return where_; }
    const std::string& fileName() const { return file_; }
    [[noreturn]] void Fail(const std::string& what) const { throw DataError(file_ + ": " + where_ + ": " + what); }

    // Returns a reference into obj, so the document must outlive it. Presence is tested first
    // because indexing a const object with a missing key is undefined in nlohmann. A key holding
    // null counts as present and is left to the type test of the caller.
    const nlohmann::json& Field(const nlohmann::json& obj, const char* key) const {
        if (!obj.is_object()) Fail(std::string("is ") + WrittenValue(obj) + ", not an object with " + key);
        if (!obj.contains(key)) Fail(std::string("missing field ") + key);
        return obj[key];
    }
    // Both bounds are inclusive. A value written 1.0 is stored as a float and refused, even though
    // it is whole.
    int Int(const nlohmann::json& obj, const char* key, int lo, int hi) const {
        const nlohmann::json& v = Field(obj, key);
        if (!v.is_number_integer())
            Fail(std::string(key) + " must be a whole number, not " + WrittenValue(v));
        // Unsigned values above 2^63 stay themselves rather than wrapping to negatives.
        bool inRange = false;
        // Read as int64_t, 18446744073709551615 would become -1 and pass a range such as -5..5, so
        // unsigned values are compared unsigned. The tests on the signs of hi and lo come before
        // their casts, since a negative bound would turn into a huge one.
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            inRange =
                hi >= 0 && u <= static_cast<uint64_t>(hi) && (lo <= 0 || u >= static_cast<uint64_t>(lo));
        } else {
            inRange = v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
        }
        if (!inRange)
            Fail(std::string(key) + " is " + WrittenValue(v) + ", outside " + std::to_string(lo) + ".." +
                 std::to_string(hi));
        // The range test has already put the value between two ints, so the narrowing loses
        // nothing.
        return static_cast<int>(v.get<int64_t>());
    }
    float Float(const nlohmann::json& obj, const char* key, float lo, float hi) const {
        const nlohmann::json& v = Field(obj, key);
        if (!v.is_number()) Fail(std::string(key) + " must be a number, not " + WrittenValue(v));
        const double d = v.get<double>();
        // Compared as a double, before narrowing. Written as a negated "inside" test so that a NaN
        // would fail too.
        if (!(d >= lo && d <= hi))
            Fail(std::string(key) + " is " + WrittenValue(v) + ", outside " + Number(lo) + ".." + Number(hi));
        return static_cast<float>(d);
    }
    std::string String(const nlohmann::json& obj, const char* key) const {
        const nlohmann::json& v = Field(obj, key);
        // The type test must come first: get<std::string> on another type throws the library's own
        // exception, without file or entry.
        if (!v.is_string() || v.get<std::string>().empty())
            Fail(std::string(key) + " must be a non-empty text, not " + WrittenValue(v));
        return v.get<std::string>();
    }
    // [x, y, z], each within -limit..limit.
    sv::Vector3 Vec3(const nlohmann::json& obj, const char* key, float limit) const {
        const nlohmann::json& v = Field(obj, key);
        return Vec3Value(v, key, limit);
    }
    // The same for a value that is itself the list (an entry of a list of points).
    sv::Vector3 Vec3Value(const nlohmann::json& v, const char* key, float limit) const {
        // The key serves only for the message here; nothing is looked up with it.
        if (!v.is_array() || v.size() != 3)
            Fail(std::string(key) + " must be three numbers, not " + WrittenValue(v));
        sv::Vector3 out;
        for (int i = 0; i < 3; ++i) {
            const nlohmann::json& c = v[static_cast<size_t>(i)];
            if (!c.is_number())
                Fail(std::string(key) + " must be three numbers, not one of " + WrittenValue(c));
            const double d = c.get<double>();
            if (!(d >= -limit && d <= limit))
                Fail(std::string(key) + " holds " + WrittenValue(c) + ", outside -" + Number(limit) + ".." +
                     Number(limit));
            out[i] = static_cast<float>(d);
        }
        return out;
    }
    const nlohmann::json& Array(const nlohmann::json& obj, const char* key, size_t minSize, size_t maxSize) const {
        const nlohmann::json& v = Field(obj, key);
        // Size bounds are inclusive. The array test is needed even with minSize 0, because size()
        // of null is 0 and an object also has a size.
        if (!v.is_array() || v.size() < minSize || v.size() > maxSize)
            Fail(std::string(key) + " must list " + std::to_string(minSize) + " to " +
                 std::to_string(maxSize) + " entries, not " +
                 (v.is_array() ? std::to_string(v.size()) : WrittenValue(v)));
        return v;
    }
    bool Bool(const nlohmann::json& obj, const char* key) const {
        const nlohmann::json& v = Field(obj, key);
        if (!v.is_boolean()) Fail(std::string(key) + " must be true or false, not " + WrittenValue(v));
        return v.get<bool>();
    }

    // A limit as a reader would write it (10, 0.05), not to_string's 10.000000.
    static std::string Number(double d) {
        char buf[32];
        // %g keeps six significant digits, so a float limit such as 0.1f, slightly off once
        // widened to double, still prints as 0.1.
        std::snprintf(buf, sizeof buf, "%g", d);
        return buf;
    }

private:
    std::string file_;
    std::string where_;
};


// The document of a table file: valid JSON, an object of the given format, version 1.
inline nlohmann::json ParseTableDocument(const std::string& text, const std::string& file, const char* format,
                                         const char* what) {
    nlohmann::json doc = ParseTableJson(text, file);
    Checker top(file, "top level");
    if (!doc.is_object()) top.Fail(std::string("not ") + what + ": the document is " + WrittenValue(doc));
    // The contains test also guards the lookup: doc is not const, so indexing a missing key would
    // insert a null.
    if (!doc.contains("format") || doc["format"] != format)
        top.Fail(std::string("not ") + what + ": format is " +
                 (doc.contains("format") ? WrittenValue(doc["format"]) : std::string("missing")) +
                 ", not \"" + format + "\"");
    // Called for the check alone; the range 1..1 admits just version 1.
    top.Int(doc, "version", 1, 1);
    return doc;
}

// The whole file, parsed by the given reader; a file that cannot be read is a DataError too.
template <class Table>
Table LoadTableFile(const std::filesystem::path& file, Table (*parse)(const std::string&, const std::string&)) {
    std::string err;
    auto text = sv::ReadFile(file, &err);
    // The message from ReadFile is passed on as it is, with no entry added.
    if (!text) throw DataError(err);
    return parse(*text, file.string());
}

}  // namespace content
