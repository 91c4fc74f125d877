/*
 * Assembles the start-up scene in order of dependency: DataPersistance, then the advertising
 * manager with its analytics and ad surface, then a canvas with the splash and the loading screen.
 * The manager comes before the canvas because the loading screen hands it the bar and the
 * percentage text to drive. The splash and the loading screen are linked at the end, once both
 * exist.
 */
#include "content/startup/StartupScene.hpp"

#include "content/GameData.hpp"
#include "content/menu/MenuUi.hpp"
#include "content/startup/ServicePanels.hpp"
#include "content/startup/SplashSequence.hpp"
#include "menus/DataPersistance.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"
#include "services/AdsManager.hpp"
#include "services/AnalyticsInitializer.hpp"
#include "services/Splash.hpp"

namespace content {
namespace {

using namespace content::menu;

// The start-up loading bar: the advertising controller fills it and moves on to the menu.
sv::SceneObject& BuildStartupLoading(sv::Transform& canvas, const GameData& data, AdsManager& ads) {
    auto& rect = sv::CreateRect("loadingScreen", canvas);
    rect.Stretch();
    auto& backdrop = rect.object().AddComponent<sv::Image>();
    backdrop.sprite = "panel";
    backdrop.color = {0.05f, 0.06f, 0.08f, 1};
    sv::Transform& t = rect.object().transform();
    Label(t, "Title", "SARVORAK", 64, {0.5f, 0.5f}, {0, 160}, {900, 90}, sv::TextAlign::MiddleCenter,
          palette::Accent);
    Label(t, "Subtitle", "LOADING", 26, {0.5f, 0.5f}, {0, 95}, {900, 40}, sv::TextAlign::MiddleCenter,
          palette::TextDim);
    // Without tips the label is left out, since front() on an empty list is undefined; otherwise
    // the first tip is shown.
    if (!data.tips.tips.empty())
        Label(t, "TipsText", data.tips.tips.front(), 22, {0.5f, 0.5f}, {0, 20}, {900, 70},
              sv::TextAlign::MiddleCenter, {0.85f, 0.85f, 0.85f, 1});
    Picture(t, "BarTrack", "bar", {1, 1, 1, 0.18f}, {0.5f, 0.5f}, {0, -60}, {760, 26});
    auto& fill = Picture(t, "BarFill", "bar", {0.95f, 0.62f, 0.12f, 1}, {0.5f, 0.5f}, {0, -60}, {760, 26});
    auto* img = fill.Get<sv::Image>();
    // Filled mode draws a horizontal share of the picture, so a fill amount of 0.5 shows 380 of
    // the 760 units while the rectangle keeps covering the track.
    img->type = sv::ImageMode::Filled;
    img->fillMethod = sv::FillShape::Horizontal;
    img->SetFillAmount(0);
    // Set on each build, even when the manager already existed, so that it drives this canvas's
    // widgets and not those of an earlier one.
    ads.barImage = img;
    ads.percentageText = Label(t, "Percentage", "0%", 28, {0.5f, 0.5f}, {0, -105}, {200, 40}).Get<sv::Text>();
    return rect.object();
}

}  // namespace

void BuildStartupScene(sv::Engine&, const GameData& data) {
    sv::CreateObject("Startup");
    DataPersistance::Ensure();
    AdsManager* ads = AdsManager::instance.get();
    // An existing manager is reused with its identifiers, analytics and ad surface; running this
    // block again would make a second set.
    if (!ads) {
        auto& obj = sv::CreateObject("AdsManager");
        ads = &obj.AddComponent<AdsManager>();
        // The house network's units; a real network's identifiers are deployment settings.
        ads->bannerID = {"house/banner"};
        ads->interstitialID = "house/interstitial";
        ads->rewardedVideoID = "house/rewarded";
        ads->rewardedInterstitialId = "house/rewarded-interstitial";
        ads->appOpenId = "house/app-open";
        obj.AddComponent<AnalyticsInitializer>();
        BuildAdSurface(obj, data);
    }

    auto& canvasObj = sv::CreateObject("StartupCanvas");
    canvasObj.SetLayer(5);
    auto& canvas = canvasObj.AddComponent<sv::Canvas>();
    canvas.scaleMode = sv::CanvasScaleMode::FitReference;
    canvas.referenceResolution = {1280, 720};
    // The splash first, so the loading screen draws over it; the screen waits hidden (its bar
    // filling all the same) until the splash shows it when the title sequence is over.
    Splash& splash = BuildSplash(canvasObj.transform());
    sv::SceneObject& loading = BuildStartupLoading(canvasObj.transform(), data, *ads);
    loading.SetActive(false);
    splash.loadingScreen = &loading;
}

}  // namespace content
