// The results screen's calls into the match: the level-up bonus and the doubled reward.
#include "match/GameManager.hpp"
#include "match/MatchPlatform.hpp"
#include "match/OnLevelFinish.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Format.hpp"
#include "platform/ui/RefSteps.hpp"
#include "services/AdsManager.hpp"

namespace {
namespace key = menus::prefkey;
using sv::Show;
}  // namespace

void GameManager::DoubleRewardAD() {
    AdsManager* ads = AdsManager::instance.get();
    if (ads && ads->checkIfRewardInterRewardVidAdIsLoaded()) {
        // Raised before the ad is shown, because GetRewardCallFromAdsManager pays only while this
        // flag is up.
        doubleReward = true;
        ads->showLoadedRewardInterRewardVidAds();
    } else {
        Show(ADNotAvailablePanel, true);
    }
}

void GameManager::GetRewardCallFromAdsManager() {
    if (!doubleReward) return;
    // Lowered before paying, so one request pays once: a repeated call, or one nobody asked for
    // through DoubleRewardAD, stops at the check above.
    doubleReward = false;
    Show(DoubleRewadBtn, false);
    DoubleTheReward();
}

void GameManager::DoubleTheReward() {
    PlayPickupSound("Money");
    sv::SceneObject* panel = CompletePanel.get();
    if (auto* results = panel ? panel->Get<OnLevelFinish>() : nullptr) results->DoubleReward();
}

// Pays for the level already stored and does not raise it, so the new level must be saved before
// this call. Each call pays again.
void GameManager::LevelUp() {
    auto& prefs = sv::Preferences();
    const int level = prefs.GetInt(key::PlayerLevel);
    Show(LevelUpPanel, true);
    SetText(LevelUpTextInPanel.get(), "Lv." + std::to_string(level));
    // The bonus grows with the level: level 7 pays 7000.
    const int bonus = level * 1000;
    prefs.SetInt(key::Cash, prefs.GetInt(key::Cash) + bonus);
    SetText(CashTextInPanel.get(), sv::format::N0(bonus) + " Coins");
    if (auto* ads = AdsManager::instance.get()) ads->hideBottomLeftBanner();
}
