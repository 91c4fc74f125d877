/*
 * Turns keys, mouse, game pad and published input into one value, raw value and button state per
 * named axis. Update reads the device for the axis type, merges in the published value, then
 * compares with the previous call to find presses and releases, so it has to run once per frame.
 * InputConfiguration holds the axes and a name index whose positions must agree; the other Create
 * methods fill in settings and hand them to CreateAxis.
 */
#include "platform/input/InputConfiguration.hpp"

#include <cmath>

#include "platform/input/InputSystem.hpp"

namespace sv {

const char* PlayerName(PlayerID p) {
    switch (p) {
        case PlayerID::One:
            return "One";
        case PlayerID::Two:
            return "Two";
        case PlayerID::Three:
            return "Three";
        case PlayerID::Four:
            return "Four";
    }
    // Reached when a number outside the four enumerators was cast to PlayerID.
    return "?";
}

void AxisConfiguration::Initialize() {
    value_ = raw_ = eased_ = 0;
    pressed_ = down_ = up_ = false;
}

void AxisConfiguration::Update(const InputSystem& in, float dt, float virtualValue, bool virtualPressed) {
    auto key = [&](KeyCode k) { return k != KeyCode::None && in.GetKey(k); };
    float typed = 0, typedRaw = 0;
    bool typedPressed = false;
    switch (type) {
        case InputType::Button:
            typedPressed = key(positive) || key(altPositive);
            typed = typedRaw = typedPressed ? 1.0f : 0.0f;
            break;
        case InputType::DigitalAxis: {
            const bool pos = key(positive) || key(altPositive);
            const bool neg = key(negative) || key(altNegative);
            const float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
            float v = eased_;
            // With snap, a reversal starts from 0: at 0.6 with target -1, sensitivity 3 and dt
            // 0.1, the result is -0.3 instead of 0.3.
            if (snap && target != 0 && v != 0 && (target > 0) != (v > 0)) v = 0;
            v = target != 0 ? math::MoveTowards(v, target, sensitivity * dt)
                            : math::MoveTowards(v, 0, gravity * dt);
            eased_ = v;
            typed = v;
            typedRaw = target;
            // Opposite keys held together give a target of 0 but still count as pressed.
            typedPressed = pos || neg;
            break;
        }
        case InputType::MouseAxis: {
            const Vector2 d = in.mouseDelta();
            // An axis other than 0 or 1 reads the wheel.
            typedRaw = axis == 0 ? d.x : axis == 1 ? d.y : in.mouseScrollDelta().y;
            typed = typedRaw * sensitivity;
            break;
        }
        case InputType::AnalogAxis: {
            float a = in.JoystickAxis(joystick, axis);
            // Values past the dead zone are not rescaled: with a zone of 0.25, an input of 0.24
            // gives 0 and 0.25 stays 0.25.
            if (std::fabs(a) < deadZone) a = 0;
            typedRaw = a;
            typed = a * sensitivity;
            break;
        }
        case InputType::RemoteAxis:
        case InputType::RemoteButton:
            break;
    }
    // Inversion covers device input only; published values keep their sign. eased_ is stored
    // before it, so easing and snap work in key direction.
    if (invert && type != InputType::Button && type != InputType::RemoteButton) {
        typed = -typed;
        typedRaw = -typedRaw;
    }
    if (std::fabs(virtualValue) < deadZone) virtualValue = 0;
    // The stronger of what the devices and what the published input say.
    const bool useVirtual = std::fabs(virtualValue) > std::fabs(typed);
    value_ = useVirtual ? virtualValue : typed;
    raw_ = useVirtual ? virtualValue : typedRaw;
    const bool isButton = type == InputType::Button || type == InputType::RemoteButton;
    if (isButton && virtualPressed) value_ = raw_ = 1;
    // Axes go by the raw value, so a digital axis is released with its keys even while value_ is
    // still easing back to 0.
    const bool now =
        typedPressed || virtualPressed || (!isButton && raw_ != 0) || (isButton && virtualValue != 0);
    down_ = now && !pressed_;
    up_ = !now && pressed_;
    pressed_ = now;
}

AxisConfiguration& InputConfiguration::CreateAxis(std::string name, const AxisConfiguration& settings) {
    auto it = index_.find(name);
    if (it != index_.end()) {
        AxisConfiguration& a = *axes_[it->second];
        // The copy also brings over the source's name, slot and state, hence the resets below.
        // Reusing the object keeps earlier references to this axis valid.
        a = settings;
        a.name_ = std::move(name);
        a.virtualSlot_ = -1;
        a.Initialize();
        return a;
    }
    auto a = std::make_unique<AxisConfiguration>(settings);
    a->name_ = name;
    a->virtualSlot_ = -1;
    a->Initialize();
    index_.emplace(std::move(name), axes_.size());
    axes_.push_back(std::move(a));
    return *axes_.back();
}

AxisConfiguration& InputConfiguration::CreateButton(std::string name, KeyCode positive, KeyCode altPositive) {
    AxisConfiguration s;
    s.type = InputType::Button;
    s.positive = positive;
    s.altPositive = altPositive;
    return CreateAxis(std::move(name), s);
}

AxisConfiguration& InputConfiguration::CreateDigitalAxis(std::string name, KeyCode positive, KeyCode negative,
                                                         KeyCode altPositive, KeyCode altNegative) {
    AxisConfiguration s;
    s.type = InputType::DigitalAxis;
    s.positive = positive;
    s.negative = negative;
    s.altPositive = altPositive;
    s.altNegative = altNegative;
    return CreateAxis(std::move(name), s);
}

AxisConfiguration& InputConfiguration::CreateMouseAxis(std::string name, int axis, float sensitivity) {
    AxisConfiguration s;
    s.type = InputType::MouseAxis;
    s.axis = axis;
    s.sensitivity = sensitivity;
    return CreateAxis(std::move(name), s);
}

AxisConfiguration& InputConfiguration::CreateRemoteAxis(std::string name) {
    AxisConfiguration s;
    s.type = InputType::RemoteAxis;
    return CreateAxis(std::move(name), s);
}

AxisConfiguration& InputConfiguration::CreateRemoteButton(std::string name) {
    AxisConfiguration s;
    s.type = InputType::RemoteButton;
    return CreateAxis(std::move(name), s);
}

bool InputConfiguration::RemoveAxis(std::string_view name) {
    auto it = index_.find(std::string(name));
    if (it == index_.end()) return false;
    // Erasing shifts later axes down by one, so the index is rebuilt. References to the removed
    // axis dangle from here on.
    axes_.erase(axes_.begin() + static_cast<std::ptrdiff_t>(it->second));
    index_.clear();
    for (size_t i = 0; i < axes_.size(); ++i) index_.emplace(axes_[i]->name_, i);
    return true;
}

// The pointer is null for an unknown name and otherwise lasts until that axis is removed, since
// adding axes moves only the unique_ptrs.
AxisConfiguration* InputConfiguration::FindAxis(std::string_view name) {
    auto it = index_.find(std::string(name));
    return it == index_.end() ? nullptr : axes_[it->second].get();
}

const AxisConfiguration* InputConfiguration::FindAxis(std::string_view name) const {
    auto it = index_.find(std::string(name));
    return it == index_.end() ? nullptr : axes_[it->second].get();
}

}  // namespace sv
