#pragma once
// The in-match weapon panel's content and the HUD's weapon holders (backup, primary,
// secondary and the holder of a picked-up weapon), and the weapon pickup template.
#include "platform/core/Prefab.hpp"

class GameManager;
class PlayerInventory;

namespace content {
struct GameData;
struct WeaponSet;
}  // namespace content

namespace content::battle {

struct Hud;

// Fills the weapon panel (hud.selectGuns) and adds the holders and GunSelection to the HUD;
// the player's number keys follow the slots each time the panel applies them.
void BuildWeaponPanel(Hud& hud, GameManager& gm, const GameData& data, const WeaponSet& weapons,
                      PlayerInventory* inventory);
// A spinning weapon lying in the level that hands over weapon `gunNum` (RotateObject).
sv::Prefab WeaponPickupPrefab(const GameData& data, int gunNum);

}  // namespace content::battle
