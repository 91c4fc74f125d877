#pragma once
// Analytics. The interface is what an analytics service offers; the local one appends each
// event as one JSON line to a file in the data folder, and only while collection is enabled
// (the player consented). Nothing leaves the machine.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace sv {

class PlatformServices;

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus s);

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    // Asynchronous; done with whether everything the service needs is there.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetCollectionEnabled(bool on) = 0;
    virtual bool collectionEnabled() const = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter, double value) = 0;
};

class LocalAnalytics : public AnalyticsService {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    // The file stops growing here (a line is a few dozen bytes; a player never gets near).
    static constexpr uintmax_t kMaxFileBytes = 1u << 20;

    explicit LocalAnalytics(PlatformServices& services) : services_(services) {}

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetCollectionEnabled(bool on) override { enabled_ = on; }
    bool collectionEnabled() const override { return enabled_; }
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameter, double value) override;

    // The engine's data folder's file; empty when the engine keeps no data.
    std::filesystem::path file() const;
    int linesWritten() const { return written_; }

  private:
    void Append(const std::string& line);

    PlatformServices& services_;
    bool enabled_ = false;
    bool full_ = false;
    bool failed_ = false;
    int written_ = 0;
};

}  // namespace sv
