// The advertising controller in the game's own start-up scene: consent first, the loading bar
// on to the menu, advertisements only with consent and enough memory, the app-open
// advertisement on a return from the background, and answers that find their receiver gone.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "services/AdsManager.hpp"
#include "services/Analytics.hpp"
#include "support/BattleWorld.hpp"
#include "support/ServicesSupport.hpp"

namespace {

// Tests here either load the start-up scene and follow it to the menu or create a controller alone
// in an empty world. Both go through the in-house advertisement service, whose counters show what
// was asked for.
class AdsTest : public svtest::BattleWorld {
  protected:
    int Active() const { return engine->scenes.ActiveIndex(); }
    // Taps a shown control by name through the interface, as a finger would.
    bool Tap(const std::string& name) {
        // A control that is missing or hidden gives false and not a failure, so StepUntil can
        // repeat the tap until the control has appeared.
        sv::SceneObject* o = world().Find(name);
        if (!o || !o->activeInHierarchy()) return false;
        return engine->System<sv::UiSystem>().Click(*o) != nullptr;
    }
    // Counts exact entries in the controller's own list of calls, which also reveals attempts that
    // put nothing on screen.
    size_t Count(const AdsManager& ads, const std::string& what) {
        return static_cast<size_t>(std::count(ads.calls.begin(), ads.calls.end(), what));
    }
    // On to the menu, closing whatever advertisement comes up on the way.
    bool ToMenu() {
        // Fifteen seconds at most. An advertisement would hold up the way to the menu, so closing
        // comes first in each step. Both the scene and its manager are waited for, because tests
        // use the menu straight afterwards.
        return StepUntil(
            [&] {
                svtest::CloseShownAd();
                return Active() == content::kMainMenuScene && MainMenuManager::instance;
            },
            900);
    }
};

// A refusal has to hold on the whole way: through the loading bar, in the menu, in analytics and
// against direct calls to the controller.
TEST_F(AdsTest, ConsentRefusedShowsTheBarThenTheMenuWithoutAdvertising) {
    engine->scenes.Load(content::kStartupScene);
    // The tap is itself the condition, so it is repeated until it succeeds once and the form gets
    // a single answer.
    ASSERT_TRUE(StepUntil([&] { return Tap("ConsentRefuse"); }, 60)) << "the consent form comes up";
    const double refused = engine->clock.RealTime();
    AdsManager* ads = AdsManager::instance.get();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Active() == content::kMainMenuScene; }, 600));
    const double bar = engine->clock.RealTime() - refused;
    // The lower bound is 0.75 + 4 = 4.75 s. The upper one leaves 0.85 s for loading the menu.
    EXPECT_GE(bar, 4.75) << "0.75 s, then 4 s at the first few percent";
    EXPECT_LT(bar, 5.6) << "then the menu's own load";
    EXPECT_EQ(Count(*ads, "loading bar interstitial"), 0u);
    EXPECT_EQ(sv::Services().houseAds()->loadsAsked(), 0) << "nothing is even asked for";
    EXPECT_EQ(engine->prefs.GetString(sv::LocalConsent::kAnswerKey), "refused");
    Frames(5);
    EXPECT_FALSE(sv::Services().analytics().collectionEnabled());
    // Refusal must also keep the local analytics file from being created, beyond switching
    // collection off.
    EXPECT_FALSE(std::filesystem::exists(sv::Services().localAnalytics()->file()));
    // The menu's own calls ask for nothing either.
    ads->showInterstitial();
    ads->showFullAdaptiveBannerTop();
    EXPECT_FALSE(ads->checkIfRewardInterRewardVidAdIsLoaded());
    // Two seconds, so that a load started with a delay would still be counted.
    Frames(120);
    EXPECT_EQ(sv::Services().houseAds()->loadsAsked(), 0);
    EXPECT_TRUE(sv::Services().houseAds()->banners().empty());
}

