// The match's leaving commands: back to the menu through the loading panel (with the flags
// that tell the menu which panel to reopen), or the same match again.
#include "match/GameManager.hpp"
#include "match/LoadingScreen.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "services/AdsManager.hpp"
#include "services/Analytics.hpp"

namespace {

constexpr int kMenuIndex = 1;

void StopMusic(GameManager& gm) {
    if (auto* m = gm.MusicAS.get()) m->Stop();
}
void HideBottomLeftBanner() {
    if (auto* ads = AdsManager::instance.get()) ads->hideBottomLeftBanner();
}
void ShowInterstitial() {
    if (auto* ads = AdsManager::instance.get()) ads->showInterstitial();
}

// The loading screen on the panel's first child is told to load the menu, then the panel is
// shown, which starts the load.
void GoToMenu(GameManager& gm) {
    sv::SceneObject* panel = gm.loadingPanel.get();
    sv::Transform* first = panel ? panel->transform().GetChild(0) : nullptr;
    LoadingScreen* screen = first ? first->object().Get<LoadingScreen>() : nullptr;
    if (!screen) {
        // A scene without its loading panel would strand the player in a finished match.
        sv::Log::Warning("the match has no loading panel; loading the menu directly");
        sv::engine().scenes.Load(kMenuIndex);
        return;
    }
    screen->isBackPressed = true;
    if (panel->activeSelf()) panel->SetActive(false);  // showing it again starts the load again
    panel->SetActive(true);
}

}  // namespace

void GameManager::MuteUISound() {
    if (auto* s = UIsoundAS.get()) s->mute = true;
}

void GameManager::onLevelClick(bool isNextpressed) {
    PlayUISound(mainClickSound);
    MainMenuManager::isNextPressed = isNextpressed;
    GoToMenu(*this);
}

void GameManager::ButtonClick(const std::string& name) {
    if (PauseCommand(name)) return;
    if (name == "Exit") {
        PlayUISound(mainClickSound);
        if (auto* p = exitPanel.get()) p->SetActive(true);
    } else if (name == "No") {
        PlayUISound(backClickSound);
        if (auto* p = exitPanel.get()) p->SetActive(false);
    } else if (name == "Yes") {
        StopMusic(*this);
        PlayUISound(mainClickSound);
        GoToMenu(*this);
        HideBottomLeftBanner();
    } else if (name == "BackToLevelSelection") {
        StopMusic(*this);
        PlayUISound(mainClickSound);
        MainMenuManager::isBackPressed = true;
        GoToMenu(*this);
    } else if (name == "NextLevel" || name == "Home") {
        const bool next = name == "NextLevel";
        StopMusic(*this);
        PlayUISound(mainClickSound);
        onLevelClick(next);
        if (!HasNamed("MuteUISound")) Expose("MuteUISound", &GameManager::MuteUISound);
        Schedule("MuteUISound", 0.5f);
        HideBottomLeftBanner();
        ShowInterstitial();
        Analytics::LogEvent(next ? "User_Clicked_Next_Level" : "User_Clicked_Home_From_GamePlay");
    } else if (name == "BackToWeaponSelection") {
        StopMusic(*this);
        PlayUISound(mainClickSound);
        MainMenuManager::isWeaponPressed = true;
        GoToMenu(*this);
        HideBottomLeftBanner();
        if (endlessMode) ShowInterstitial();
    } else if (name == "Retry") {
        PlayUISound(mainClickSound);
        const bool failedShown = FailedPanel.get() && FailedPanel->activeSelf();
        sv::engine().scenes.Load(sv::engine().scenes.ActiveIndex());
        HideBottomLeftBanner();
        if (endlessMode && failedShown) ShowInterstitial();
    }
}
