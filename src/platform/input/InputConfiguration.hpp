#pragma once
// The named-axis mapping: a configuration is a set of named axes and buttons, each fed by
// keys, the mouse, a game pad axis, or only by the touch controls and scripted input that
// publish under its name.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/input/KeyCode.hpp"

namespace sv {

class InputSystem;

enum class PlayerID { One = 0, Two = 1, Three = 2, Four = 3 };
inline constexpr int kPlayerCount = 4;
const char* PlayerName(PlayerID p);

enum class InputType {
    Button,       // held while the positive or alternative positive key is
    DigitalAxis,  // -1..1 from the negative and positive keys, eased by sensitivity and gravity
    MouseAxis,    // the mouse's movement this frame (axis 0 x, 1 y, 2 wheel) times sensitivity
    AnalogAxis,   // a game pad axis (joystick, axis) times sensitivity, with a dead zone
    RemoteAxis,   // only what touch controls and scripted input publish under the name
    RemoteButton
};

// One named axis or button. Every kind also takes what touch controls and scripted input
// publish under its name (for player one): the stronger of the two values wins, and a
// button is held while either holds it.
class AxisConfiguration {
  public:
    const std::string& name() const { return name_; }
    std::string description;
    InputType type = InputType::Button;
    KeyCode positive = KeyCode::None;
    KeyCode altPositive = KeyCode::None;
    KeyCode negative = KeyCode::None;
    KeyCode altNegative = KeyCode::None;
    float deadZone = 0;
    float gravity = 3;      // digital axes: units per second back to rest
    float sensitivity = 3;  // digital axes: units per second toward a pressed end; others: a factor
    bool snap = false;      // digital axes: reversing jumps through 0 at once
    bool invert = false;
    int axis = 0;      // mouse axis (0 x, 1 y, 2 wheel) or game pad axis index
    int joystick = 0;  // game pad index, 0 for the first

    // This frame's state.
    float value() const { return value_; }
    float rawValue() const { return raw_; }
    bool pressed() const { return pressed_; }
    bool down() const { return down_; }
    bool up() const { return up_; }
    // Back to rest: no value, nothing held, no edges.
    void Initialize();

    // Engine side: one frame of input. virtualValue and virtualPressed are what was
    // published under the name.
    void Update(const InputSystem& in, float realDelta, float virtualValue, bool virtualPressed);

  private:
    friend class InputConfiguration;
    std::string name_;
    float value_ = 0, raw_ = 0;
    float eased_ = 0;  // the keys' share of a digital axis, before inversion
    bool pressed_ = false, down_ = false, up_ = false;
    int virtualSlot_ = -1;  // cached index into the published inputs
    friend class InputSystem;
};

class InputConfiguration {
  public:
    explicit InputConfiguration(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // A new axis with the given settings (its state at rest). A second axis of the same
    // name replaces the first one's settings.
    AxisConfiguration& CreateAxis(std::string name, const AxisConfiguration& settings = {});
    AxisConfiguration& CreateButton(std::string name, KeyCode positive, KeyCode altPositive = KeyCode::None);
    AxisConfiguration& CreateDigitalAxis(std::string name, KeyCode positive, KeyCode negative,
                                         KeyCode altPositive = KeyCode::None,
                                         KeyCode altNegative = KeyCode::None);
    AxisConfiguration& CreateMouseAxis(std::string name, int axis, float sensitivity = 0.1f);
    AxisConfiguration& CreateRemoteAxis(std::string name);
    AxisConfiguration& CreateRemoteButton(std::string name);
    bool RemoveAxis(std::string_view name);

    AxisConfiguration* FindAxis(std::string_view name);
    const AxisConfiguration* FindAxis(std::string_view name) const;
    // By index (stable while axes are added, so a loop may add axes as it goes).
    size_t axisCount() const { return axes_.size(); }
    AxisConfiguration& axisAt(size_t i) { return *axes_[i]; }
    const AxisConfiguration& axisAt(size_t i) const { return *axes_[i]; }

  private:
    std::string name_;
    std::vector<std::unique_ptr<AxisConfiguration>> axes_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace sv
