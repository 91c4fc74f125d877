/*
 * Takes the game from advertising consent to the menu scene, and loads and shows full-screen
 * advertisements and banners. OnStart leads to InitializeAds once consent allows it; its
 * completion schedules the first loads and, in the start-up scene, begins the way to the menu. A
 * full-screen advertisement passes through LoadFormat, Keep and Present, and two flags,
 * isAdAlreadyShowing and isShowingAppOpenAd, keep one from being stacked on another. Service
 * callbacks can outlive the component, so they check a handle before touching it.
 */
#include "services/AdsManager.hpp"

#include <algorithm>
#include <cmath>

#include "match/GameManager.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/App.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Format.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Text.hpp"

namespace {
constexpr int kStartupIndex = 0;
constexpr int kMenuIndex = 1;

AdsManager::InitState gInitState = AdsManager::InitState::Unset;
uint64_t gInitRun = 0;

// The state lives outside the component, so a controller that replaces another sees that the
// service has already been started. A change of run number sets it back to Unset.
AdsManager::InitState& InitStateOfThisRun() {
    const uint64_t run = sv::engine().runNumber();
    if (gInitRun != run) {
        gInitRun = run;
        gInitState = AdsManager::InitState::Unset;
    }
    return gInitState;
}
}  // namespace

AdsManager::InitState AdsManager::initState() {
    return InitStateOfThisRun();
}

void AdsManager::OnCreate() {
    // A second controller replaces the earlier one.
    if (AdsManager* earlier = instance.get(); earlier && earlier != this) sv::Destroy(earlier->object());
    instance = this;
    sv::KeepAcrossScenes(object());
    // In megabytes, and compared with "less than": a device reporting 1023 gets no advertisements,
    // one reporting 1024 does.
    minMemSize = 1024;
    memSize = sv::App::SystemMemoryMB();
    // These names are the strings OnInitializationComplete passes to Schedule, so the two places
    // must change together.
    Expose("LoadVideoAD", &AdsManager::LoadVideoAD);
    Expose("loadInterstital", &AdsManager::loadInterstital);
    Expose("loadRewardedInterstitial", &AdsManager::loadRewardedInterstitial);
    Expose("LoadAppOpenAd", &AdsManager::LoadAppOpenAd);
}

void AdsManager::OnStart() {
    // A controller that has been replaced may still get here; only the current one goes on.
    if (instance.get() != this) return;
    // The callbacks change flags and start routines without any lock, so they must arrive on the
    // main thread.
    sv::Services().ads().SetEventsOnMainThread(true);
    // The loading bar and the way on to the menu belong to the start-up scene; a controller
    // that starts elsewhere (a match chosen on the command line) only serves advertisements.
    startup_ = sv::engine().scenes.ActiveIndex() == kStartupIndex;
    // Permission that already exists is used without waiting for the consent step. That step may
    // call InitializeAds again, which then returns because the state is no longer Unset.
    if (_consentController.CanRequestAds()) InitializeAds();
    if (startup_) InitializeAdsConsent();
}

void AdsManager::OnDestroyed() {
    for (auto* ad : {&interstitialAd, &rewardedInterstitialAd, &rewardedAd, &appOpenAd})
        if (*ad) (*ad)->Destroy();
    for (auto& b : bannerView)
        if (b) b->Destroy();
    // A replacement has already put itself here by the time the earlier controller is destroyed,
    // and must not be cleared by it.
    if (instance.get() == this) instance = nullptr;
}

void AdsManager::Record(const std::string& what) {
    calls.push_back(what);
    sv::Log::Debug("ads: " + what);
}

// Makes a callback that does nothing once this component is gone. That is why the wrapped
// functions may capture a plain this.
std::function<void()> AdsManager::Guard(std::function<void()> fn) {
    return [self = sv::Ref<AdsManager>(this), fn = std::move(fn)] {
        if (self) fn();
    };
}

// Consent is asked for anew on each call because the privacy form can change it while the game
// runs.
bool AdsManager::Blocked() const {
    return memSize < minMemSize || !_consentController.CanRequestAds();
}

