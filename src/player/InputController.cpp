/*
 * Forwards each query to the engine's shared input system and keeps no state of its own, so an
 * answer is whatever that system reports at the moment of the call.
 */
#include "player/InputController.hpp"

#include "platform/input/InputSystem.hpp"

float StandaloneController::GetAxis(std::string_view axisName) {
    return sv::Input().GetAxis(axisName);
}

float StandaloneController::GetAxisRaw(std::string_view axisName) {
    return sv::Input().GetAxisRaw(axisName);
}

bool StandaloneController::GetButtonDown(std::string_view butoonName) {
    return sv::Input().GetButtonDown(butoonName);
}

bool StandaloneController::GetButton(std::string_view buttonName) {
    return sv::Input().GetButton(buttonName);
}

bool StandaloneController::GetButtonUp(std::string_view buttonName) {
    return sv::Input().GetButtonUp(buttonName);
}
