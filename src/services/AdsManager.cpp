#include "services/AdsManager.hpp"

#include "menus/MainMenuManager.hpp"
#include "platform/core/App.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace {
const char* const kFormatNames[] = {"interstitial", "rewardedVideo", "rewardedInterstitial"};
}

void AdsManager::OnCreate() {
    if (instance && instance.get() != this) {
        sv::Destroy(object());
        return;
    }
    instance = this;
    sv::KeepAcrossScenes(object());
    minMemSize = 1024;
    memSize = sv::App::SystemMemoryMB();
}

void AdsManager::OnStart() {
    if (instance.get() != this) return;
    // The full-screen formats preload shortly after start, as after the network's start-up.
    loadInterstital();
    loadRewardedInterstitial();
    LoadVideoAD();
}

void AdsManager::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

void AdsManager::Record(const std::string& what) {
    calls.push_back(what);
    sv::Log::Debug("ads: " + what);
}

bool AdsManager::Fill(Format f) const {
    switch (f) {
        case kInterstitial:
            return interstitialFill;
        case kRewardedVideo:
            return rewardedVideoFill;
        case kRewardedInterstitial:
            return rewardedInterstitialFill;
        default:
            return false;
    }
}

void AdsManager::showBannerTop() {
    isTopBannerShowing = true;
    Record("showBannerTop");
}
void AdsManager::showFullAdaptiveBannerTop() {
    isTopFullAdaptiveBannerShowing = true;
    Record("showFullAdaptiveBannerTop");
}
void AdsManager::showRectangleBannerBottomLeft() {
    isBottomLeftBannerShowing = true;
    Record("showRectangleBannerBottomLeft");
}
void AdsManager::hideAllBanners() {
    isTopBannerShowing = isTopFullAdaptiveBannerShowing = isBottomLeftBannerShowing = false;
    Record("hideAllBanners");
}
void AdsManager::hideBottomLeftBanner() {
    isBottomLeftBannerShowing = false;
    Record("hideBottomLeftBanner");
}

void AdsManager::showInterstitial() {
    Record("showInterstitial");
    if (MemoryShort()) return;
    if (formats_[kInterstitial].loaded && !isAdAlreadyShowing) {
        ++interstitialsShown;
        Show(kInterstitial);
    } else {
        loadInterstital();
    }
}

void AdsManager::DisplayAppOpenAd() { Record("DisplayAppOpenAd"); }

void AdsManager::LoadVideoAD() {
    Load(kRewardedVideo);
}
void AdsManager::loadInterstital() {
    Load(kInterstitial);
}
void AdsManager::loadRewardedInterstitial() {
    Load(kRewardedInterstitial);
}

void AdsManager::Load(Format f) {
    FormatState& s = formats_[f];
    if (MemoryShort() || s.loaded || s.loading) return;
    s.loading = true;
    Record(std::string("load ") + kFormatNames[f]);
    StartRoutine(LoadRoutine(f));
}

sv::Routine AdsManager::LoadRoutine(Format f) {
    co_await sv::RealSeconds(loadSeconds);
    FormatState& s = formats_[f];
    s.loading = false;
    // A failed load is silent; the next request tries again.
    s.loaded = Fill(f);
    Record(std::string(s.loaded ? "loaded " : "no fill ") + kFormatNames[f]);
}

bool AdsManager::checkIfRewardInterRewardVidAdIsLoaded() {
    Record("checkIfRewardInterRewardVidAdIsLoaded");
    if (MemoryShort()) return false;
    for (Format f : {kInterstitial, kRewardedInterstitial, kRewardedVideo}) {
        if (formats_[f].loaded) return true;
        Load(f);
    }
    return false;
}

void AdsManager::showLoadedRewardInterRewardVidAds() {
    Record("showLoadedRewardInterRewardVidAds");
    if (MemoryShort() || isAdAlreadyShowing) return;
    if (formats_[kRewardedInterstitial].loaded)
        Show(kRewardedInterstitial);
    else if (formats_[kRewardedVideo].loaded)
        Show(kRewardedVideo);
}

void AdsManager::Show(Format f) {
    formats_[f].loaded = false;
    isAdAlreadyShowing = true;
    Record(std::string("show ") + kFormatNames[f]);
    StartRoutine(ShowRoutine(f));
}

sv::Routine AdsManager::ShowRoutine(Format f) {
    co_await sv::RealSeconds(showSeconds);
    // The rewarded formats grant at the end of the video, before it closes.
    if (f != kInterstitial) GrantReward();
    isAdAlreadyShowing = false;
    Record(std::string("closed ") + kFormatNames[f]);
    Load(f);
}

void AdsManager::GrantReward() {
    Record("reward");
    if (sv::Engine::Current().scenes.ActiveIndex() == 1) {
        if (auto* menu = MainMenuManager::instance.get()) menu->GetRewardCallFromAdsManager();
    } else if (onMatchReward) {
        onMatchReward();
    }
}