std::string AdsManager::Unit(sv::AdFormat format) const {
    const std::string* id = nullptr;
    switch (format) {
        case sv::AdFormat::Interstitial:
            id = &interstitialID;
            break;
        case sv::AdFormat::Rewarded:
            id = &rewardedVideoID;
            break;
        case sv::AdFormat::RewardedInterstitial:
            id = &rewardedInterstitialId;
            break;
        case sv::AdFormat::AppOpen:
            id = &appOpenId;
            break;
    }
    // The whole chain of "or" is the condition: test mode, a format without a case above or an
    // empty id each select the test unit.
    return ShowTestAds || !id || id->empty() ? sv::AdService::TestUnit(format) : *id;
}

// ---- start-up -------------------------------------------------------------------------------

void AdsManager::InitializeAdsConsent() {
    _consentController.GatherConsent([self = sv::Ref<AdsManager>(this)](const std::string& error) {
        AdsManager* me = self.get();
        if (!me) return;
        if (!error.empty())
            sv::Log::Error("Failed to gather consent with error: " + error);
        else
            sv::Log::Info(std::string("The advertising consent was updated: ") +
                          sv::ConsentStatusName(me->_consentController.Status()));
        // The error is only logged; this answer decides. A failed update with requests still
        // allowed goes on to InitializeAds, and a refusal in the start-up scene still leads to the
        // menu.
        if (me->_consentController.CanRequestAds()) {
            me->InitializeAds();
        } else if (me->startup_ && me->ClaimNextScene("the loading bar, without advertising")) {
            me->StartRoutine(me->LoadScene(kMenuIndex));
        }
    });
}

void AdsManager::InitializeAds() {
    InitState& state = InitStateOfThisRun();
    if (state != InitState::Unset) return;
    // Set before the request goes out, so a second call during the wait returns above. A failure
    // sets it back to Unset, which lets a later call try again.
    state = InitState::Starting;
    Record("InitializeAds");
    sv::Services().ads().Initialize(
        [self = sv::Ref<AdsManager>(this)](std::optional<sv::AdInitStatus> status) {
            // Updated even when the component has gone, because the state belongs to the run. Only
            // the steps that need the component check the handle.
            InitState& s = InitStateOfThisRun();
            if (!status) {
                s = InitState::Unset;
                sv::Log::Error("The advertising service could not be initialized");
                AdsManager* me = self.get();
                if (me && me->startup_ && me->ClaimNextScene("at once, after a failed start of advertising"))
                    me->LoadNextSceneNow();
                return;
            }
            s = InitState::Done;
            sv::Log::Info("The advertising service has been initialized (" + status->adapter + ")");
            if (AdsManager* me = self.get()) me->OnInitializationComplete();
        });
}

// The first loads are spread out: interstitial after 0.5 s, rewarded interstitial after 2.5 s,
// rewarded after 3 s. The app-open load is scheduled at 1 s except on the first-start path, where
// loadNextSceneWithAppOpenAd asks for it itself.
void AdsManager::OnInitializationComplete() {
    Schedule("LoadVideoAD", 3.0f);
    Schedule("loadInterstital", 0.5f);
    Schedule("loadRewardedInterstitial", 2.5f);
    if (!startup_) {
        Schedule("LoadAppOpenAd", 1.0f);
        return;
    }
    if (ShowAppOpenAtFirstStart) {
        if (appOpenRoutine_.valid()) StopRoutine(appOpenRoutine_);
        if (ClaimNextScene("through the app-open advertisement"))
            appOpenRoutine_ = StartRoutine(loadNextSceneWithAppOpenAd());
    } else {
        Schedule("LoadAppOpenAd", 1.0f);
        if (ClaimNextScene("the loading bar")) StartRoutine(LoadScene(kMenuIndex));
    }
}

void AdsManager::ShowPrivacyOptions() {
    _consentController.ShowPrivacyOptionsForm([self = sv::Ref<AdsManager>(this)](const std::string& error) {
        AdsManager* me = self.get();
        if (!me) return;
        if (!error.empty()) sv::Log::Warning("The privacy options could not be shown: " + error);
        if (me->_consentController.CanRequestAds()) {
            me->InitializeAds();
        } else {
            // Refused: what is loaded is dropped and nothing further is asked for.
            for (auto* ad :
                 {&me->interstitialAd, &me->rewardedInterstitialAd, &me->rewardedAd, &me->appOpenAd})
                if (*ad) {
                    (*ad)->Destroy();
                    ad->reset();
                }
            // Banners are hidden but kept. ShowSlot refuses to bring them back while consent is
            // missing.
            me->hideAllBanners();
        }
    });
}

