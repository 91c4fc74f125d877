#pragma once
// The enemy templates of the battle scenes.
//
//   gm.Enemies = content::EnemyPrefabs();          // campaign and endless: rifleman and zombie
//   mm.GreenTeamChars = {content::SquadSoldierPrefab(1)};   // team deathmatch bots
//   mm.RedTeamChars = {content::SquadSoldierPrefab(2)};
//
// Each soldier finds the player (the object tagged "Player") and the match manager by itself;
// the scene needs a baked nav mesh. The loot they drop is given here: the soldier's own gun as a
// pickup (one per gun of the rig, in order) and a list of other pickups.
#include <vector>

#include "enemies/NPC.hpp"
#include "platform/core/Prefab.hpp"

namespace content {

struct EnemyLoot {
    std::vector<sv::Prefab> guns;   // parallel to the soldier's guns
    std::vector<sv::Prefab> items;  // ammunition, first aid ...
};

// Greybox pickups: a rifle, an ammunition box and a medkit.
EnemyLoot DefaultEnemyLoot();

// The soldier of the campaign and endless matches, of either kind.
sv::Prefab SoldierNPCPrefab(NPCType type, const EnemyLoot& loot = DefaultEnemyLoot());
// Both kinds, for GameManager.Enemies.
std::vector<sv::Prefab> EnemyPrefabs(const EnemyLoot& loot = DefaultEnemyLoot());
// A squad-kit soldier of a team (0 mission enemy, 1 green, 2 red): reports its death to the match
// manager, drops its loot 1.9 s after it falls, hurts the player through his health.
sv::Prefab SquadSoldierPrefab(int team, const EnemyLoot& loot = DefaultEnemyLoot());

}  // namespace content
