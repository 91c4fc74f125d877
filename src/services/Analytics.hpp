#pragma once
// Analytics events. Offline: each event is kept in memory for the session and written to
// the log; nothing is sent anywhere.
#include <string>
#include <vector>

namespace Analytics {

struct Event {
    std::string name;
    int value;
    bool hasValue;
};

void LogEvent(const std::string& name);
void LogEvent(const std::string& name, int value);
const std::vector<Event>& Events();
void ClearEvents();

}  // namespace Analytics