// Refused consent, a failed start and a completed start can each ask for the menu. The first gets
// true and the others false, so a caller may begin the scene change only on true.
bool AdsManager::ClaimNextScene(const char* how) {
    if (nextSceneRequested_) {
        sv::Log::Debug(std::string("ads: the menu is already on its way; not again ") + how);
        return false;
    }
    nextSceneRequested_ = true;
    Record(std::string("next scene: ") + how);
    return true;
}

void AdsManager::LoadNextSceneNow() {
    sv::Engine& e = sv::engine();
    if (e.scenes.ActiveIndex() == kStartupIndex) e.scenes.Load(kMenuIndex);
}

sv::Routine AdsManager::LoadScene(int index) {
    co_await sv::Seconds(0.75);
    // This percentage is the bar's first fill and, further down, the progress below which the bar
    // is left alone.
    const int r = sv::Rng().Range(4, 10);
    if (auto* bar = barImage.get()) bar->SetFillAmount(static_cast<float>(r) / 100.0f);
    if (auto* t = percentageText.get()) t->SetText(sv::format::F0(r) + "%");
    co_await sv::Seconds(4.0);
    // Only from the start-up scene: a scene chosen meanwhile (a test, the command line) stays.
    if (sv::engine().scenes.ActiveIndex() != kStartupIndex) co_return;
    auto op = sv::engine().scenes.LoadAsync(index);
    // Held until the loop sees progress reach 0.9, so the new scene does not replace this one
    // before the interstitial has had its chance.
    op->activationAllowed = false;
    while (!op->isDone) {
        // Stands before the activation check on purpose: even a load that jumps straight to 0.9
        // offers the interstitial first and waits a second after showing it. The chance is used up
        // even if no advertisement is ready.
        if (op->progress > 0.5f && !runMeOnce) {
            runMeOnce = true;
            if (!Blocked() && Ready(interstitialAd)) {
                Record("loading bar interstitial");
                Present(interstitialAd);
                co_await sv::Seconds(1.0);
            }
        }
        if (op->progress >= 0.9f) op->activationAllowed = true;
        // Keeps the bar from falling back. With r at 7, progress 0.05 leaves 7% standing, and
        // progress 0.45 shows 0.45 / 0.9, which is 50%.
        if (op->progress >= static_cast<float>(r) / 100.0f) {
            const float shown = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
            if (auto* bar = barImage.get()) bar->SetFillAmount(shown);
            if (auto* t = percentageText.get()) t->SetText(sv::format::F0(shown * 100.0) + "%");
        }
        co_await sv::NextFrame();
    }
}

// The load is requested at 0.5 s, the advertisement shown at 4.5 s and the menu loaded at 5 s. The
// menu does not wait for the advertisement: one that is not ready in time is only requested again.
sv::Routine AdsManager::loadNextSceneWithAppOpenAd() {
    co_await sv::Seconds(0.5);
    LoadAppOpenAd();
    co_await sv::Seconds(4.0);
    if (ShowAppOpenAd && !isAdAlreadyShowing) DisplayAppOpenAd();
    co_await sv::Seconds(0.5);
    if (sv::engine().scenes.ActiveIndex() == kStartupIndex) sv::engine().scenes.LoadAsync(kMenuIndex);
}

// ---- loading the formats --------------------------------------------------------------------

std::shared_ptr<sv::FullScreenAd>& AdsManager::Slot(sv::AdFormat format) {
    // Gives the member itself, not a copy, so LoadFormat and Keep can empty or replace it.
    switch (format) {
        case sv::AdFormat::Interstitial:
            return interstitialAd;
        case sv::AdFormat::Rewarded:
            return rewardedAd;
        case sv::AdFormat::RewardedInterstitial:
            return rewardedInterstitialAd;
        default:
            return appOpenAd;
    }
}

