#pragma once
// The heads-up display's health, ammunition and weapon-name displays. They are refreshed every
// tenth frame, and a text is only written when what it shows changed.
#include <array>
#include <string>

#include "platform/core/Object.hpp"

class PlayerHealth;
class PlayerInventory;
namespace sv {
class Image;
class Scrollbar;
}  // namespace sv

class HUDManager : public sv::Component {
  public:
    sv::Ref<sv::Transform> player;         // set in the scene
    sv::Ref<sv::Scrollbar> healthSlider;   // health as a bar's handle size; may be empty
    sv::Ref<sv::SceneObject> healthCount;  // text object: health as a percentage
    sv::Ref<sv::SceneObject> bulletCount;  // text object: rounds in the magazine
    sv::Ref<sv::SceneObject> clipCount;    // text object: reserve
    sv::Ref<sv::SceneObject> weaponName;   // text object: the weapon in hand
    sv::Ref<sv::SceneObject> root, message;
    sv::Ref<sv::Image> HealthBar;  // a filled image
    // High, middle and low health.
    std::array<sv::Color, 3> healthColors{sv::Color{0.3f, 0.9f, 0.35f, 1}, sv::Color{1, 0.75f, 0.15f, 1},
                                          sv::Color{0.95f, 0.2f, 0.15f, 1}};
    int lastHealth = 0;
    sv::Ref<PlayerInventory> inventory;  // found at start on the player
    sv::Ref<PlayerHealth> health;        // found at start on the player
    int frames = 0;

    // p in whole percent, as the "#" format writes it: rounded half away from zero, and nothing
    // at all for 0.
    static std::string HealthPercentText(float p);
    // Which of the three health colours a bar filled this far takes.
    static int HealthColorIndex(float fill);

    void ShowMessage(const std::string& text);
    void HideMessage();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

  private:
    void Refresh();
};
