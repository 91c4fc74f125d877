#pragma once
// Team deathmatch in a battle scene: the arena's team spawn groups, the two teams' bot
// templates, the numbers from data/teamdeathmatch.json, the player's protection look and the
// mode's screens, all wired into the match manager's MultiplayerMode.
#include "content/GameData.hpp"
#include "content/battle/Hud.hpp"
#include "platform/core/Prefab.hpp"

class GameManager;
class MultiplayerMode;

namespace content {

// A squad soldier of team 1 (green) or 2 (red) in its team's look, protected for the given
// seconds after it appears.
sv::Prefab TeamBotPrefab(int team, float protectionSeconds);

void SetUpTeamDeathmatch(const Environment& env, const GameData& data, battle::Hud& hud, GameManager& gm,
                         MultiplayerMode& mm, sv::SceneObject& player);

}  // namespace content
