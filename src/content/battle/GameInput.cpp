/*
 * Sets up the key and mouse bindings behind the input names the game asks for, and hands them to
 * player one. The bindings are made on the first call; later calls find the configuration by name
 * and only repeat the assignment.
 */
#include "content/battle/GameInput.hpp"

#include "platform/input/InputSystem.hpp"

namespace content {

void InstallGameInput(sv::InputSystem& in) {
    using sv::KeyCode;
    // Without this test a second call would register every axis and button again under the same
    // name.
    if (!in.GetConfiguration("Game")) {
        auto& c = in.CreateConfiguration("Game");
        c.CreateDigitalAxis("Horizontal", KeyCode::D, KeyCode::A);
        c.CreateDigitalAxis("Vertical", KeyCode::W, KeyCode::S);
        // The first-person kit asks for this spelling in its running test.
        c.CreateDigitalAxis("Horizpntal", KeyCode::D, KeyCode::A);
        c.CreateMouseAxis("Mouse X", 0);
        c.CreateMouseAxis("Mouse Y", 1);
        c.CreateButton("Fire", KeyCode::Mouse0);
        c.CreateButton("Sight", KeyCode::Mouse1);
        c.CreateButton("Reload", KeyCode::R);
        c.CreateButton("Jump", KeyCode::Space);
        c.CreateButton("Crouch", KeyCode::C);
        c.CreateButton("Run", KeyCode::LeftShift);
        c.CreateButton("TiltLeft", KeyCode::Q);
        c.CreateButton("TiltRight", KeyCode::E);
        c.CreateButton("DropWeapon", KeyCode::X);
        c.CreateButton("Action_1", KeyCode::F);
        c.CreateButton("Action_2", KeyCode::V);
    }
    // Outside the test, so player one gets the configuration even when it already existed.
    in.SetConfiguration(sv::PlayerID::One, "Game");
}

}  // namespace content
