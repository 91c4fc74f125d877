#pragma once
// Picking up weapons lying near the player: the nearest one found shows a prompt, and
// "Action_1" takes it into the inventory and into the hand. Driven by the first-person
// controller, which calls Init once and Handler on every update.
#include <string>

#include "platform/core/Ref.hpp"

namespace sv {
class SceneObject;
class Text;
class Transform;
}  // namespace sv
class PlayerInventory;
class WeaponIdentifier;

class PickupWeapon {
  public:
    float radius = 2.0f;
    bool destroyOnPickUp = true;
    sv::Ref<sv::SceneObject> panel;  // the prompt
    std::string prefixMessage = "Pick up ";
    sv::Ref<sv::Text> textMessage;
    sv::Ref<sv::Transform> player;
    sv::Ref<PlayerInventory> inventory;
    float lastDistance = 0;
    sv::Ref<WeaponIdentifier> weaponID;  // the current candidate

    void Init(sv::Transform* player, PlayerInventory* inventory);
    void Handler();

  private:
    void ShowPrompt(bool shown, const std::string& text);
};
