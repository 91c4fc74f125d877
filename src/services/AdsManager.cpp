#include "services/AdsManager.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

void AdsManager::OnCreate() {
    if (instance && instance.get() != this) {
        sv::Destroy(object());
        return;
    }
    instance = this;
    sv::KeepAcrossScenes(object());
}

void AdsManager::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

void AdsManager::Record(const char* what) {
    calls.emplace_back(what);
    sv::Log::Debug(std::string("ads: ") + what);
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
    ++interstitialsShown;
    Record("showInterstitial");
}