// This and the three loaders after it ask only when memory and consent allow and nothing is ready.
// The variants ending in Now skip those checks, so they throw away a ready advertisement and
// request another.
void AdsManager::LoadVideoAD() {
    if (!Blocked() && !Ready(rewardedAd)) loadVideoAdNow();
}
void AdsManager::loadInterstital() {
    if (!Blocked() && !Ready(interstitialAd)) loadInterstitialNow();
}
void AdsManager::loadRewardedInterstitial() {
    if (!Blocked() && !Ready(rewardedInterstitialAd)) LoadRewardedInterstitialNow();
}
void AdsManager::LoadAppOpenAd() {
    if (!Blocked() && !Ready(appOpenAd)) LoadAppOpenAdNow();
}
void AdsManager::loadVideoAdNow() {
    LoadFormat(sv::AdFormat::Rewarded);
}
void AdsManager::loadInterstitialNow() {
    LoadFormat(sv::AdFormat::Interstitial);
}
void AdsManager::LoadRewardedInterstitialNow() {
    LoadFormat(sv::AdFormat::RewardedInterstitial);
}
void AdsManager::LoadAppOpenAdNow() {
    LoadFormat(sv::AdFormat::AppOpen);
}

void AdsManager::LoadFormat(sv::AdFormat format) {
    std::shared_ptr<sv::FullScreenAd>& slot = Slot(format);
    // An advertisement on screen is not thrown away under the viewer.
    if (slot && !slot->CanShow() &&
        ((format == sv::AdFormat::AppOpen && isShowingAppOpenAd) || isAdAlreadyShowing))
        return;
    if (slot) {
        slot->Destroy();
        slot.reset();
    }
    Record(std::string("load ") + sv::AdFormatName(format));
    sv::Services().ads().Load(
        format, Unit(format), sv::AdRequest{},
        [self = sv::Ref<AdsManager>(this), format](std::shared_ptr<sv::FullScreenAd> ad,
                                                   const std::string& error) {
            // The component may have been destroyed while the request was out.
            AdsManager* me = self.get();
            if (!me) {
                if (ad) ad->Destroy();  // nobody is left to show it
                return;
            }
            if (!ad) {
                // Silent: the next show or check asks again.
                me->Record(std::string("no ") + sv::AdFormatName(format) + ": " + error);
                return;
            }
            me->Keep(format, std::move(ad));
        });
}

void AdsManager::Keep(sv::AdFormat format, std::shared_ptr<sv::FullScreenAd> ad) {
    std::shared_ptr<sv::FullScreenAd>& slot = Slot(format);
    // The slot is empty while a request is pending, so a second request can start meanwhile. The
    // later result replaces the earlier, which is destroyed here.
    if (slot) slot->Destroy();
    slot = ad;
    Record(std::string("loaded ") + sv::AdFormatName(format));
    if (format == sv::AdFormat::AppOpen) {
        ad->onImpression = Guard([this] { isShowingAppOpenAd = true; });
        // The flag first: the closed advertisement is off screen, so the reload may replace it.
        ad->onClosed = Guard([this] {
            wentToBackgroundState = false;
            isShowingAppOpenAd = false;
            LoadAppOpenAd();
            RestoreBanners();
        });
        // Guard takes a function without arguments; the outer lambda only drops the error text to
        // fit the callback.
        ad->onFailedToShow = [g = Guard([this] {
                                  RestoreBanners();
                                  isShowingAppOpenAd = false;
                              })](const std::string&) { g(); };
        return;
    }
    ad->onImpression = Guard([this] { isAdAlreadyShowing = true; });
    ad->onClosed = Guard([this, format] {
        // A foreground wait still pending then finds no background mark and returns, so closing
        // this advertisement is not followed at once by an app-open one.
        wentToBackgroundState = false;
        Record(std::string("closed ") + sv::AdFormatName(format));
        // Must come before LoadFormat, which refuses to replace an advertisement that can no
        // longer be shown while this flag is set.
        isAdAlreadyShowing = false;
        LoadFormat(format);
    });
    ad->onFailedToShow = [g = Guard([this] { isAdAlreadyShowing = false; })](const std::string&) { g(); };
    if (sv::IsRewarded(format)) ad->onEarnedReward = Guard([this] { GrantReward(); });
}

// ---- showing --------------------------------------------------------------------------------

void AdsManager::Present(std::shared_ptr<sv::FullScreenAd>& ad) {
    // The slot is read at once, so callers must have found it Ready.
    Record(std::string("show ") + sv::AdFormatName(ad->format()));
    // On screen from this moment: a second request in the same frame must not stack another.
    if (ad->format() == sv::AdFormat::AppOpen)
        isShowingAppOpenAd = true;
    else
        isAdAlreadyShowing = true;
    ad->Show();
}

