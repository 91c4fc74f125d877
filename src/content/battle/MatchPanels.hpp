#pragma once
// The match's panels as the player meets them: pause with the objectives, the in-match settings,
// the supply crate's reward, the complete and failed results, the first match's guide, and the
// pickups that enemies drop. Each panel's builder furnishes the bare panel the HUD made, in the
// child layout the match code reads, and wires its controls to the match manager.
#include "platform/core/Object.hpp"
#include "platform/core/Prefab.hpp"

class GameManager;
class FloatingPoints;

namespace content::battle {

struct Hud;

void FurnishPausePanel(GameManager& gm);
void FurnishMatchSettingsPanel(GameManager& gm);
void FurnishAirDropRewardPanel(GameManager& gm);
void FurnishLevelCompletePanel(GameManager& gm);
void FurnishLevelFailedPanel(GameManager& gm);
// The first match's guide: a full-screen overlay with its pointers, dimming panels and OK.
sv::SceneObject& BuildTutorialOverlay(sv::Transform& canvas);
// Everything above plus the HUD's own controls (pause, peek arrows, crouch, weapons, items),
// handed to the match manager. Call once the leaving controls are built.
void FurnishMatchPanels(Hud& hud, GameManager& gm);

// Pickups and the supply crate.
sv::Prefab CoinPickupPrefab();
sv::Prefab HealthPickupPrefab();
sv::Prefab AmmoPickupPrefab();
sv::Prefab AirDropCratePrefab();
// The medkit's glow around the player.
sv::Prefab BoostUpPrefab();
// The floating pickup and warning texts, styles 0 to 3 (ammo, health, coins, grenade).
void GivePickupTexts(FloatingPoints& floating);

}  // namespace content::battle
