#include "content/startup/StartupScene.hpp"

#include "content/GameData.hpp"
#include "content/menu/LoadingPanel.hpp"
#include "menus/DataPersistance.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Text.hpp"
#include "services/AdsManager.hpp"

namespace content {
namespace {

// The last start-up step: shows the loading bar, whose loading screen in this scene always
// loads the main menu. It runs in the scene's first frame, so a run that loads a battle
// straight after building this scene (a match chosen on the command line) never leaves for
// the menu. Consent and the splash add their steps before this one.
class StartupFinish : public sv::Component {
  public:
    sv::Ref<sv::SceneObject> loadingScreen;
    void OnStart() override {
        if (auto* panel = loadingScreen.get()) panel->SetActive(true);
    }
};

}  // namespace

void BuildStartupScene(sv::Engine&, const GameData& data) {
    sv::CreateObject("Startup");
    DataPersistance::Ensure();
    if (!AdsManager::instance) sv::CreateObject("AdsManager").AddComponent<AdsManager>();

    auto& canvasObj = sv::CreateObject("StartupCanvas");
    canvasObj.SetLayer(5);
    auto& canvas = canvasObj.AddComponent<sv::Canvas>();
    canvas.scaleMode = sv::CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    auto& panel = BuildLoadingPanel(canvasObj.transform(), data, {.name = "loadingScreen"});
    canvasObj.AddComponent<StartupFinish>().loadingScreen = &panel;
}

}  // namespace content
