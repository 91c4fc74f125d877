#pragma once
// The named axes and buttons of player one, with their desktop bindings. The touch controls
// and the headless pilot feed the same names.
namespace sv {
class InputSystem;
}

namespace content {

// Creates the "Game" configuration (once) and makes it player one's.
void InstallGameInput(sv::InputSystem& input);

}  // namespace content
