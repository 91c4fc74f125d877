#pragma once
// A small battle scene built from the engine's own components, the way the game's scenes are:
// a lit greybox arena seen by a main camera, a weapon drawn by its own camera, a tracer, smoke,
// a bullet hole, a looping sound, and a HUD canvas with a health bar, the match clock, rich
// texts, a pause button, a slider and the touch controls. The window's tests and drawing
// benchmark run on it.
#include <memory>

#include "platform/core/Ref.hpp"

namespace sv {
class Engine;
class Camera;
class Text;
class Image;
class Button;
class Slider;
class TouchJoystick;
class TouchPad;
class TouchButton;
class AudioSource;
}  // namespace sv

namespace app {

struct TestArena {
    sv::Ref<sv::Camera> camera, weaponCamera;
    sv::Ref<sv::Text> clock, ammo;
    sv::Ref<sv::Image> healthBar, healthFill;
    sv::Ref<sv::Button> pauseButton;  // toggles the pause (time scale 0 and back)
    sv::Ref<sv::Slider> volume;
    sv::Ref<sv::TouchJoystick> joystick;
    sv::Ref<sv::TouchPad> lookPad;
    sv::Ref<sv::TouchButton> fireButton;
    sv::Ref<sv::AudioSource> music;
    std::shared_ptr<int> pauseClicks = std::make_shared<int>(0);
};

// Builds the arena into the engine's world (as a scene builder does); crates sets how many
// boxes stand around, for heavier benchmark scenes.
TestArena BuildTestArena(sv::Engine& engine, int crates = 12);

}  // namespace app
