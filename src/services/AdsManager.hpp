#pragma once
// The advertising controller: one instance for the whole run. Offline: banners and
// full-screen formats are state that the interface shows as placeholders, and every request
// is written to the services log; nothing leaves the machine.
//
// Full-screen formats behave as a network's would: a load takes loadSeconds of real time and
// succeeds when that format's fill is on; showing one takes showSeconds before it grants its
// reward and closes, and the closed format loads again. Answers always come later, from a
// routine on the main thread, never inside the call that asked.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

class AdsManager : public sv::Component {
  public:
    static inline sv::Ref<AdsManager> instance;

    // ---- configuration of the offline network ----
    bool interstitialFill = true;
    bool rewardedVideoFill = true;
    bool rewardedInterstitialFill = true;
    float loadSeconds = 1.0f;  // real seconds a load takes
    float showSeconds = 2.0f;  // real seconds a full-screen advertisement stays up
    int memSize = 0;           // the device's memory in MB, read at creation
    int minMemSize = 1024;

    bool isTopBannerShowing = false;
    bool isTopFullAdaptiveBannerShowing = false;
    bool isBottomLeftBannerShowing = false;
    bool isAdAlreadyShowing = false;
    int interstitialsShown = 0;

    // Whether each format holds a loaded advertisement.
    bool interstitialLoaded() const { return formats_[kInterstitial].loaded; }
    bool rewardedVideoLoaded() const { return formats_[kRewardedVideo].loaded; }
    bool rewardedInterstitialLoaded() const { return formats_[kRewardedInterstitial].loaded; }

    void showBannerTop();
    void showFullAdaptiveBannerTop();
    void showRectangleBannerBottomLeft();
    void hideAllBanners();
    void hideBottomLeftBanner();
    void showInterstitial();

    // True when an interstitial, a rewarded interstitial or a rewarded video is loaded (in
    // that order); every format found not loaded on the way starts loading.
    bool checkIfRewardInterRewardVidAdIsLoaded();
    // Shows the rewarded interstitial, else the rewarded video; the reward is granted later,
    // when the advertisement reports it.
    void showLoadedRewardInterRewardVidAds();

    // The offline network has no app-open format: the request is recorded and nothing shows.
    void DisplayAppOpenAd();

    void LoadVideoAD();
    void loadInterstital();
    void loadRewardedInterstitial();

    // Where a reward goes outside the menu (the match wires this); the menu is called directly.
    std::function<void()> onMatchReward;

    // Every call in order, for tests and the services log.
    std::vector<std::string> calls;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

  private:
    enum Format { kInterstitial, kRewardedVideo, kRewardedInterstitial, kFormatCount };
    struct FormatState {
        bool loaded = false;
        bool loading = false;
    };
    void Record(const std::string& what);
    bool MemoryShort() const { return memSize < minMemSize; }
    bool Fill(Format f) const;
    void Load(Format f);
    void Show(Format f);
    sv::Routine LoadRoutine(Format f);
    sv::Routine ShowRoutine(Format f);
    void GrantReward();

    FormatState formats_[kFormatCount];
};
