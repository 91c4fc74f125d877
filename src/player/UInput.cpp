/*
 * Forwards named axis and button queries to a cached input controller and answers 0 or false when
 * there is none, so callers need no check. An empty handle is looked up again through the
 * singleton.
 */
#include "player/UInput.hpp"

InputController* UInput::Controller() {
    if (InputController* c = inputController.get()) return c;
    sv::Engine& e = sv::engine();
    // The run number is compared too, since a new run can reach the same frame count.
    if (missedRun_ == e.runNumber() && missedFrame_ == e.clock.FrameCount()) return nullptr;
    inputController = InputController::Instance();
    if (!inputController) {
        missedRun_ = e.runNumber();
        missedFrame_ = e.clock.FrameCount();
    }
    return inputController.get();
}

float UInput::GetAxis(std::string_view axisName) {
    InputController* c = Controller();
    return c ? c->GetAxis(axisName) : 0.0f;
}

float UInput::GetAxisRaw(std::string_view axisName) {
    InputController* c = Controller();
    return c ? c->GetAxisRaw(axisName) : 0.0f;
}

bool UInput::GetButtonDown(std::string_view butoonName) {
    InputController* c = Controller();
    return c && c->GetButtonDown(butoonName);
}

bool UInput::GetButton(std::string_view buttonName) {
    InputController* c = Controller();
    return c && c->GetButton(buttonName);
}

bool UInput::GetButtonUp(std::string_view buttonName) {
    InputController* c = Controller();
    return c && c->GetButtonUp(buttonName);
}
