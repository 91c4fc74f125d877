#pragma once
// Advertising. The interface is what an advertising service offers: start-up, full-screen
// formats that are loaded, shown and destroyed, and banners. The local implementation,
// HouseAds, serves the game's own advertisements: a load succeeds or fails after a delay, a
// shown advertisement stays on screen with a countdown until the player closes it, and a
// rewarded one pays only when its countdown has run out. Drawing is the game's: it reads
// showing() and banners() every frame. Every event is delivered later on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"

namespace sv {

class PlatformServices;

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen };
const char* AdFormatName(AdFormat f);
bool IsRewarded(AdFormat f);

enum class BannerSize { Standard, MediumRectangle, FullWidthAdaptive };
// Where a banner sits: the seven fixed places, or Custom at customPosition (canvas units from
// the top left corner).
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };

// What a load asks for; the local service needs nothing in it.
struct AdRequest {};

// Reported when the service has started.
struct AdInitStatus {
    std::string adapter;
};

// A loaded full-screen advertisement. Events are set by the owner before Show.
class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat format() const = 0;
    virtual bool CanShow() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    std::function<void()> onImpression;
    std::function<void()> onClosed;
    std::function<void(const std::string&)> onFailedToShow;
    // Rewarded formats: the viewer has earned the reward.
    std::function<void()> onEarnedReward;
};

class BannerAd {
  public:
    virtual ~BannerAd() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;

    std::function<void()> onLoaded;
    std::function<void(const std::string&)> onLoadFailed;
};

using AdLoaded = std::function<void(std::shared_ptr<FullScreenAd> ad, const std::string& error)>;

class AdService {
  public:
    virtual ~AdService() = default;
    // Done with a status once started, or with none when it could not start.
    virtual void Initialize(std::function<void(std::optional<AdInitStatus>)> done) = 0;
    virtual void SetEventsOnMainThread(bool on) = 0;
    virtual void Load(AdFormat format, const std::string& unitId, const AdRequest& request,
                      AdLoaded done) = 0;
    virtual std::shared_ptr<BannerAd> CreateBanner(const std::string& unitId, BannerSize size,
                                                   AdPosition position, Vector2 customPosition = {0, 0}) = 0;
    // The published test unit of a format (what an empty unit setting falls back to).
    static std::string TestUnit(AdFormat format);
    static std::string TestBannerUnit();
};

class HouseAds;

// One of the game's own full-screen advertisements.
class HouseAd : public FullScreenAd, public std::enable_shared_from_this<HouseAd> {
  public:
    HouseAd(HouseAds& service, AdFormat format, int number, float countdownSeconds)
        : service_(&service),
          format_(format),
          number_(number),
          countdown_(countdownSeconds),
          left_(countdownSeconds) {}
    AdFormat format() const override { return format_; }
    bool CanShow() const override { return state_ == State::Ready; }
    void Show() override;
    void Destroy() override;

    // Which of the house advertisements this is (the drawing picks its content by it).
    int number() const { return number_; }
    bool showing() const { return state_ == State::Showing; }
    float secondsLeft() const { return left_; }
    float countdownSeconds() const { return countdown_; }
    bool countdownDone() const { return left_ <= 0; }
    bool rewardEarned() const { return rewarded_; }
    // The viewer's close button: allowed once the countdown has run out.
    bool Close();
    // Leaves a rewarded advertisement before its end: it closes without the reward.
    bool Skip();

  private:
    friend class HouseAds;
    enum class State { Ready, Showing, Done, Destroyed };
    void Advance(float realSeconds);
    void Finish();

    HouseAds* service_;
    AdFormat format_;
    int number_;
    float countdown_;
    float left_;
    bool rewarded_ = false;
    State state_ = State::Ready;
};

class HouseBanner : public BannerAd {
  public:
    HouseBanner(HouseAds& service, BannerSize size, AdPosition position, Vector2 custom, int number)
        : service_(&service), size_(size), position_(position), custom_(custom), number_(number) {}
    void Load(const AdRequest& request) override;
    void Show() override { shown_ = true; }
    void Hide() override { shown_ = false; }
    void Destroy() override;

    BannerSize size() const { return size_; }
    AdPosition position() const { return position_; }
    Vector2 customPosition() const { return custom_; }
    int number() const { return number_; }
    bool loaded() const { return loaded_; }
    // On screen: loaded and not hidden.
    bool visible() const { return loaded_ && shown_ && !destroyed_; }

  private:
    friend class HouseAds;
    HouseAds* service_;
    BannerSize size_;
    AdPosition position_;
    Vector2 custom_;
    int number_;
    bool loaded_ = false;
    bool shown_ = true;  // a loaded banner shows until hidden
    bool destroyed_ = false;
    bool loading_ = false;
};

class HouseAds : public AdService {
  public:
    explicit HouseAds(PlatformServices& services) : services_(services) {}

    // ---- settings (tests and the command line change them) ----
    double initSeconds = 0.2;  // real seconds the start-up takes
    bool initFails = false;    // the start-up reports no status
    double loadSeconds = 1.0;  // real seconds a load takes
    double failureRate = 0.0;  // share of loads that fail, drawn from the engine's random source
    float countdownSeconds = 5.0f;
    // Formats that never fill (every load of them fails).
    std::vector<AdFormat> noFill;

    void Initialize(std::function<void(std::optional<AdInitStatus>)> done) override;
    void SetEventsOnMainThread(bool on) override { mainThread_ = on; }
    void Load(AdFormat format, const std::string& unitId, const AdRequest& request, AdLoaded done) override;
    std::shared_ptr<BannerAd> CreateBanner(const std::string& unitId, BannerSize size, AdPosition position,
                                           Vector2 customPosition = {0, 0}) override;

    bool initialized() const { return initialized_; }
    // The advertisement on screen, if any, and the banners that exist (shown or not).
    std::shared_ptr<HouseAd> showing() const { return showing_; }
    const std::vector<std::shared_ptr<HouseBanner>>& banners() const { return banners_; }
    int loadsAsked() const { return loadsAsked_; }

    // Counts shown countdowns down (real time); called once a frame by the services system.
    void Advance(float realSeconds);

  private:
    friend class HouseAd;
    friend class HouseBanner;
    bool LoadFails(AdFormat format);
    void Post(std::function<void()> fn, double seconds = 0);

    PlatformServices& services_;
    bool initialized_ = false;
    bool starting_ = false;
    bool mainThread_ = false;
    int nextNumber_ = 0;
    int loadsAsked_ = 0;
    std::shared_ptr<HouseAd> showing_;
    std::vector<std::shared_ptr<HouseBanner>> banners_;
};

}  // namespace sv
