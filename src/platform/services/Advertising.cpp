/*
 * Runs the game's own advertisements on timers. A full-screen one goes from Ready to Showing to
 * Done, or to Destroyed from any state, and the service keeps the one on screen in showing_. The
 * per-frame Advance drives its countdown, which decides when Close works. State changes take
 * effect at once, while the events that announce them go through Post and arrive in a later frame.
 * Initialize has to be called before a load, or the load is answered with an error.
 */
#include "platform/services/Advertising.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/services/Services.hpp"

namespace sv {

const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded interstitial";
        case AdFormat::AppOpen:
            return "app open";
    }
    return "?";
}

bool IsRewarded(AdFormat f) {
    return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
}

std::string AdService::TestUnit(AdFormat format) {
    // The display name is reused, spaces included: RewardedInterstitial gives "test/rewarded
    // interstitial". Changing a name therefore changes the unit too.
    return std::string("test/") + AdFormatName(format);
}
std::string AdService::TestBannerUnit() {
    return "test/banner";
}

// Every event runs a copy of its handler: a handler may destroy the advertisement, and with
// it the handler itself.

// ---- full-screen ----------------------------------------------------------------------------

void HouseAd::Show() {
    HouseAds& s = *service_;
    // Needs the advertisement to be owned by a shared_ptr, as Load makes it. The captured self
    // keeps it alive until the queued event has run.
    auto self = shared_from_this();
    // A refusal leaves state_ alone, so an advertisement turned away because another is on screen
    // stays Ready and can be shown later.
    if (state_ != State::Ready || s.showing_) {
        const std::string why = state_ != State::Ready ? "the advertisement was already used"
                                                       : "another advertisement is on screen";
        s.Post([self, why] {
            if (auto f = self->onFailedToShow) f(why);
        });
        return;
    }
    state_ = State::Showing;
    s.showing_ = self;
    s.Post([self] {
        if (auto f = self->onImpression) f();
    });
}

void HouseAd::Advance(float realSeconds) {
    // The test on left_ also makes the reward fire once: after the countdown reaches zero, later
    // frames stop here.
    if (state_ != State::Showing || left_ <= 0) return;
    left_ = std::max(0.0f, left_ - realSeconds);
    if (left_ > 0 || !IsRewarded(format_)) return;
    rewarded_ = true;
    auto self = shared_from_this();
    // Close works only after this point, so the reward event is queued ahead of onClosed and is
    // delivered first.
    service_->Post([self] {
        if (auto f = self->onEarnedReward) f();
    });
}

bool HouseAd::Close() {
    if (state_ != State::Showing || left_ > 0) return false;
    Finish();
    return true;
}

bool HouseAd::Skip() {
    // For a rewarded advertisement on screen, Skip works while time is left and Close once none
    // is. Other formats cannot be skipped.
    if (state_ != State::Showing || !IsRewarded(format_) || left_ <= 0) return false;
    Finish();
    return true;
}

void HouseAd::Finish() {
    state_ = State::Done;
    // Taken before the reset below, since showing_ may hold the last other reference to this
    // advertisement.
    auto self = shared_from_this();
    if (service_->showing_ == self) service_->showing_.reset();
    service_->Post([self] {
        if (auto f = self->onClosed) f();
    });
}

void HouseAd::Destroy() {
    if (state_ == State::Showing && service_->showing_.get() == this) service_->showing_.reset();
    state_ = State::Destroyed;
    // Queued events look up their handler when they run, so clearing the handlers also silences
    // events already on their way. No onClosed is sent for a destroyed advertisement.
    onImpression = onClosed = onEarnedReward = nullptr;
    onFailedToShow = nullptr;
}

// ---- banners --------------------------------------------------------------------------------

