#pragma once
// The engine's log: levelled lines to stderr, with a capture hook for tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view msg) { Write(LogLevel::Debug, msg); }
    static void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
    static void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
    static void Error(std::string_view msg) { Write(LogLevel::Error, msg); }
    static void Write(LogLevel level, std::string_view msg);

    // Lines below this level are dropped (stderr and sinks alike).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Replaces the stderr writer; an empty sink restores it. Returns the previous one.
    static Sink SetSink(Sink sink);
    static const char* LevelName(LogLevel level);
};

// Collects every line written while it lives; stderr stays quiet meanwhile.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    explicit LogCapture(LogLevel level = LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    size_t Count(std::string_view needle) const;
    size_t CountAt(LogLevel level) const;
    bool Contains(std::string_view needle) const { return Count(needle) > 0; }
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
    LogLevel previousLevel_;
};

}  // namespace sv
