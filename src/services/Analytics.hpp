#pragma once
// Analytics events. Each event goes to the platform's analytics service, which keeps it (in a
// local file) only while the player has consented; the session's events are also kept in
// memory and written to the debug log, for tests and for the developer.
#include <string>
#include <vector>

namespace Analytics {

struct Event {
    std::string name;
    int value;
    bool hasValue;
};

void LogEvent(const std::string& name);
// A numbered event: one numeric parameter whose name is the empty text.
void LogEvent(const std::string& name, int value);
const std::vector<Event>& Events();
void ClearEvents();

}  // namespace Analytics
