#include "services/Analytics.hpp"

#include "platform/core/Log.hpp"

namespace Analytics {
namespace {
std::vector<Event>& Store() {
    static std::vector<Event> events;
    return events;
}
}  // namespace

void LogEvent(const std::string& name) {
    Store().push_back({name, 0, false});
    sv::Log::Debug("analytics: " + name);
}

void LogEvent(const std::string& name, int value) {
    Store().push_back({name, value, true});
    sv::Log::Debug("analytics: " + name + " " + std::to_string(value));
}

const std::vector<Event>& Events() { return Store(); }
void ClearEvents() { Store().clear(); }

}  // namespace Analytics
