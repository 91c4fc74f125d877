// The platform services' local implementations: answers come later on the main thread, the
// consent answer is kept, house advertisements count down before they pay or close, and
// analytics keep events on disk only with consent.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/services/Advertising.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Consent.hpp"
#include "platform/services/Services.hpp"
#include "support/TestWorld.hpp"

namespace {

class ServicesTest : public svtest::TestWorld {
  protected:
    sv::PlatformServices& S() { return sv::Services(); }
};

TEST_F(ServicesTest, AnswersComeInALaterFrameAndNeverToAReceiverThatIsGone) {
    int now = 0, later = 0, dropped = 0;
    S().CallLater(0, [&] { ++now; });
    EXPECT_EQ(now, 0) << "never inside the call that asked";
    S().CallLater(0.5, [&] { ++later; });
    auto& receiver = world().Create("Receiver");
    // Due after 6 frames, so the 26 frames below would run it if the receiver were still there.
    S().CallLater(
        0.1, [&] { ++dropped; }, sv::Ref<sv::Referable>(&receiver));
    sv::Destroy(receiver);
    Frames(1);
    EXPECT_EQ(now, 1);
    // With the frame before, 26 frames make 0.43 s, short of the 0.5 s delay; the next 10 bring it
    // to 0.6 s, past it.
    Frames(25);
    EXPECT_EQ(dropped, 0) << "its receiver was destroyed before the answer";
    EXPECT_EQ(later, 0) << "half a second has not passed";
    Frames(10);
    EXPECT_EQ(later, 1);
    // One asked from inside an answer waits for the next frame too.
    int chained = 0;
    // If a frame also ran what its own answers add, an answer that asks again would keep that
    // frame busy without end. The inner call therefore needs a second frame.
    S().CallLater(0, [&] { S().CallLater(0, [&] { ++chained; }); });
    Frames(1);
    EXPECT_EQ(chained, 0);
    Frames(1);
    EXPECT_EQ(chained, 1);
}

TEST_F(ServicesTest, ConsentFormAnswerIsKeptUntilReset) {
    sv::LocalConsent& c = *S().localConsent();
    std::shared_ptr<sv::ConsentForm> shown;
    // The hook takes the place of the user interface: it keeps the form so that the test can
    // answer it.
    c.showForm = [&](std::shared_ptr<sv::ConsentForm> f) { shown = f; };
    // "none" marks a callback that has not run yet, so it is put back before the next request.
    std::string result = "none";
    c.UpdateConsentInfo({}, [&](const std::string& e) { result = e; });
    Frames(10);
    EXPECT_EQ(result, "");
    EXPECT_EQ(c.Status(), sv::ConsentStatus::Required);
    EXPECT_FALSE(c.CanRequestAds());
    result = "none";
    c.LoadAndShowFormIfRequired([&](const std::string& e) { result = e; });
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->privacyOptions());
    shown->Answer(true);
    shown->Answer(false);  // only the first answer counts
    EXPECT_EQ(result, "none") << "reported in a later frame";
    Frames(1);
    EXPECT_EQ(result, "");
    EXPECT_TRUE(c.CanRequestAds());
    EXPECT_EQ(c.Status(), sv::ConsentStatus::Obtained);
    EXPECT_EQ(engine->prefs.GetString(sv::LocalConsent::kAnswerKey), "granted");

    // The next run knows the answer; the privacy options change it.
    Restart();
    sv::LocalConsent& again = *S().localConsent();
    // The stored answer alone allows ads here: no update request and no form has run since the
    // restart.
    EXPECT_TRUE(again.CanRequestAds());
    again.showForm = [&](std::shared_ptr<sv::ConsentForm> f) { shown = f; };
    again.ShowPrivacyOptionsForm([&](const std::string& e) { result = e; });
    ASSERT_TRUE(shown->privacyOptions());
    shown->Answer(false);
    Frames(1);
    EXPECT_FALSE(again.CanRequestAds());
    // Reset removes the answer itself, which is different from a refusal: the status goes back to
    // Unknown, as if the player had never been asked.
    again.Reset();
    EXPECT_FALSE(again.answered());
    EXPECT_EQ(again.Status(), sv::ConsentStatus::Unknown);

    // Without anything to draw a form the request reports why instead of waiting forever.
    again.showForm = nullptr;
    // The status is Unknown after Reset, so the information is requested anew before the form.
    // Nothing here waits for this result, so the callback is null.
    again.UpdateConsentInfo({}, nullptr);
    Frames(10);
    result = "none";
    again.LoadAndShowFormIfRequired([&](const std::string& e) { result = e; });
    Frames(1);
    EXPECT_NE(result.find("no consent form"), std::string::npos) << result;
}

