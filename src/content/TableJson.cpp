#include "content/TableJson.hpp"

#include <cctype>
#include <string_view>
#include <vector>

#include "content/LevelTable.hpp"

namespace content {
using nlohmann::json;

namespace {

// Builds the document through the library's own builder, keeping the path of every value.
class PathSax {
  public:
    PathSax(json& out, const std::string& text) : dom_(out, true), text_(text) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& written) {
        if (!Value()) return false;
        // A whole number the parser could only keep as a rounded float.
        if (written.find_first_of(".eE") == std::string::npos)
            return Refuse(written + " is a whole number beyond 64 bits", true);
        return dom_.number_float(v, written);
    }
    bool string(json::string_t& v) { return Value() && dom_.string(v); }
    bool binary(json::binary_t& v) { return Value() && dom_.binary(v); }
    bool start_object(std::size_t n) {
        if (!Value()) return false;
        frames_.push_back({false, 0, {}});
        return dom_.start_object(n);
    }
    bool key(json::string_t& k) {
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        if (!Value()) return false;
        frames_.push_back({true, 0, {}});
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        const auto cut = what.find("] ");
        if (cut != std::string::npos) what = what.substr(cut + 2);
        // The value is quoted below; the library's echo of what it read only adds noise.
        if (const auto last = what.find("; last read:"); last != std::string::npos) what.resize(last);
        const std::string written = WrittenAt(position);
        // The value it stopped in had not begun as far as the builder knows.
        if (written.empty()) return Refuse(what, false);
        return Refuse(written + " cannot be read (" + what + ")", false);
    }

    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }

  private:
    struct Frame {
        bool array;
        size_t next;  // index of the next element of an array
        std::string key;
    };
    // Before each value: an array element's index moves on.
    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
        return true;
    }
    // begun: the innermost value has been handed to the builder (else the next element of an
    // innermost list is the one at fault).
    std::string Path(bool begun) const {
        std::string p;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (f.array) {
                const bool innermost = i + 1 == frames_.size();
                const size_t index = innermost && !begun ? f.next : f.next - 1;
                if (!innermost && f.next == 0) break;
                p += "[" + std::to_string(index) + "]";
            } else {
                if (f.key.empty()) break;
                p += (p.empty() ? "" : ".") + f.key;
            }
        }
        return p.empty() ? "top level" : p;
    }
    // The value the parser stopped in, as written: from after the ':' ',' or '[' before it to
    // the next delimiter.
    std::string WrittenAt(size_t position) const {
        if (position == 0 || position > text_.size()) return {};
        size_t at = position - 1;
        size_t start = at;
        while (start > 0 && std::string_view(":,[{").find(text_[start - 1]) == std::string_view::npos)
            --start;
        while (start < at && std::isspace(static_cast<unsigned char>(text_[start]))) ++start;
        size_t end = at;
        while (end < text_.size() && std::string_view(",}]\r\n").find(text_[end]) == std::string_view::npos)
            ++end;
        std::string w = text_.substr(start, end - start);
        while (!w.empty() && std::isspace(static_cast<unsigned char>(w.back()))) w.pop_back();
        if (w.size() > 60) w = w.substr(0, 57) + "...";
        return w;
    }
    bool Refuse(const std::string& what, bool begun) {
        if (error_.empty()) error_ = Path(begun) + ": " + what;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    const std::string& text_;
    std::vector<Frame> frames_;
    std::string error_;
};

}  // namespace

json ParseTableJson(const std::string& text, const std::string& file) {
    json doc;
    PathSax sax(doc, text);
    bool ok = false;
    try {
        ok = json::sax_parse(text, &sax);
    } catch (const json::exception& e) {
        throw DataError(file + ": not valid JSON: " + e.what());
    }
    if (!ok || sax.failed())
        throw DataError(file +
                        ": not valid JSON: " + (sax.failed() ? sax.error() : std::string("cannot be read")));
    return doc;
}

std::string WrittenValue(const json& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "a list";
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.size() > 80) s = s.substr(0, 77) + "...";
    return s;
}

}  // namespace content
