#pragma once
// One builder per part of the menu scene. Each builds its objects under the menu canvas and
// fills in the controller's fields for them; MenuScene.cpp calls them in drawing order.
#include "content/menu/MenuUi.hpp"

class PlayerProfile;

namespace content::menu {

// The 3D background: battle environments, the walking figure, the camera; returns
// environmentsMain.
void BuildBackground(MenuBuild& b);
void BuildHeader(MenuBuild& b);
void BuildMainPanel(MenuBuild& b);
void BuildModeSelectionPanel(MenuBuild& b);
void BuildEnvironmentSelectionPanel(MenuBuild& b);
void BuildLevelSelectionPanel(MenuBuild& b);
void BuildPreCombatPanel(MenuBuild& b);
// Panels other parts of the game fill: weapon store, skins, item store, rating, team
// deathmatch lobby.
void BuildLaterPanels(MenuBuild& b);
// The profile (with the name entry and its message over it), and the settings.
void BuildProfilePanel(MenuBuild& b);
void BuildEnterNamePanel(MenuBuild& b, PlayerProfile& profile);
void BuildSettingsPanel(MenuBuild& b);
// The team deathmatch lobby (TdmLobbyPanel.cpp).
void BuildTdmLobbyPanel(MenuBuild& b);
// The exit question and the small message boxes.
void BuildExitAndMessages(MenuBuild& b);
// The back button, the first-run guide pointers, the fading panel and the banner area.
void BuildGuideOverlay(MenuBuild& b);
void BuildBackButton(MenuBuild& b);

}  // namespace content::menu
