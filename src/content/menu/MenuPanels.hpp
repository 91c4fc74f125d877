#pragma once
// One builder per part of the menu scene. Each builds its objects under the menu canvas and
// fills in the controller's fields for them; MenuScene.cpp calls them in drawing order.
#include "content/menu/MenuUi.hpp"

#include <vector>

class PlayerProfile;
namespace sv {
class Image;
}

namespace content::menu {

// A weapon's name, type and statistic bars, as the store and the skin panel show them.
struct StoreDisplay {
    sv::Text* name = nullptr;
    sv::Text* type = nullptr;
    std::vector<sv::Ref<sv::SceneObject>> icons;
    sv::Image *damage = nullptr, *fireRate = nullptr, *clipSize = nullptr, *refill = nullptr;
    sv::SceneObject* nameGroup = nullptr;  // name, type and icon
    sv::SceneObject* panel = nullptr;      // the bars
};
StoreDisplay BuildWeaponStats(sv::Transform& parent, const std::string& prefix);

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
// The weapon store with its models' stage, the skin panel, the item store.
void BuildWeaponStore(MenuBuild& b);
void BuildSkinsPanel(MenuBuild& b);
void BuildItemStorePanel(MenuBuild& b);
// The yes and no of the purchase question and the skin panel's weapon offer; after the message
// boxes exist.
void BuildPurchaseConfirmPanel(MenuBuild& b);
// The loadout cards of the pre-combat panel, in the given row.
void BuildLoadoutCards(MenuBuild& b, sv::Transform& row);
// The exit question and the small message boxes.
void BuildExitAndMessages(MenuBuild& b);
// The back button, the first-run guide pointers, the fading panel and the banner area.
void BuildGuideOverlay(MenuBuild& b);
void BuildBackButton(MenuBuild& b);

}  // namespace content::menu
