#pragma once
// The advertising controller: one instance for the whole run. Offline: banners and
// full-screen formats are state that the interface shows as placeholders, and every request
// is written to the services log; nothing leaves the machine.
#include <string>
#include <vector>

#include "platform/core/Object.hpp"

class AdsManager : public sv::Component {
public:
    static inline sv::Ref<AdsManager> instance;

    bool isTopBannerShowing = false;
    bool isTopFullAdaptiveBannerShowing = false;
    bool isBottomLeftBannerShowing = false;
    int interstitialsShown = 0;

    void showBannerTop();
    void showFullAdaptiveBannerTop();
    void showRectangleBannerBottomLeft();
    void hideAllBanners();
    void hideBottomLeftBanner();
    void showInterstitial();

    // Every call in order, for tests and the services log.
    std::vector<std::string> calls;

    void OnCreate() override;
    void OnDestroyed() override;

private:
    void Record(const char* what);
};
