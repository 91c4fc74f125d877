#pragma once
// The outside services a game may use (consent, advertising, analytics), each behind an
// interface with one local implementation that needs no network. The system also delivers
// the services' answers: every callback runs on the main thread, in a later frame than the
// call that asked, and one whose receiver has died is dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Ref.hpp"

namespace sv {

class ConsentService;
class AdService;
class AnalyticsService;
class LocalConsent;
class HouseAds;
class LocalAnalytics;
class Engine;

class PlatformServices : public EngineSystem {
  public:
    PlatformServices();
    ~PlatformServices() override;

    ConsentService& consent() { return *consent_; }
    AdService& ads() { return *ads_; }
    AnalyticsService& analytics() { return *analytics_; }

    // The local implementations, for their settings (the interface draws their forms and
    // advertisements; tests set delays and failure rates). Null once another was installed.
    LocalConsent* localConsent() { return localConsent_; }
    HouseAds* houseAds() { return houseAds_; }
    LocalAnalytics* localAnalytics() { return localAnalytics_; }

    // Puts another implementation behind an interface (a real service, a test double).
    void Install(std::unique_ptr<ConsentService> s);
    void Install(std::unique_ptr<AdService> s);
    void Install(std::unique_ptr<AnalyticsService> s);

    // Runs fn on the main thread once `realSeconds` of real time have passed, never before the
    // next frame. With an owner, the call is dropped if the owner is gone by then.
    void CallLater(double realSeconds, std::function<void()> fn, Ref<Referable> owner = {});
    size_t pendingCalls() const { return calls_.size(); }

    void OnAfterFrame(float dt) override;

  private:
    struct Call {
        double due;
        uint64_t frame;  // the frame it was asked in
        uint64_t order;
        bool hasOwner;
        Ref<Referable> owner;
        std::function<void()> fn;
    };
    std::vector<Call> calls_;
    uint64_t order_ = 0;
    std::unique_ptr<ConsentService> consent_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<AnalyticsService> analytics_;
    LocalConsent* localConsent_ = nullptr;
    HouseAds* houseAds_ = nullptr;
    LocalAnalytics* localAnalytics_ = nullptr;
};

// The running engine's services (created on first use).
PlatformServices& Services();

}  // namespace sv
