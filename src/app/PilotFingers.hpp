#pragma once
// The pilot's touch mode: what it decided to do this frame (move, turn, fire) played with three
// fingers on the HUD's touch controls, as a phone player does - one on the movement stick (or
// in the floating stick's area), one swiping the look pad, one on the fire button - through the
// scripted input's held touches. The touch controls turn them into the same named input.
namespace sv {
class Engine;
}

namespace app {

class PilotFingers {
  public:
    // moveX/moveY -1..1; lookX/lookY in the look axes' units; fire while the button is shown
    // (with auto fire the game fires by itself).
    void Play(sv::Engine& engine, float moveX, float moveY, float lookX, float lookY, bool fire);
    // Every finger off the glass (the interface takes the frame).
    void LiftAll(sv::Engine& engine);

  private:
    float padX_ = 0, padY_ = 0;  // the look finger's pixels from where it landed
};

}  // namespace app
