#pragma once
// The advertising controller: one instance for the whole run, made in the start-up scene and
// kept across scenes. At start it gathers consent, starts the advertising service, preloads
// the full-screen formats and takes the player on to the menu with the loading bar; later it
// serves the menu and the match with banners, interstitials, rewarded advertisements and the
// app-open advertisement. It talks to the platform's advertising service only through its
// interface (platform/services), so every answer comes later, on the main thread; an answer
// that arrives after this controller is gone is dropped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/services/Advertising.hpp"
#include "services/ConsentManager.hpp"

namespace sv {
class Text;
class Image;
}  // namespace sv

class AdsManager : public sv::Component {
  public:
    static inline sv::Ref<AdsManager> instance;

    // ---- settings ----
    std::vector<std::string> bannerID;  // only the first entry is used
    std::string interstitialID, rewardedVideoID, appOpenId, rewardedInterstitialId;
    bool ShowTestAds = false;
    bool ShowAppOpenAd = true;
    bool ShowAppOpenAtFirstStart = false;
    sv::Ref<sv::Text> percentageText;  // the loading bar's label and fill (optional)
    sv::Ref<sv::Image> barImage;
    ConsentManager _consentController;

    // ---- state ----
    int memSize = 0;  // the device's memory in MB, read at creation
    int minMemSize = 1024;
    bool isTopBannerLoaded = false, isTopFullAdaptiveBannerLoaded = false, isBottomLeftBannerLoaded = false;
    bool isTopBannerShowing = false, isTopFullAdaptiveBannerShowing = false,
         isBottomLeftBannerShowing = false;
    bool isAdAlreadyShowing = false;
    bool isShowingAppOpenAd = false;
    bool wentToBackgroundState = false;
    bool runMeOnce = false;  // the loading bar's interstitial has been tried
    static constexpr double APPOPEN_TIMEOUT = 4 * 3600.0;

    enum class InitState { Unset, Starting, Done };
    // Process-wide in the original sense: one per run of the engine.
    static InitState initState();

    std::shared_ptr<sv::FullScreenAd> interstitialAd, rewardedInterstitialAd, rewardedAd, appOpenAd;
    // Banner slots by position; the full-width one at the top has its own.
    enum BannerSlot {
        kTop,
        kBottom,
        kTopLeft,
        kTopRight,
        kBottomLeft,
        kBottomRight,
        kCenter,
        kFullAdaptiveTop,
        kBannerSlots
    };
    std::shared_ptr<sv::BannerAd> bannerView[kBannerSlots];

    // ---- what the menu and the match call ----
    void showBannerTop();
    void showFullAdaptiveBannerTop();
    void showRectangleBannerBottomLeft();
    void hideAllBanners();
    void hideBottomLeftBanner();
    void showInterstitial();
    // True when an interstitial, a rewarded interstitial or a rewarded video is loaded (in
    // that order); each format found not loaded on the way starts loading.
    bool checkIfRewardInterRewardVidAdIsLoaded();
    // Shows the rewarded interstitial, else the rewarded video; the reward is granted when the
    // advertisement reports it was earned.
    void showLoadedRewardInterRewardVidAds();
    void DisplayAppOpenAd();
    bool IsAppOpenAdAvailable() const;

    // ---- start-up ----
    void InitializeAdsConsent();
    void InitializeAds();
    void OnInitializationComplete();
    // The settings' privacy options: the consent form again; advertising and analytics follow
    // the new answer.
    void ShowPrivacyOptions();

    void LoadVideoAD();
    void loadInterstital();
    void loadRewardedInterstitial();
    void LoadAppOpenAd();
    void loadVideoAdNow();
    void loadInterstitialNow();
    void LoadRewardedInterstitialNow();
    void LoadAppOpenAdNow();

    bool interstitialLoaded() const { return Ready(interstitialAd); }
    bool rewardedVideoLoaded() const { return Ready(rewardedAd); }
    bool rewardedInterstitialLoaded() const { return Ready(rewardedInterstitialAd); }
    // The next scene has been asked for (at most once: the start-up's one way on).
    bool nextSceneRequested() const { return nextSceneRequested_; }
    // Every call in order, for tests and the services log.
    std::vector<std::string> calls;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void OnAppPause(bool paused) override;

  private:
    static bool Ready(const std::shared_ptr<sv::FullScreenAd>& ad) { return ad && ad->CanShow(); }
    bool Blocked() const;  // too little memory or no consent
    void Record(const std::string& what);
    std::string Unit(sv::AdFormat format) const;
    // Wraps a callback so that it does nothing once this controller is gone.
    std::function<void()> Guard(std::function<void()> fn);
    void LoadFormat(sv::AdFormat format);
    void Keep(sv::AdFormat format, std::shared_ptr<sv::FullScreenAd> ad);
    std::shared_ptr<sv::FullScreenAd>& Slot(sv::AdFormat format);
    void Present(std::shared_ptr<sv::FullScreenAd>& ad);
    void GrantReward();
    void showBanner(BannerSlot slot, sv::BannerSize size, sv::AdPosition position);
    void ShowSlot(BannerSlot slot, sv::BannerSize size, sv::AdPosition position, bool& loaded, bool& showing);
    void RestoreBanners();
    // The one way on from the start-up scene: a second request is ignored.
    bool ClaimNextScene(const char* how);
    void LoadNextSceneNow();
    void DelayInForeGround();
    bool MatchRunning() const;

    sv::Routine LoadScene(int index);
    sv::Routine loadNextSceneWithAppOpenAd();
    sv::Routine ForegroundWait();

    bool startup_ = false;  // this instance started in the start-up scene
    bool nextSceneRequested_ = false;
    bool appOpenHidTop_ = false, appOpenHidFullTop_ = false, appOpenHidBottomLeft_ = false;
    sv::RoutineHandle appOpenRoutine_, foregroundRoutine_;
};