// Consent is already given and the service fails after 0.05 s, so the failure itself has to lead
// to the menu. The second failure, a moment later, must not load it again.
TEST_F(AdsTest, AFailedStartLoadsTheMenuAtOnceAndOnlyOnce) {
    svtest::AnswerConsent(true);
    sv::HouseAds& house = *sv::Services().houseAds();
    house.initFails = true;
    house.initSeconds = 0.05;
    engine->scenes.Load(content::kStartupScene);
    // Half a second is far less than the 4.75 s of the loading bar, so arriving in time shows that
    // the bar was skipped.
    ASSERT_TRUE(StepUntil([&] { return Active() == content::kMainMenuScene; }, 30))
        << "no loading bar after a failed start";
    // This reference turns false if the menu object is destroyed, which is what a second load
    // would do.
    const sv::Ref<MainMenuManager> menu(MainMenuManager::instance.get());
    Frames(60);  // the consent answer arrives and asks for the start again, which fails again
    AdsManager* ads = AdsManager::instance.get();
    ASSERT_NE(ads, nullptr);
    // Two starts prove that the second failure really happened; otherwise the checks on the menu
    // below would show nothing.
    EXPECT_EQ(Count(*ads, "InitializeAds"), 2u);
    EXPECT_TRUE(menu) << "the menu was not loaded a second time";
    EXPECT_EQ(MainMenuManager::instance.get(), menu.get());
}

TEST_F(AdsTest, AtTheFirstStartTheAppOpenAdvertisementCanLeadToTheMenu) {
    svtest::QuickHouseAds();
    engine->scenes.Load(content::kStartupScene);
    AdsManager* ads = AdsManager::instance.get();
    // Both settings are made after the scene has loaded but before a frame runs, in time for the
    // start-up logic to read them.
    ads->memSize = 4096;
    ads->ShowAppOpenAtFirstStart = true;
    ASSERT_TRUE(StepUntil([&] { return ads->isShowingAppOpenAd; }, 400));
    EXPECT_EQ(Active(), content::kStartupScene);
    // Nothing in this test closes the advertisement, so reaching the menu does not depend on that.
    ASSERT_TRUE(StepUntil([&] { return Active() == content::kMainMenuScene; }, 120))
        << "the menu loads under the advertisement";
    EXPECT_EQ(Count(*ads, "loading bar interstitial"), 0u) << "no loading bar on this way";
}

// The menu is reached as usual, but neither the timed preloads nor the direct calls may ask for an
// advertisement.
TEST_F(AdsTest, BelowTheMemoryLimitNoAdvertisementIsLoadedOrShown) {
    svtest::QuickHouseAds();
    engine->scenes.Load(content::kStartupScene);
    AdsManager* ads = AdsManager::instance.get();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->minMemSize, 1024);
    // One below the limit of 1024 checked above, the tightest value that must still be refused.
    ads->memSize = 1023;
    ASSERT_TRUE(ToMenu());
    Frames(200);  // past every timed preload
    ads->showBannerTop();
    ads->showInterstitial();
    ads->DisplayAppOpenAd();
    EXPECT_FALSE(ads->checkIfRewardInterRewardVidAdIsLoaded());
    Frames(30);
    EXPECT_EQ(sv::Services().houseAds()->loadsAsked(), 0);
    EXPECT_TRUE(sv::Services().houseAds()->banners().empty());
    EXPECT_FALSE(sv::Services().houseAds()->showing());
}

