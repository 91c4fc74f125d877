// The preferences reader: any text is either unusable as a whole (an exception the store
// catches) or gives good keys and named bad ones; the good keys survive a save and a read.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Prefs.hpp"

namespace {
bool Same(const sv::Prefs::Value& a, const sv::Prefs::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return (std::isnan(*f) && std::isnan(g)) || *f == g;
    }
    return a == b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    const std::string text(reinterpret_cast<const char*>(data), size);
    sv::Prefs::ParseResult r;
    try {
        r = sv::Prefs::ParseKeepingGoodKeys(text);
    } catch (const std::runtime_error&) {
        return 0;  // the whole file is damaged: set aside by the store
    }
    sv::Prefs p;  // no file: Serialize only
    for (auto& [k, v] : r.values) {
        switch (sv::Prefs::TypeOf(v)) {
            case sv::Prefs::Type::Int:
                p.SetInt(k, std::get<int32_t>(v));
                break;
            case sv::Prefs::Type::Float:
                p.SetFloat(k, std::get<float>(v));
                break;
            case sv::Prefs::Type::Text:
                p.SetString(k, std::get<std::string>(v));
                break;
        }
    }
    const auto back = sv::Prefs::Parse(p.Serialize());  // throws (and so fails) on any loss
    if (back.size() != r.values.size()) std::abort();
    for (auto& [k, v] : r.values)
        if (!Same(back.at(k), v)) std::abort();
    return 0;
}
