/*
 * Sets up the "Game" control layout for keyboard and mouse and gives it to player one.
 */
#include "content/GameInput.hpp"

#include "platform/input/InputSystem.hpp"

namespace content {

void InstallGameInput(sv::InputSystem& in) {
    using sv::KeyCode;
    // Built only when no configuration of that name exists, so a second call keeps the existing
    // bindings and merely selects them again.
    if (!in.GetConfiguration("Game")) {
        auto& c = in.CreateConfiguration("Game");
        c.CreateDigitalAxis("Horizontal", KeyCode::D, KeyCode::A);
        c.CreateDigitalAxis("Vertical", KeyCode::W, KeyCode::S);
        c.CreateMouseAxis("Mouse X", 0);
        c.CreateMouseAxis("Mouse Y", 1);
        c.CreateButton("Fire", KeyCode::Mouse0);
        c.CreateButton("Sight", KeyCode::Mouse1);
        c.CreateButton("Reload", KeyCode::R);
        c.CreateButton("Jump", KeyCode::Space);
        c.CreateButton("Crouch", KeyCode::C);
        c.CreateButton("Run", KeyCode::LeftShift);
        c.CreateButton("PeekLeft", KeyCode::Q);
        c.CreateButton("PeekRight", KeyCode::E);
        c.CreateButton("Action_1", KeyCode::F);
        c.CreateButton("Grenade", KeyCode::G);
        c.CreateButton("Medkit", KeyCode::H);
        c.CreateButton("Pause", KeyCode::Escape);
    }
    // Outside the check, so player one gets the layout even when it already existed.
    in.SetConfiguration(sv::PlayerID::One, "Game");
}

}  // namespace content