// Three returns in one run: from the home screen, from an interstitial and into a match. Each
// waits first until an app-open advertisement is available, so when none appears it is by rule and
// not for lack of one.
TEST_F(AdsTest, AppOpenComesBackFromTheBackgroundButNotFromAnAdvertisementOrIntoAPlayedMatch) {
    svtest::QuickHouseAds(0.1, 0.2f);
    engine->scenes.Load(content::kStartupScene);
    ASSERT_TRUE(ToMenu());
    AdsManager* ads = AdsManager::instance.get();
    ASSERT_TRUE(StepUntil([&] { return ads->IsAppOpenAdAvailable() && ads->interstitialLoaded(); }, 300));
    EXPECT_EQ(Count(*ads, "loading bar interstitial"), 1u) << "tried once, past half the load";

    // From the home screen: 0.15 s after the return.
    engine->SetAppPaused(true);
    // A frame passes while paused, so leaving and returning are not handled in the same moment.
    Frames(1);
    engine->SetAppPaused(false);
    // The delay of 0.15 s is 9 frames. After 8 nothing may show yet, and after 11 the
    // advertisement has to be up.
    Frames(8);
    EXPECT_FALSE(ads->isShowingAppOpenAd);
    Frames(3);
    EXPECT_TRUE(ads->isShowingAppOpenAd);
    ASSERT_TRUE(StepUntil([&] { return svtest::CloseShownAd(); }, 60));
    Frames(2);
    EXPECT_FALSE(ads->isShowingAppOpenAd);

    // From an interstitial: its close clears the background flag, so nothing follows.
    ASSERT_TRUE(StepUntil([&] { return ads->interstitialLoaded() && ads->IsAppOpenAdAvailable(); }, 120));
    ads->showInterstitial();
    engine->SetAppPaused(true);
    Frames(1);
    engine->SetAppPaused(false);
    ASSERT_TRUE(StepUntil([&] { return svtest::CloseShownAd(); }, 60));
    // Half a second, well beyond the 0.15 s delay, so a late app-open advertisement would be seen.
    Frames(30);
    EXPECT_FALSE(ads->isShowingAppOpenAd);
    EXPECT_FALSE(sv::Services().houseAds()->showing());

    // A match sent to the background comes back paused: the wait runs on real time there, and
    // a match being played never gets one. (No interstitial to cover the pause here.)
    sv::Services().houseAds()->noFill = {sv::AdFormat::Interstitial};
    if (ads->interstitialAd) ads->interstitialAd->Destroy();
    ads->interstitialAd.reset();
    GameManager* gm = QuietMatch(1, 2);
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(StepUntil([&] { return ads->IsAppOpenAdAvailable(); }, 120));
    engine->SetAppPaused(true);
    Frames(1);
    engine->SetAppPaused(false);
    // With the time scale at zero a wait in game time would never end. The 12 frames allowed next
    // are 0.2 s of real time, just enough for the 0.15 s delay.
    ASSERT_EQ(engine->clock.TimeScale(), 0.0f) << "the match came back paused";
    EXPECT_TRUE(StepUntil([&] { return ads->isShowingAppOpenAd; }, 12));
    ASSERT_TRUE(StepUntil([&] { return svtest::CloseShownAd(); }, 60));
    Frames(2);
    engine->clock.SetTimeScale(1);
    ASSERT_TRUE(StepUntil([&] { return ads->IsAppOpenAdAvailable(); }, 120));
    // The flag and the callback are used directly because pausing through the engine would stop
    // the match again, and this case needs it running.
    ads->wentToBackgroundState = true;
    ads->OnAppPause(false);  // a return that left the match running
    Frames(20);
    EXPECT_FALSE(ads->isShowingAppOpenAd);
}

