#pragma once
// The loading panel: the same builder serves the menu (battles and team deathmatch), every
// battle scene (back to the menu) and the start-up scene.
#include <string>

namespace sv {
class SceneObject;
class Transform;
}  // namespace sv

namespace content {

struct GameData;

struct LoadingPanelOptions {
    std::string name = "loadingPanel";  // "TdmLoadingPanel" for team deathmatch
    bool isTdmLoading = false;          // hold the loaded scene 4 s before activating it
};

// Builds a hidden full-screen loading panel under the canvas transform `canvas`. The panel's
// first child carries the LoadingScreen component (match/LoadingScreen.hpp), with barSlider,
// percentageText, TipsText and tips (from the data tables) wired. Showing the panel starts the
// load. Returns the panel object.
sv::SceneObject& BuildLoadingPanel(sv::Transform& canvas, const GameData& data,
                                   const LoadingPanelOptions& options = {});

}  // namespace content
