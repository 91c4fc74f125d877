#pragma once
// Holds the references other code looks up on the HUD: the first-person controller, the menu
// and HUD canvases, and the player's health. No behaviour of its own.
#include "platform/core/Object.hpp"

class IHealth;
namespace sv {
class FirstPersonController;
}

class CanvasManager : public sv::Component {
  public:
    sv::Ref<sv::FirstPersonController> playerController;
    sv::Ref<sv::Transform> menuCanvas, hudCanvas;
    sv::Ref<IHealth> playerHealth;

    sv::Transform* MenuCanvas() const { return menuCanvas.get(); }
    sv::Transform* HUDCanvas() const { return hudCanvas.get(); }

    void OnStart() override;
};
