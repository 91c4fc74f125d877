// The offline advertising network: loads and shows take time, answers never come inside the
// asking call, and a reward goes to the menu when it is up.
#include <gtest/gtest.h>

#include "menus/MainMenuManager.hpp"
#include "services/AdsManager.hpp"
#include "support/TestWorld.hpp"

class AdsTest : public svtest::TestWorld {
  protected:
    AdsManager& Ads() {
        auto& ads = world().Create("AdsManager").AddComponent<AdsManager>();
        ads.memSize = 4096;
        ads.loadSeconds = 0.5f;
        ads.showSeconds = 1.0f;
        return ads;
    }
};

TEST_F(AdsTest, FormatsLoadAfterTheirTimeAndOnlyWithFill) {
    AdsManager& ads = Ads();
    ads.rewardedVideoFill = false;
    Frames(2);
    EXPECT_FALSE(ads.interstitialLoaded());
    EXPECT_FALSE(ads.checkIfRewardInterRewardVidAdIsLoaded()) << "nothing has loaded yet";
    Frames(40);
    EXPECT_TRUE(ads.interstitialLoaded());
    EXPECT_TRUE(ads.rewardedInterstitialLoaded());
    EXPECT_FALSE(ads.rewardedVideoLoaded());
}

TEST_F(AdsTest, OnlyAPlainInterstitialAnswersTheCheckButShowsNothing) {
    AdsManager& ads = Ads();
    ads.rewardedVideoFill = ads.rewardedInterstitialFill = false;
    Frames(40);
    EXPECT_TRUE(ads.checkIfRewardInterRewardVidAdIsLoaded());
    ads.showLoadedRewardInterRewardVidAds();
    EXPECT_FALSE(ads.isAdAlreadyShowing);
}

TEST_F(AdsTest, RewardArrivesLaterAndTheFormatLoadsAgain) {
    AdsManager& ads = Ads();
    Frames(40);
    int rewards = 0;
    ads.onMatchReward = [&] { ++rewards; };  // no menu scene is active here
    ads.showLoadedRewardInterRewardVidAds();
    EXPECT_EQ(rewards, 0) << "never inside the call";
    EXPECT_TRUE(ads.isAdAlreadyShowing);
    EXPECT_FALSE(ads.rewardedInterstitialLoaded());
    ads.showLoadedRewardInterRewardVidAds();  // one at a time
    Frames(70);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(ads.isAdAlreadyShowing);
    Frames(40);
    EXPECT_TRUE(ads.rewardedInterstitialLoaded());
}

TEST_F(AdsTest, ShortMemoryNeverLoadsOrShows) {
    AdsManager& ads = Ads();
    ads.memSize = 512;
    Frames(60);
    EXPECT_FALSE(ads.checkIfRewardInterRewardVidAdIsLoaded());
    EXPECT_FALSE(ads.interstitialLoaded());
}