// Starts from a refusal and accepts later in the settings. Consent, analytics and advertising must
// all follow within the same run, without a restart.
TEST_F(AdsTest, ThePrivacyOptionsInTheSettingsChangeTheAnswer) {
    engine->prefs.SetString("PlayerName", "Tester");
    engine->prefs.SetInt("GamePlayTutorial", 1);
    sv::HouseAds& house = svtest::QuickHouseAds();
    svtest::AnswerConsent(false);
    engine->scenes.Load(content::kStartupScene);
    ASSERT_TRUE(ToMenu());
    Frames(60);
    // The privacy button is tapped two frames later, once the settings that contain it are open.
    ASSERT_TRUE(Tap("Settings"));
    Frames(2);
    ASSERT_TRUE(Tap("PrivacyOptions"));
    Frames(1);
    sv::SceneObject* title = world().Find("ConsentTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Get<sv::Text>()->plainText(), "PRIVACY OPTIONS");
    ASSERT_TRUE(Tap("ConsentAccept"));
    Frames(2);
    EXPECT_EQ(world().Find("ConsentPanel"), nullptr) << "the answer closes the form";
    EXPECT_TRUE(sv::Services().consent().CanRequestAds());
    EXPECT_TRUE(sv::Services().analytics().collectionEnabled());
    ASSERT_TRUE(StepUntil([&] { return AdsManager::instance->interstitialLoaded(); }, 120))
        << "advertising starts with the new answer";
    EXPECT_GT(house.loadsAsked(), 0);

    // A second controller takes over from the first.
    const sv::Ref<AdsManager> first(AdsManager::instance.get());
    auto& second = world().Create("AdsManager2").AddComponent<AdsManager>();
    Frames(1);
    EXPECT_EQ(AdsManager::instance.get(), &second);
    EXPECT_FALSE(first);
}

// The strips the player sees: one per shown banner, in its place on the screen, and a banner
// asked for twice is made once.
TEST_F(AdsTest, BannersAreStripsInTheirPlacesAndAreMadeOnce) {
    svtest::QuickHouseAds();
    engine->scenes.Load(content::kStartupScene);  // the advertisement surface comes with it
    AdsManager* ads = AdsManager::instance.get();
    ads->memSize = 4096;
    Frames(20);
    ads->showBannerTop();
    Frames(10);
    ASSERT_TRUE(ads->isTopBannerShowing);
    // Hiding keeps the banner. Showing it again reuses the loaded one, which is why no frame is
    // needed and the count stays at one.
    ads->hideAllBanners();
    ads->showBannerTop();
    EXPECT_TRUE(ads->isTopBannerShowing) << "shown again at once";
    EXPECT_EQ(sv::Services().houseAds()->banners().size(), 1u);
    // The loop below looks for an active strip by name, so this banner must not be left on screen.
    ads->hideAllBanners();

    sv::HouseAds& house = *sv::Services().houseAds();
    auto& ui = engine->System<sv::UiSystem>();
    const sv::Vector2 screen = ui.screenSize();
    // On a screen without size the comparisons below would prove nothing.
    ASSERT_GT(screen.x, 0);
    const struct {
        sv::AdPosition where;
        sv::BannerSize size;
        // The same fraction is used on strip and screen, with y = 1 at the top. For TopLeft, {0,
        // 1}, the strip's upper left corner must lie on the screen's; for Top, {0.5, 1}, the
        // middles of both upper edges must meet.
        sv::Vector2 corner;  // the strip's corner on the screen's corner, in 0..1 of each axis
    } cases[] = {
        {sv::AdPosition::Top, sv::BannerSize::Standard, {0.5f, 1}},
        {sv::AdPosition::Bottom, sv::BannerSize::Standard, {0.5f, 0}},
        {sv::AdPosition::TopLeft, sv::BannerSize::Standard, {0, 1}},
        {sv::AdPosition::TopRight, sv::BannerSize::Standard, {1, 1}},
        {sv::AdPosition::BottomLeft, sv::BannerSize::MediumRectangle, {0, 0}},
        {sv::AdPosition::BottomRight, sv::BannerSize::Standard, {1, 0}},
        {sv::AdPosition::Center, sv::BannerSize::Standard, {0.5f, 0.5f}},
        {sv::AdPosition::Top, sv::BannerSize::FullWidthAdaptive, {0.5f, 1}},
    };
    for (const auto& c : cases) {
        auto banner = house.CreateBanner("b", c.size, c.where);
        banner->Load({});
        Frames(10);
        // The rectangles are read directly afterwards, so the layout has to be up to date.
        ui.SyncLayout();
        sv::UiRect* strip = nullptr;
        // The name is compared by its beginning, so a suffix does not matter. Destroying the
        // banner at the end of each round keeps earlier strips from being found here.
        for (sv::UiRect* r : world().FindAll<sv::UiRect>())
            if (r->object().name().rfind("BannerStrip", 0) == 0 && r->object().activeInHierarchy()) strip = r;
        ASSERT_NE(strip, nullptr) << int(c.where);
        const sv::Rect r = strip->ScreenRect();
        const sv::Vector2 at{r.x + r.width * c.corner.x, r.y + r.height * c.corner.y};
        EXPECT_NEAR(at.x, screen.x * c.corner.x, 1.0f) << int(c.where);
        EXPECT_NEAR(at.y, screen.y * c.corner.y, 1.0f) << int(c.where);
        if (c.size == sv::BannerSize::FullWidthAdaptive) {
            EXPECT_NEAR(r.width, screen.x, 1.0f);
        }
        // The ray goes through the strip's centre. It may hit nothing or something else in the
        // interface, but not the strip or a part of it.
        const sv::Graphic* hit = ui.CastRay(r.center());
        EXPECT_TRUE(!hit || !hit->object().transform().IsChildOf(strip->object().transform()))
            << "a strip never takes a tap";
        banner->Destroy();
    }
}

// The controller is destroyed while one advertisement is on screen and others may still be
// loading. Answers arriving later must neither reach it nor stay queued.
TEST_F(AdsTest, AnswersForAControllerThatIsGoneAreDropped) {
    svtest::QuickHouseAds(0.1, 0.3f);
    auto& obj = world().Create("AdsManager");
    obj.AddComponent<AdsManager>().memSize = 4096;
    ASSERT_TRUE(StepUntil([&] { return AdsManager::instance->rewardedVideoLoaded(); }, 300));
    AdsManager* ads = AdsManager::instance.get();
    // A rewarded advertisement on screen, a load on its way, and the controller goes.
    ads->showLoadedRewardInterRewardVidAds();
    // No frame runs between these requests and the destruction, so their answers are still
    // outstanding when the controller goes.
    ads->loadInterstital();
    ads->checkIfRewardInterRewardVidAdIsLoaded();
    sv::Destroy(obj);
    // A second is enough for the short load times to end and their answers to come in.
    Frames(60);
    EXPECT_FALSE(AdsManager::instance);
    EXPECT_FALSE(sv::Services().houseAds()->showing()) << "its advertisement went with it";
    EXPECT_EQ(sv::Services().pendingCalls(), 0u);
}

// The check counts a loaded plain interstitial as available, but the call that shows rewarded
// advertisements does not fall back to it. A caller therefore cannot take a true answer as a
// promise that something will appear.
TEST_F(AdsTest, OnlyAPlainInterstitialAnswersTheCheckButShowsNothing) {
    sv::HouseAds& house = svtest::QuickHouseAds();
    // Set before the controller is created, so its very first rewarded loads already come back
    // empty.
    house.noFill = {sv::AdFormat::Rewarded, sv::AdFormat::RewardedInterstitial};
    auto& ads = world().Create("AdsManager").AddComponent<AdsManager>();
    ads.memSize = 4096;
    ASSERT_TRUE(StepUntil([&] { return ads.interstitialLoaded(); }, 300));
    EXPECT_TRUE(ads.checkIfRewardInterRewardVidAdIsLoaded());
    ads.showLoadedRewardInterRewardVidAds();
    Frames(2);
    // The controller's own flag must stay down too, and not just the service's, since nothing was
    // shown whose closing could clear it.
    EXPECT_FALSE(ads.isAdAlreadyShowing);
    EXPECT_FALSE(house.showing());
}

}  // namespace