TEST_F(ServicesTest, HouseAdvertisementsLoadCountDownAndPayOnlyAtTheEnd) {
    sv::HouseAds& ads = *S().houseAds();
    // Short times keep the frame counts small: the start-up takes 3 frames, a load 12 and the
    // countdown 60.
    ads.initSeconds = 0.05;
    ads.loadSeconds = 0.2;
    ads.countdownSeconds = 1.0f;
    std::string error;
    std::shared_ptr<sv::FullScreenAd> ad;
    auto keep = [&](std::shared_ptr<sv::FullScreenAd> a, const std::string& e) { ad = a, error = e; };
    ads.Load(sv::AdFormat::Rewarded, "u", {}, keep);
    Frames(2);
    EXPECT_FALSE(ad);
    EXPECT_NE(error.find("not started"), std::string::npos) << "loads wait for the start-up";
    bool started = false;
    ads.Initialize([&](std::optional<sv::AdInitStatus> s) { started = s.has_value(); });
    Frames(5);
    ASSERT_TRUE(started);

    ads.Load(sv::AdFormat::Rewarded, "u", {}, keep);
    Frames(6);
    EXPECT_FALSE(ad) << "a load takes its time";
    Frames(10);
    ASSERT_TRUE(ad);
    ASSERT_TRUE(ad->CanShow());
    int impressions = 0, rewards = 0, closes = 0;
    ad->onImpression = [&] { ++impressions; };
    ad->onEarnedReward = [&] { ++rewards; };
    ad->onClosed = [&] { ++closes; };
    ad->Show();
    EXPECT_EQ(impressions, 0);
    auto shown = ads.showing();
    ASSERT_TRUE(shown);
    Frames(1);
    EXPECT_EQ(impressions, 1);
    EXPECT_FALSE(ad->CanShow()) << "each advertisement shows once";
    EXPECT_FALSE(shown->Close()) << "the close button waits for the countdown";
    // 51 frames after Show the 60-frame countdown is still running; 12 more take it to 63, and the
    // reward comes without the ad being closed.
    Frames(50);
    EXPECT_EQ(rewards, 0);
    Frames(12);
    EXPECT_EQ(rewards, 1) << "paid when the countdown ran out, while still on screen";
    EXPECT_TRUE(ads.showing());
    EXPECT_FALSE(shown->Skip()) << "nothing left to skip";
    EXPECT_TRUE(shown->Close());
    Frames(1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(ads.showing());

    // Skipped before its end: closed without the reward. An interstitial cannot be skipped.
    ad.reset();
    ads.Load(sv::AdFormat::RewardedInterstitial, "u", {}, keep);
    std::shared_ptr<sv::FullScreenAd> inter;
    ads.Load(sv::AdFormat::Interstitial, "u", {}, [&](auto a, const std::string&) { inter = a; });
    Frames(15);
    ASSERT_TRUE(ad);
    ad->onEarnedReward = [&] { ++rewards; };
    ad->Show();
    // A third of the countdown has passed, so Skip is still allowed. The 60 frames after it would
    // have finished the countdown, which shows that skipping cancels the reward and does not
    // merely delay it.
    Frames(20);
    EXPECT_TRUE(ads.showing()->Skip());
    Frames(60);
    EXPECT_EQ(rewards, 1);
    ASSERT_TRUE(inter);
    // An interstitial refuses both Skip and Close while its countdown runs; the 65 frames below
    // outlast the 60 it takes.
    inter->Show();
    EXPECT_FALSE(ads.showing()->Skip());
    EXPECT_FALSE(ads.showing()->Close());
    Frames(65);
    EXPECT_TRUE(ads.showing()->Close());

    // A failure rate of 1 fails every load; a format without fill fails on its own.
    ads.failureRate = 1;
    ad.reset();
    ads.Load(sv::AdFormat::Interstitial, "u", {}, keep);
    Frames(15);
    EXPECT_FALSE(ad);
    EXPECT_FALSE(error.empty());
    // The failure rate goes back to zero so that the missing fill is the one reason left for the
    // load to fail.
    ads.failureRate = 0;
    ads.noFill = {sv::AdFormat::AppOpen};
    ads.Load(sv::AdFormat::AppOpen, "u", {}, keep);
    Frames(15);
    EXPECT_FALSE(ad);
}

TEST_F(ServicesTest, BannersLoadAndShowUntilHiddenOrDestroyed) {
    sv::HouseAds& ads = *S().houseAds();
    ads.initSeconds = 0;
    ads.loadSeconds = 0.1;
    ads.Initialize(nullptr);
    Frames(2);
    auto banner = ads.CreateBanner("b", sv::BannerSize::MediumRectangle, sv::AdPosition::BottomLeft);
    bool loaded = false;
    banner->onLoaded = [&] { loaded = true; };
    banner->Load({});
    // The cast holds because the banner was made by HouseAds. The raw pointer does not own the
    // object, so banner must stay alive while house is used.
    auto* house = static_cast<sv::HouseBanner*>(banner.get());
    EXPECT_FALSE(house->visible());
    Frames(5);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(house->visible());
    banner->Hide();
    EXPECT_FALSE(house->visible());
    banner->Show();
    EXPECT_TRUE(house->visible());
    banner->Destroy();
    EXPECT_TRUE(ads.banners().empty());
}

TEST_F(ServicesTest, AnalyticsKeepEventsOnDiskOnlyWithConsent) {
    sv::LocalAnalytics& a = *S().localAnalytics();
    // Collection is off until it is switched on, and this event is dropped, not held back: the
    // first line read below is a later event.
    a.LogEvent("Before_Consent");
    EXPECT_FALSE(std::filesystem::exists(a.file()));
    a.SetCollectionEnabled(true);
    a.LogEvent("User_Entered_MainMenu");
    a.LogEvent("Level_Completed_At_Level_No_", "", 5);
    a.SetCollectionEnabled(false);
    a.LogEvent("After_Refusal");
    std::ifstream in(a.file());
    // The file holds one JSON object per line. It is read while the analytics object is still
    // alive, so events must reach the disk without waiting for shutdown.
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "User_Entered_MainMenu");
    EXPECT_EQ(lines[1]["event"], "Level_Completed_At_Level_No_");
    EXPECT_EQ(lines[1]["params"][""], 5);
}

}  // namespace
