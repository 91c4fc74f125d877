/*
 * Owns one implementation of each service and the queue that delivers their answers. The
 * constructor fills in the local ones, and Install replaces them one at a time. CallLater stamps a
 * call with its due time, frame and running number; OnAfterFrame moves the advertising countdown
 * on, then runs the calls that are due.
 */
#include "platform/services/Services.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/services/Advertising.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Consent.hpp"

namespace sv {

PlatformServices::PlatformServices() {
    auto consent = std::make_unique<LocalConsent>(*this);
    localConsent_ = consent.get();
    consent_ = std::move(consent);
    auto ads = std::make_unique<HouseAds>(*this);
    houseAds_ = ads.get();
    ads_ = std::move(ads);
    auto analytics = std::make_unique<LocalAnalytics>(*this);
    localAnalytics_ = analytics.get();
    analytics_ = std::move(analytics);
}

PlatformServices::~PlatformServices() = default;

void PlatformServices::Install(std::unique_ptr<ConsentService> s) {
    // The cast reads s before the move empties it, and gives null for a foreign implementation.
    localConsent_ = dynamic_cast<LocalConsent*>(s.get());
    consent_ = std::move(s);
}
void PlatformServices::Install(std::unique_ptr<AdService> s) {
    houseAds_ = dynamic_cast<HouseAds*>(s.get());
    ads_ = std::move(s);
}
void PlatformServices::Install(std::unique_ptr<AnalyticsService> s) {
    localAnalytics_ = dynamic_cast<LocalAnalytics*>(s.get());
    analytics_ = std::move(s);
}

void PlatformServices::CallLater(double realSeconds, std::function<void()> fn, Ref<Referable> owner) {
    Engine& e = Engine::Current();
    // Noted now because an empty owner at delivery could otherwise mean either that none was given
    // or that it has died.
    const bool hasOwner = static_cast<bool>(owner);
    calls_.push_back({e.clock.RealTime() + std::max(0.0, realSeconds), e.clock.FrameCount(), order_++,
                      hasOwner, std::move(owner), std::move(fn)});
}

void PlatformServices::OnAfterFrame(float dt) {
    Engine& e = Engine::Current();
    if (houseAds_) houseAds_->Advance(e.clock.RealFrameTime());
    if (calls_.empty()) return;
    const double now = e.clock.RealTime();
    const uint64_t frame = e.clock.FrameCount();
    // Due calls in the order they were asked; the ones they ask for wait for a later frame.
    std::vector<Call> due;
    for (size_t i = 0; i < calls_.size();) {
        // The frame test holds back even a zero delay: a call asked in frame 10 runs in frame 11
        // at the earliest.
        if (calls_[i].due <= now && calls_[i].frame < frame) {
            due.push_back(std::move(calls_[i]));
            calls_.erase(calls_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Order goes by request, not due time: if calls due at 1.2 and then 1.0 both come up in one
    // long frame, the one due at 1.2 runs first when it was asked first.
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) { return a.order < b.order; });
    for (Call& c : due) {
        // Tested just before each call, so an owner destroyed by an earlier callback in this batch
        // counts as gone.
        if (c.hasOwner && !c.owner) continue;  // its receiver is gone
        if (c.fn) c.fn();
    }
    (void)dt;
}

PlatformServices& Services() {
    return Engine::Current().System<PlatformServices>();
}

}  // namespace sv