void AdsManager::showInterstitial() {
    Record("showInterstitial");
    if (memSize < minMemSize) return;
    // A ready advertisement is held back while another is on screen and stays loaded. When none is
    // ready, this call only requests one for a later call.
    if (Ready(interstitialAd) && !isAdAlreadyShowing && !isShowingAppOpenAd)
        Present(interstitialAd);
    else if (!Ready(interstitialAd))
        loadInterstital();
}

// More than a question: each format found missing is requested before the next is tried. If only
// the rewarded interstitial is ready, an interstitial is requested, the answer is true and the
// rewarded one is not looked at.
bool AdsManager::checkIfRewardInterRewardVidAdIsLoaded() {
    Record("checkIfRewardInterRewardVidAdIsLoaded");
    if (memSize < minMemSize) return false;
    if (Ready(interstitialAd)) return true;
    loadInterstital();
    if (Ready(rewardedInterstitialAd)) return true;
    loadRewardedInterstitial();
    if (Ready(rewardedAd)) return true;
    LoadVideoAD();
    return false;
}

void AdsManager::showLoadedRewardInterRewardVidAds() {
    Record("showLoadedRewardInterRewardVidAds");
    if (memSize < minMemSize || isAdAlreadyShowing || isShowingAppOpenAd) return;
    // The rewarded interstitial goes first; the rewarded one is shown only when that is not ready.
    if (Ready(rewardedInterstitialAd))
        Present(rewardedInterstitialAd);
    else if (Ready(rewardedAd))
        Present(rewardedAd);
}

void AdsManager::GrantReward() {
    Record("reward");
    // The reward goes to the menu in the menu scene and to the match elsewhere. If the receiver
    // does not exist, it is only recorded.
    if (sv::engine().scenes.ActiveIndex() == kMenuIndex) {
        if (auto* menu = MainMenuManager::instance.get()) menu->GetRewardCallFromAdsManager();
    } else if (auto* gm = GameManager::instance.get()) {
        gm->GetRewardCallFromAdsManager();
    }
}

bool AdsManager::IsAppOpenAdAvailable() const {
    return Ready(appOpenAd);
}

void AdsManager::DisplayAppOpenAd() {
    Record("DisplayAppOpenAd");
    if (memSize < minMemSize || isShowingAppOpenAd || isAdAlreadyShowing) return;
    if (!Ready(appOpenAd)) {
        LoadAppOpenAd();
        return;
    }
    // Noted before Present, because a failure reported from inside Show runs RestoreBanners, which
    // clears these marks; the lines below then leave the banners visible. Banners that were
    // already hidden are not marked and so do not come back.
    appOpenHidTop_ = isTopBannerShowing;
    appOpenHidFullTop_ = isTopFullAdaptiveBannerShowing;
    appOpenHidBottomLeft_ = isBottomLeftBannerShowing;
    Present(appOpenAd);
    if (appOpenHidTop_ && bannerView[kTop]) bannerView[kTop]->Hide();
    if (appOpenHidFullTop_ && bannerView[kFullAdaptiveTop]) bannerView[kFullAdaptiveTop]->Hide();
    if (appOpenHidBottomLeft_ && bannerView[kBottomLeft]) bannerView[kBottomLeft]->Hide();
}

void AdsManager::RestoreBanners() {
    if (appOpenHidTop_ && bannerView[kTop]) bannerView[kTop]->Show();
    if (appOpenHidFullTop_ && bannerView[kFullAdaptiveTop]) bannerView[kFullAdaptiveTop]->Show();
    if (appOpenHidBottomLeft_ && bannerView[kBottomLeft]) bannerView[kBottomLeft]->Show();
    // Cleared so that a second call does not show banners that were hidden in the meantime.
    appOpenHidTop_ = appOpenHidFullTop_ = appOpenHidBottomLeft_ = false;
}

// ---- the foreground -------------------------------------------------------------------------

bool AdsManager::MatchRunning() const {
    const GameManager* gm = GameManager::instance.get();
    // A time scale of 0 counts as a paused match, not a running one.
    return gm && !gm->levelFinished && sv::Time().TimeScale() > 0;
}

