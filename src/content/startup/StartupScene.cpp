#include "content/startup/StartupScene.hpp"

#include "content/GameData.hpp"
#include "content/menu/LoadingPanel.hpp"
#include "content/startup/SplashSequence.hpp"
#include "menus/DataPersistance.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Text.hpp"
#include "services/AdsManager.hpp"
#include "services/Splash.hpp"

namespace content {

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
    // The splash first, so the loading screen draws over it; the splash shows that screen
    // when its title sequence is over.
    Splash& splash = BuildSplash(canvasObj.transform());
    splash.loadingScreen = &BuildLoadingPanel(canvasObj.transform(), data, {.name = "loadingScreen"});
}

}  // namespace content
