/*
 * Each event is stored in a static list before it goes to the debug log and the service, so
 * Events() has it even when no engine exists and Service() gives null. The list grows until
 * ClearEvents empties it.
 */
#include "services/Analytics.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Services.hpp"

namespace Analytics {
namespace {
std::vector<Event>& Store() {
    // Built on first use, so code that runs early still finds it.
    static std::vector<Event> events;
    return events;
}
sv::AnalyticsService* Service() {
    return sv::Engine::TryCurrent() ? &sv::Services().analytics() : nullptr;
}
}  // namespace

void LogEvent(const std::string& name) {
    Store().push_back({name, 0, false});
    sv::Log::Debug("analytics: " + name);
    if (auto* s = Service()) s->LogEvent(name);
}

void LogEvent(const std::string& name, int value) {
    Store().push_back({name, value, true});
    sv::Log::Debug("analytics: " + name + " " + std::to_string(value));
    if (auto* s = Service()) s->LogEvent(name, "", value);
}

const std::vector<Event>& Events() { return Store(); }
void ClearEvents() { Store().clear(); }

}  // namespace Analytics