void AdsManager::OnAppPause(bool paused) {
    if (paused) {
        wentToBackgroundState = true;
        return;
    }
    if (!ShowAppOpenAd || isAdAlreadyShowing || isShowingAppOpenAd) return;
    // Real time: a paused match (time scale 0) must not hold it back until it resumes.
    if (foregroundRoutine_.valid()) StopRoutine(foregroundRoutine_);
    // A quick second return to the foreground restarts the wait, so one check runs rather than
    // two.
    foregroundRoutine_ = StartRoutine(ForegroundWait());
}

sv::Routine AdsManager::ForegroundWait() {
    // An advertisement whose close is reported during this gap clears the background mark, and the
    // check that follows then shows nothing.
    co_await sv::RealSeconds(0.15);
    DelayInForeGround();
}

void AdsManager::DelayInForeGround() {
    if (!wentToBackgroundState) return;
    // Never over a match being played; a paused or finished one may show it.
    if (MatchRunning()) return;
    DisplayAppOpenAd();
}

// ---- banners --------------------------------------------------------------------------------

void AdsManager::showBanner(BannerSlot slot, sv::BannerSize size, sv::AdPosition position) {
    if (Blocked()) return;
    // Each slot holds one banner, so the old one is destroyed before its pointer is replaced.
    if (bannerView[slot]) {
        bannerView[slot]->Destroy();
        bannerView[slot].reset();
    }
    std::string unit;
    if (ShowTestAds)
        unit = sv::AdService::TestBannerUnit();
    else if (!bannerID.empty())
        unit = bannerID[0];
    if (unit.empty()) return;  // no banner unit set: the slot stays empty
    bannerView[slot] = sv::Services().ads().CreateBanner(unit, size, position);
    sv::BannerAd& view = *bannerView[slot];
    // Loaded and showing change together here. After a failure both are false, so the next
    // ShowSlot builds a new banner instead of showing this one.
    auto set = [this, slot](bool ok) {
        if (slot == kTop) isTopBannerLoaded = isTopBannerShowing = ok;
        if (slot == kFullAdaptiveTop) isTopFullAdaptiveBannerLoaded = isTopFullAdaptiveBannerShowing = ok;
        if (slot == kBottomLeft) isBottomLeftBannerLoaded = isBottomLeftBannerShowing = ok;
    };
    // Both handlers are set before Load, so a result that comes back at once is not missed.
    view.onLoaded = Guard([set] { set(true); });
    view.onLoadFailed = [g = Guard([set] { set(false); })](const std::string&) { g(); };
    view.Load(sv::AdRequest{});
}

// A loaded banner is shown again without a new request; otherwise a new one is built and its flags
// follow when the load ends. The two references must be the flags of the same slot, since only the
// caller pairs them.
void AdsManager::ShowSlot(BannerSlot slot, sv::BannerSize size, sv::AdPosition position, bool& loaded,
                          bool& showing) {
    if (Blocked()) return;
    if (loaded && bannerView[slot]) {
        bannerView[slot]->Show();
        showing = true;
        return;
    }
    showBanner(slot, size, position);
}

void AdsManager::showBannerTop() {
    Record("showBannerTop");
    ShowSlot(kTop, sv::BannerSize::Standard, sv::AdPosition::Top, isTopBannerLoaded, isTopBannerShowing);
}
void AdsManager::showFullAdaptiveBannerTop() {
    Record("showFullAdaptiveBannerTop");
    ShowSlot(kFullAdaptiveTop, sv::BannerSize::FullWidthAdaptive, sv::AdPosition::Top,
             isTopFullAdaptiveBannerLoaded, isTopFullAdaptiveBannerShowing);
}
void AdsManager::showRectangleBannerBottomLeft() {
    Record("showRectangleBannerBottomLeft");
    ShowSlot(kBottomLeft, sv::BannerSize::MediumRectangle, sv::AdPosition::BottomLeft,
             isBottomLeftBannerLoaded, isBottomLeftBannerShowing);
}
void AdsManager::hideAllBanners() {
    Record("hideAllBanners");
    for (auto& b : bannerView)
        if (b) b->Hide();
    // The loaded flags stay as they are, so ShowSlot can bring a hidden banner back without
    // loading it again.
    isTopBannerShowing = isTopFullAdaptiveBannerShowing = isBottomLeftBannerShowing = false;
}
void AdsManager::hideBottomLeftBanner() {
    Record("hideBottomLeftBanner");
    if (bannerView[kBottomLeft]) bannerView[kBottomLeft]->Hide();
    isBottomLeftBannerShowing = false;
}
