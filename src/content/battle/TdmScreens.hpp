#pragma once
// The team deathmatch screens of the battle HUD: the score strip, the respawn countdown, the
// two end banners, the scoreboard with the team totals, and the pause panel's figures. Built
// under the HUD canvas and wired into the match's team deathmatch controller.
#include "content/battle/Hud.hpp"

class GameManager;
class MultiplayerMode;

namespace content::battle {

void BuildTdmScreens(Hud& hud, GameManager& gm, MultiplayerMode& mm);

}  // namespace content::battle