void HouseBanner::Load(const AdRequest&) {
    if (destroyed_ || loading_) return;
    HouseAds& s = *service_;
    loading_ = true;
    // The banner stays alive while its answer is on the way; a destroyed one hears nothing.
    std::shared_ptr<HouseBanner> self;
    // HouseBanner has no shared_from_this, so its owning pointer is looked up in the list
    // CreateBanner filled.
    for (auto& b : s.banners_)
        if (b.get() == this) self = b;
    if (!self) return;
    if (!s.initialized_ && !s.starting_) {
        s.Post([self] {
            self->loading_ = false;
            if (auto f = self->onLoadFailed) f("the advertising service has not started");
        });
        return;
    }
    // AdFormat has no value for banners, so they share Interstitial's entry in noFill. The outcome
    // is drawn now, not when the answer is delivered.
    const bool fails = s.LoadFails(AdFormat::Interstitial);
    // With the default settings this is 0.5 s, or 0.7 s while the service is still starting.
    const double wait = s.loadSeconds * 0.5 + (s.initialized_ ? 0.0 : s.initSeconds);
    s.Post(
        [self, fails, service = &s] {
            self->loading_ = false;
            if (self->destroyed_) return;
            const bool failed = fails || !service->initialized_;
            // A failed reload also takes down a banner that was loaded before, because visible()
            // needs loaded_.
            self->loaded_ = !failed;
            if (failed) {
                if (auto f = self->onLoadFailed) f("no banner to show");
            } else if (auto f = self->onLoaded) {
                f();
            }
        },
        wait);
}

void HouseBanner::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    onLoaded = nullptr;
    onLoadFailed = nullptr;
    auto& list = service_->banners_;
    // The erase comes last because the list may hold the last reference; no member may be touched
    // after it.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& b) { return b.get() == this; }),
               list.end());
}

// ---- the service ----------------------------------------------------------------------------

void HouseAds::Post(std::function<void()> fn, double seconds) {
    // No owner is passed, so these calls are not dropped. Even with zero seconds, fn waits for a
    // later frame.
    services_.CallLater(seconds, std::move(fn));
}

void HouseAds::Initialize(std::function<void(std::optional<AdInitStatus>)> done) {
    if (initialized_ || starting_) {
        Post([this, done] {
            if (done) done(initialized_ ? std::optional<AdInitStatus>(AdInitStatus{"house"}) : std::nullopt);
        });
        return;
    }
    starting_ = true;
    Post(
        [this, done] {
            starting_ = false;
            // initFails is read when the delay ends. After a failed start both flags are false, so
            // Initialize can be called again for another try.
            initialized_ = !initFails;
            if (done) done(initialized_ ? std::optional<AdInitStatus>(AdInitStatus{"house"}) : std::nullopt);
        },
        initSeconds);
}

bool HouseAds::LoadFails(AdFormat format) {
    if (std::find(noFill.begin(), noFill.end(), format) != noFill.end()) return true;
    // Rates at either end return without drawing, which leaves the engine's random sequence
    // untouched. In between, a rate of 0.25 fails on a draw of 0.1 and loads on 0.6.
    if (failureRate <= 0) return false;
    if (failureRate >= 1) return true;
    return Engine::Current().random.Value() < failureRate;
}

void HouseAds::Load(AdFormat format, const std::string&, const AdRequest&, AdLoaded done) {
    ++loadsAsked_;
    // As with a real network, a load asked while the service is starting waits for it.
    if (!initialized_ && !starting_) {
        Post([done] {
            if (done) done(nullptr, "the advertising service has not started");
        });
        return;
    }
    const bool fails = LoadFails(format);
    // Banners draw from the same counter, and a load that fails uses up its number, so numbers can
    // have gaps.
    const int number = nextNumber_++;
    // During start-up the wait includes the whole initSeconds, 1.2 s by default, so the start's
    // own result comes first. That start may have failed, hence the second check of initialized_.
    Post(
        [this, format, number, fails, done] {
            if (!initialized_) {
                if (done) done(nullptr, "the advertising service has not started");
                return;
            }
            if (fails) {
                if (done) done(nullptr, std::string("no ") + AdFormatName(format) + " to show");
                return;
            }
            // App open advertisements count down for 3 seconds at most: a setting of 5 becomes 3,
            // a setting of 2 stays 2.
            const float countdown =
                format == AdFormat::AppOpen ? std::min(countdownSeconds, 3.0f) : countdownSeconds;
            if (done) done(std::make_shared<HouseAd>(*this, format, number, countdown), "");
        },
        loadSeconds + (initialized_ ? 0.0 : initSeconds));
}

std::shared_ptr<BannerAd> HouseAds::CreateBanner(const std::string&, BannerSize size, AdPosition position,
                                                 Vector2 customPosition) {
    auto b = std::make_shared<HouseBanner>(*this, size, position, customPosition, nextNumber_++);
    // The list shares ownership, so a banner lives on until Destroy even if the caller drops its
    // pointer.
    banners_.push_back(b);
    return b;
}

void HouseAds::Advance(float realSeconds) {
    if (auto ad = showing_) ad->Advance(realSeconds);
}

}  // namespace sv
