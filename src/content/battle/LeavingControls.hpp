#pragma once
// The ways out of a match: the buttons of the complete, failed and exit panels, each calling
// the match manager's dispatcher with its own name, and the loading panel that takes the
// player back to the menu.
namespace sv {
class SceneObject;
class Transform;
}  // namespace sv

class GameManager;

namespace content {

struct GameData;

// Adds "NextLevel", "Home", "Retry" and "BackToWeaponSelection" to the complete panel,
// "Retry", "Home", "BackToLevelSelection" and "BackToWeaponSelection" to the failed panel and
// "Yes" and "No" to the exit panel (each panel of the manager that is set), builds the loading
// panel under `canvas` and hands it to the manager as its loadingPanel.
void BuildLeavingControls(sv::Transform& canvas, GameManager& gm, const GameData& data);

}  // namespace content
