#pragma once
// Test helpers for the platform services: the consent answer an earlier run saved, and house
// advertisements quick enough for a test to watch one.
#include "platform/services/Advertising.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Consent.hpp"
#include "platform/services/Services.hpp"

namespace svtest {

// As if the player had answered the consent form in an earlier run (before start-up reads it).
inline void AnswerConsent(bool allow) {
    sv::Services().localConsent()->SetAnswer(allow);
}

// Consent given, and advertisements that load in loadSeconds and count down in countdown.
inline sv::HouseAds& QuickHouseAds(double loadSeconds = 0.1, float countdown = 0.2f) {
    AnswerConsent(true);
    sv::HouseAds& ads = *sv::Services().houseAds();
    ads.initSeconds = 0.05;
    ads.loadSeconds = loadSeconds;
    ads.countdownSeconds = countdown;
    return ads;
}

// Closes the advertisement on screen once it may be closed; true when one was closed.
inline bool CloseShownAd() {
    auto ad = sv::Services().houseAds()->showing();
    return ad && ad->Close();
}

}  // namespace svtest
