/*
 * Filters lines by level and passes the rest to one process-wide sink, or to stderr when none is
 * set. LogCapture installs its own sink and level and puts the earlier ones back when destroyed,
 * so nested captures must end in reverse order.
 */
#include "platform/core/Log.hpp"

#include <cstdio>

namespace sv {
namespace {
LogLevel g_level = LogLevel::Info;
Log::Sink g_sink;
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: return "off";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view msg) {
    // Off is a threshold, not a level for lines: a line written at Off is dropped whatever the
    // setting.
    if (level < g_level || level == LogLevel::Off) return;
    if (g_sink) {
        g_sink(level, msg);
        return;
    }
    // A string_view need not end in a null character, so the length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(msg.size()), msg.data());
}

void Log::SetLevel(LogLevel level) { g_level = level; }
LogLevel Log::Level() { return g_level; }

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

LogCapture::LogCapture(LogLevel level) : previousLevel_(Log::Level()) {
    Log::SetLevel(level);
    // The sink holds this, so the capture must stay at one address while installed.
    previous_ = Log::SetSink([this](LogLevel l, std::string_view m) { lines_.push_back({l, std::string(m)}); });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
    Log::SetLevel(previousLevel_);
}

// Counts matching lines, not occurrences: a line holding the needle twice adds one.
size_t LogCapture::Count(std::string_view needle) const {
    size_t n = 0;
    for (auto& l : lines_)
        if (l.text.find(needle) != std::string::npos) ++n;
    return n;
}

size_t LogCapture::CountAt(LogLevel level) const {
    size_t n = 0;
    for (auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

}  // namespace sv
