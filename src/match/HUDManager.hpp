#pragma once
// The heads-up display's health and ammunition texts. Health is refreshed every tenth frame,
// and only written when it changed.
#include <string>

#include "platform/core/Object.hpp"

class PlayerHealth;

class HUDManager : public sv::Component {
  public:
    sv::Ref<sv::Transform> player;         // set in the scene
    sv::Ref<sv::SceneObject> healthCount;  // text object: health as a percentage
    sv::Ref<sv::SceneObject> bulletCount;  // text object: rounds in the magazine
    sv::Ref<sv::SceneObject> clipCount;    // text object: reserve
    int lastHealth = 0;
    sv::Ref<PlayerHealth> health;  // found at start on the player
    int frames = 0;

    // p in whole percent, as the "#" format writes it: rounded half away from zero, and nothing
    // at all for 0.
    static std::string HealthPercentText(float p);

    void OnStart() override;
    void OnFrame() override;

  private:
    void Refresh();
};
