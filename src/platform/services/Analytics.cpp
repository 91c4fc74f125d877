/*
 * Turns events into JSON lines and appends them to the log, opening and closing the file for each
 * one. Both LogEvent forms drop the event while collection is off. Append gives up for good once
 * full_ or failed_ is set, so each of those problems is logged once rather than per event.
 */
#include "platform/services/Analytics.hpp"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/Services.hpp"

namespace sv {

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        default:
            return "UnavailableOther";
    }
}

std::filesystem::path LocalAnalytics::file() const {
    const auto& folder = Engine::Current().dataFolder();
    return folder.empty() ? std::filesystem::path() : folder / kFileName;
}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    services_.CallLater(0, [done] {
        if (done) done(DependencyStatus::Available);
    });
}

void LocalAnalytics::LogEvent(const std::string& name) {
    if (!enabled_) return;
    // dump() without an indent writes no line breaks and escapes those inside strings, so an event
    // stays on one line.
    Append(nlohmann::json{{"event", name}, {"frame", Engine::Current().clock.FrameCount()}}.dump());
}

void LocalAnalytics::LogEvent(const std::string& name, const std::string& parameter, double value) {
    if (!enabled_) return;
    nlohmann::json params = nlohmann::json::object();
    params[parameter] = value;
    // LogEvent("level", "score", 3) in frame 12 gives
    // {"event":"level","frame":12,"params":{"score":3.0}}.
    Append(
        nlohmann::json{{"event", name}, {"frame", Engine::Current().clock.FrameCount()}, {"params", params}}
            .dump());
}

// A log grows by whole lines: each event is appended and flushed at once, so a crash loses
// at most the line being written, and a cut-off last line is the only damage a reader meets.
void LocalAnalytics::Append(const std::string& line) {
    const auto path = file();
    if (path.empty() || full_ || failed_) return;
    std::error_code ec;
    // Checked before fopen, which fails on a folder and could block on a pipe.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        failed_ = true;
        Log::Warning("analytics: " + path.string() +
                     " is not a plain file; events are not kept for this run");
        return;
    }
    const uintmax_t size = std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    // The extra 1 is the newline. At 1048500 bytes a line of 75 characters just fits, and one of
    // 76 marks the file full.
    if (!ec && size + line.size() + 1 > kMaxFileBytes) {
        full_ = true;
        Log::Warning("analytics: " + path.string() + " is full; further events are not kept");
        return;
    }
    FILE* f = std::fopen(path.c_str(), "ab");
    const bool ok =
        f && std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here and
    // counts as a failed write.
    if (f && std::fclose(f) != 0) failed_ = true;
    if (!ok) failed_ = true;
    if (failed_) {
        Log::Warning("analytics: cannot write " + path.string() + "; events are not kept for this run");
        return;
    }
    ++written_;
}

}  // namespace sv
