/*
 * Multiplies the first pad's axes inside the named input configuration, in a single pass at
 * creation. An axis whose name ends in "_P1" must pass two checks, on its joystick number and on
 * its four key codes; a failed check is logged and skips that axis only. Each clone is a full copy
 * of the axis with its keys and joystick moved on by the same number of pads, registered under the
 * new name and initialized at once.
 */
#include "player/CloneControllerConfiguration.hpp"

#include "platform/core/Log.hpp"
#include "platform/input/InputSystem.hpp"

namespace {

constexpr int kFirstPadButton = static_cast<int>(sv::KeyCode::Joystick1Button0);  // 350
constexpr int kPadButtons = 20;

bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Only the first pad's buttons (350 to 369) can be moved to another pad's block.
bool ClonableKey(sv::KeyCode k) {
    const int code = static_cast<int>(k);
    // Code 0 passes too, and Shift leaves it at 0, so an axis that uses only some of its four keys
    // can still be cloned.
    return code == 0 || (code >= kFirstPadButton && code < kFirstPadButton + kPadButtons);
}

sv::KeyCode Shift(sv::KeyCode k, int by) {
    const int code = static_cast<int>(k);
    return code == 0 ? k : static_cast<sv::KeyCode>(code + by);
}

}  // namespace

void CloneControllerConfiguration::OnCreate() {
    sv::InputConfiguration* config = sv::Input().GetConfiguration(_inputConfiguration);
    if (!config) {
        sv::Log::Warning("An input configuration named '" + _inputConfiguration + "' does not exist");
        return;
    }
    // Only the axes that were there before: the clones are added as we go.
    const size_t count = config->axisCount();
    for (size_t i = 0; i < count; ++i) {
        const sv::AxisConfiguration& source = config->axisAt(i);
        const std::string& name = source.name();
        if (!EndsWith(name, "_P1")) continue;
        if (source.joystick > 0) {
            sv::Log::Error("Cannot clone axis " + name + " of configuration " + config->name() +
                           " because joystick is " + std::to_string(source.joystick) + " instead of 0");
            continue;
        }
        if (!ClonableKey(source.positive) || !ClonableKey(source.altPositive) ||
            !ClonableKey(source.negative) || !ClonableKey(source.altNegative)) {
            sv::Log::Error("Cannot clone axis " + name + " of configuration " + config->name() +
                           " because some key codes are invalid");
            continue;
        }
        const std::string base = name.substr(0, name.size() - 3);
        // j is the new player's number: with _numberOfClones at 1 only "_P2" is made, and with 0
        // nothing is.
        for (int j = 2; j <= _numberOfClones + 1; ++j) {
            // Starts from the source again for each clone, so the shifts do not add up from one to
            // the next.
            sv::AxisConfiguration settings = config->axisAt(i);
            // For j = 3 the shift is 40: key 350 becomes 390, and the joystick becomes 2.
            const int by = kPadButtons * (j - 1);
            settings.positive = Shift(settings.positive, by);
            settings.altPositive = Shift(settings.altPositive, by);
            settings.negative = Shift(settings.negative, by);
            settings.altNegative = Shift(settings.altNegative, by);
            settings.joystick = j - 1;
            config->CreateAxis(base + "_P" + std::to_string(j), settings).Initialize();
        }
    }
}
