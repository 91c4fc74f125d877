#pragma once
// The sniper's controls on the HUD: the scope overlay, the zoom sliders, the scope's cancel
// button and the sights button, wired to the match and to the weapons that use them.
#include "content/battle/Hud.hpp"
#include "content/battle/WeaponPrefabs.hpp"

class GameManager;

namespace content::battle {

void BuildScopeControls(Hud& hud, GameManager& gm, const WeaponSet& weapons);

}  // namespace content::battle
