/*
 * Starts the main menu, answers its buttons by name and leads the player through mode, environment
 * and chapter choice to the loading panel. OnStart fills in missing preferences before anything
 * reads them, then uses the static flags left by a match to reopen the right panel. Button names
 * arrive at OnClickBtn, insidePanelsBtnClicks or GameGuideBtns, and the guide replays the same
 * commands. otherModNum and sceneNum collect the choices on the way. An advertisement offer sets
 * one pending flag, which GetRewardCallFromAdsManager later pays out and clears.
 */
#include "menus/MainMenuManager.hpp"

#include "match/MatchRules.hpp"
#include "menus/MenuStartKeys.hpp"
#include "menus/PlayerName.hpp"
#include "menus/PlayerProfile.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Format.hpp"
#include "platform/ui/RefSteps.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "services/AdsManager.hpp"
#include "services/Analytics.hpp"

namespace {
namespace key = menus::prefkey;

using sv::Show;
using sv::Visible;
using sv::SetText;
}  // namespace

void MainMenuManager::OnCreate() {
    // An instance of an earlier, unloaded menu reads empty, so only a live one keeps its place.
    if (!instance) instance = this;
    // OnStart schedules this method by the same string, so the two have to be changed together.
    // The other strings repeat the method names letter for letter, odd spellings included.
    Expose("DeactivateWeaponSelection", &MainMenuManager::DeactivateWeaponSelection);
    Expose("ActiveNewEnvironment", &MainMenuManager::ActiveNewEnvironment);
    Expose("HideFadingPanel", &MainMenuManager::HideFadingPanel);
    Expose("DisableModeSelectionAnimator", &MainMenuManager::DisableModeSelectionAnimator);
    Expose("DisableEnvironmentSelectionAnimator", &MainMenuManager::DisableEnvironmentSelectionAnimator);
    Expose("OnClickBtn", &MainMenuManager::OnClickBtn);
    Expose("insidePanelsBtnClicks", &MainMenuManager::insidePanelsBtnClicks);
    Expose("GameGuideBtns", &MainMenuManager::GameGuideBtns);
    Expose("onOtherModesClick", &MainMenuManager::onOtherModesClick);
    Expose("SelectEnvironemnt", &MainMenuManager::SelectEnvironemnt);
    Expose("OnChapBtnClick", &MainMenuManager::OnChapBtnClick);
    Expose("onLevelClick", &MainMenuManager::onLevelClick);
    Expose("onEnviroClick", &MainMenuManager::onEnviroClick);
    Expose("UnlockChapter", &MainMenuManager::UnlockChapter);
    Expose("ShowRewardADForChapUnlock", &MainMenuManager::ShowRewardADForChapUnlock);
    Expose("ScrollClick", &MainMenuManager::ScrollClick);
    Expose("ShowRewardedADForCoins", &MainMenuManager::ShowRewardedADForCoins);
    Expose("ShowRewardedADForMedkits", &MainMenuManager::ShowRewardedADForMedkits);
    Expose("ShowRewardedADForGrenades", &MainMenuManager::ShowRewardedADForGrenades);
    ExposeSettings();
    ExposeStore();
}

void MainMenuManager::OnDestroyed() {
    // OnCreate leaves an earlier live menu in place, so a second one going away must not clear a
    // reference that is not its own.
    if (instance.get() == this) instance = nullptr;
}

// The order matters: the keys are completed before the texts, chapters and volumes read them, and
// the panel asked for by a match is opened after the chapters have been set up.
void MainMenuManager::OnStart() {
    sv::Engine& e = sv::Engine::Current();
    sv::Prefs& prefs = e.prefs;
    // 1.
    e.clock.SetTimeScale(1);
    e.clock.SetTargetFrameRate(60);
    // 2. Missing keys; a first run opens the name entry.
    const menus::MenuStartKeys start = menus::InitialiseMenuStartKeys(chars, weaponNumbers);
    nameEntryOpened = start.openNameEntry;
    if (start.openNameEntry) {
        // The profile panel handles the first name entry when it exists and carries a
        // PlayerProfile; otherwise the plain name panel stands in.
        if (auto* profile = playerProfilePanel ? playerProfilePanel->Get<PlayerProfile>() : nullptr)
            profile->OpenFirstEntry();
        else
            Show(EnterNamePanel, true);
    }
    // 3. The weapon store is laid out shown; it steps aside unless the match asked for it.
    if (!isWeaponPressed) Schedule("DeactivateWeaponSelection", 0.01f);
    // 4.
    RefreshMenuTexts();
    // 5.
    ChapterStartup();
    // 6.
    const float music = menus::ReadMusicVolume(prefs);
    // Plays menu music at about two thirds of the saved volume, so 0.9 sounds at 0.6. The saved
    // setting itself is left alone.
    if (auto* m = MusicAS.get()) m->SetVolume(music - music * 0.3333f);
    if (auto* s = SoundAS.get()) s->SetVolume(menus::ReadSoundVolume(prefs));
    // 7.
    const bool guideDone = prefs.GetInt(key::GamePlayTutorial) == 1;
    if (guideDone) Show(guideBlock1, false);
    for (auto& pointer : guideBtns) Show(pointer, !guideDone);
    // 8. Coming back from a match.
    if (isBackPressed || isNextPressed) {
        // Asks for a rating after a match left by Next, once the count is above 2 and RateUs is
        // not 1. It has to be tested before the Campaign command, which may clear isNextPressed.
        if (prefs.GetInt(key::RateUs) != 1 && isNextPressed && prefs.GetInt(key::RateCount) > 2)
            Show(RatingPanel, true);
        // isNextPressed is left set on purpose of the next call: Campaign reads it to go straight
        // to the level list, then clears it.
        isBackPressed = false;
        OnClickBtn("Campaign");
        // Comes after the Campaign command because it hides the mode panel which that command has
        // just shown.
        if (otherModNum == 1) onOtherModesClick(1);
    } else if (isWeaponPressed) {
        isWeaponPressed = false;
        OnClickBtn("WeaponSelection");
    }
    // 9.
    for (int n : weaponNumbers) prefs.SetString(key::WeaponSkinNo(n, 0), menus::prefdefault::Unlocked);
    // 10.
    Show(otherAdsBanner, false);
    e.clock.SetScreenNeverSleeps(true);
    if (auto* ads = AdsManager::instance.get()) {
        // Clears banners left from the match before the top one is requested.
        ads->hideAllBanners();
        ads->showFullAdaptiveBannerTop();
    }
    Analytics::LogEvent("User_Entered_MainMenu");
}

void MainMenuManager::OnFrame() {
    // The store's bars advance before the back key is handled, so a panel closed by the key has
    // already had this frame's step.
    StoreFrame();
    if (sv::Engine::Current().System<sv::InputSystem>().GetKeyDown(sv::KeyCode::Escape)) DeviceBackKey();
}

void MainMenuManager::RefreshMenuTexts() {
    sv::Prefs& prefs = sv::Preferences();
    const int level = prefs.GetInt(key::PlayerLevel);
    const int progress = prefs.GetInt(key::PlayerLevelProgress);
    // The threshold depends on the level, so both the slider's range and the "progress/maximum"
    // text have to be worked out again after a level change.
    const int maximum = match::LevelThreshold(level);
    SetText(CashText, sv::format::N0(prefs.GetInt(key::Cash)));
    if (auto* s = playerLevelProgressSlider.get()) {
        // The range is set before the value, so the progress is measured against this level's
        // threshold and not the one shown before.
        s->SetMaxValue(static_cast<float>(maximum));
        s->SetValue(static_cast<float>(progress));
    }
    SetText(playerLevelProgressText, std::to_string(progress) + "/" + std::to_string(maximum));
    SetText(playerLevelText, std::to_string(level));
    SetText(TotalGrenadesText, std::to_string(prefs.GetInt(key::TotalGrenades)));
    SetText(TotalMedKitsText, std::to_string(prefs.GetInt(key::TotalMedkits)));
    // Until a name is saved, the label keeps the text it was laid out with.
    if (prefs.Has(key::PlayerName))
        SetText(PlayerNameText, menus::NameForLabel(prefs.GetString(key::PlayerName)));
}

// ---- button commands ------------------------------------------------------------------

void MainMenuManager::OnClickBtn(const std::string& name) {
    if (name == "Settings") {
        OpenSettings();
    } else if (name == "Quit") {
        Quit();
    } else if (name == "AppOpen") {
        if (auto* ads = AdsManager::instance.get()) ads->DisplayAppOpenAd();
    } else if (name == "Back") {
        BackChain();
    } else if (name == "WeaponSelection") {
        OpenWeaponStore();
    } else if (name == "Campaign") {
        Campaign();
    } else if (name == "Store" || name == "AddCoins") {
        OpenStore();
        // "AddCoins" opens the same panel, for instance from the not-enough-coins message, but is
        // not logged as a click on the store.
        if (name == "Store") Analytics::LogEvent("User_Clicked_Store");
    } else if (name == "PlayerProfile") {
        PlaySound(maiMenuClick);
        Show(playerProfilePanel, true);
        // The profile and the store replace one another; back brings the other one back.
        if (Visible(storePanel)) {
            Show(storePanel, false);
            // Records that a second panel waits underneath; OpenStore sets the same flag when the
            // exchange goes the other way.
            doublePanelOpened = true;
        }
        Show(Header, false);
        Show(backBtn, true);
    } else if (name == "Skin") {
        OpenSkinPanel();
    } else if (name == "VoteForUs") {
        PlaySound(maiMenuClick);
        Show(RatingPanel, true);
    }
}

void MainMenuManager::insidePanelsBtnClicks(const std::string& name) {
    if (name == "No") {
        PlaySound(backClip);
        Show(exitPanel, false);
    } else if (name == "Yes") {
        PlaySound(maiMenuClick);
        sv::Engine::Current().app.Quit();
    } else if (name == "Combat") {
        Combat();
    } else if (name == "StartCombat") {
        StartCombat();
    } else if (name == "PurchaseMoreCoins") {
        PlaySound(maiMenuClick);
        // The message is closed before the store opens, so it does not remain on top of it.
        Show(NotEnoughCoinsPanel, false);
        OnClickBtn("AddCoins");
    } else if (name == "EditName") {
        EditName();
    } else {
        // Other names go on to the settings panel. Its result is not used, so a name unknown there
        // too has no effect.
        SettingsCommand(name);
    }
}

void MainMenuManager::Quit() {
    PlaySound(maiMenuClick);
    Show(exitPanel, true);
}

void MainMenuManager::OpenStore() {
    PlaySound(maiMenuClick);
    // Clears the touch flag shared with the level list's glide, so an old touch is not carried
    // past the store.
    scrollTouched = false;
    Show(storePanel, true);
    if (Visible(playerProfilePanel)) {
        Show(playerProfilePanel, false);
        doublePanelOpened = true;
    }
    Show(backBtn, false);
    Show(Header, true);
}

// Reached from the Campaign button, from the guide and from OnStart after a match. The mode panel
// is shown first because NextLevelReturn may replace it with the level list, which it does for
// chapters 1 to 3.
void MainMenuManager::Campaign() {
    Show(modeSelectionPanel, true);
    SetAnimatorEnabled(modeSelectionPanel, true);
    Show(environmentsMain, false);
    Show(backBtn, true);
    if (isNextPressed && otherModNum != 1) {
        // Cleared before the jump, so the next press of Campaign offers the mode choice again.
        isNextPressed = false;
        NextLevelReturn();
    }
    Show(Header, false);
    // Hidden after NextLevelReturn, not before: onLevelClick stays silent while the main menu is
    // visible, so an automatic return from a match makes no click sound.
    Show(mainMenuPanel, false);
    Analytics::LogEvent("User_Clicked_Campaign");
}

void MainMenuManager::onOtherModesClick(int i) {
    // Stored first because SelectEnvironemnt and StartCombat choose their panels by it.
    otherModNum = i;
    Show(environmentSelectionPanel, true);
    // The animator is switched on with the panel it opens and off with the one it leaves, the same
    // pairing Campaign uses.
    SetAnimatorEnabled(environmentSelectionPanel, true);
    Show(modeSelectionPanel, false);
    SetAnimatorEnabled(modeSelectionPanel, false);
    Analytics::LogEvent("User_Clicked_Other_Mode_No_", i);
}

// Expects the mode to have been set by onOtherModesClick. For i = 0 the draw gives 2, 3 or 4, and
// taking 1 off yields environment 1, 2 or 3; any other i is used as it is.
void MainMenuManager::SelectEnvironemnt(int i) {
    // 0 is "random": one of the first three environments.
    sceneNum = i == 0 ? static_cast<float>(sv::Rng().Range(2, 5) - 1) : static_cast<float>(i);
    PlaySound(CombatClip);
    if (otherModNum == 1)
        Show(TdmPanel, true);
    else
        Show(preCombatPanel, true);
    Show(environmentSelectionPanel, false);
    Analytics::LogEvent("User_Selected_Environment_No_", i);
}

void MainMenuManager::Combat() {
    PlaySound(CombatClip);
    Show(preCombatPanel, true);
    Show(levelSelectionPanel, false);
    Analytics::LogEvent("User_Clicked_Combat");
}

// Takes the last step before the match: the loading panel is shown, and without one for the chosen
// mode a warning is logged while the advertisement and the event still go ahead.
void MainMenuManager::StartCombat() {
    PlaySound(CombatClip);
    if (auto* m = MusicAS.get()) m->Stop();
    // Both choices are members of the same type, so this binds to the panel's own reference
    // without a copy.
    const sv::Ref<sv::SceneObject>& loading = otherModNum == 1 ? TdmLoadingPanel : loadingPanel;
    if (loading)
        Show(loading, true);
    else
        sv::Log::Warning("menu: no loading panel in this scene; the match cannot be loaded");
    if (auto* ads = AdsManager::instance.get()) {
        // Frees the bottom-left corner before the rectangle banner is put there.
        ads->hideBottomLeftBanner();
        ads->showRectangleBannerBottomLeft();
        ads->showInterstitial();
    }
    Analytics::LogEvent("User_Clicked_Start_Combat");
}

// One source serves the menu's sounds, so a new clip takes the place of the one playing. A missing
// source or clip simply means silence.
void MainMenuManager::PlaySound(const sv::AudioClipPtr& clip) {
    auto* s = SoundAS.get();
    if (!s || !clip) return;
    s->SetClip(clip);
    s->Play();
}

void MainMenuManager::OpenUrl(const std::string& url) {
    sv::Engine::Current().app.OpenUrl(url);
}

void MainMenuManager::DeactivateWeaponSelection() {
    Show(weaponSelectionPanel, false);
}

void MainMenuManager::SetAnimatorEnabled(const sv::Ref<sv::SceneObject>& panel, bool on) {
    if (auto* p = panel.get())
        if (auto* a = p->Get<sv::Animator>()) a->SetEnabled(on);
}

// The visibility test keeps a late animation event from touching a panel that has since been
// closed.
void MainMenuManager::DisableModeSelectionAnimator() {
    if (Visible(modeSelectionPanel)) SetAnimatorEnabled(modeSelectionPanel, false);
}
void MainMenuManager::DisableEnvironmentSelectionAnimator() {
    if (Visible(environmentSelectionPanel)) SetAnimatorEnabled(environmentSelectionPanel, false);
}

// ---- first-run guide --------------------------------------------------------------------

void MainMenuManager::GameGuideBtns(const std::string& name) {
    // Ignores a pointer index past the end of the list, so a scene with fewer pointers can still
    // run through the guide's steps.
    auto pointer = [&](size_t k, bool on) {
        if (k < guideBtns.size()) Show(guideBtns[k], on);
    };
    if (name == "Btn1") {
        // The guide calls the same commands as the real buttons, so a change to those commands
        // also changes what the guide shows.
        OnClickBtn("Campaign");
        pointer(1, true);
        pointer(0, false);
    } else if (name == "Btn2") {
        pointer(1, false);
        pointer(2, true);
    } else if (name == "Btn3") {
        pointer(2, false);
        pointer(3, true);
        // Shows chapter 4's page whether or not it is unlocked; the next step returns to chapter
        // 1, where the match is started.
        OnChapBtnClick(4);
    } else if (name == "Btn4") {
        pointer(3, false);
        pointer(4, true);
        OnChapBtnClick(1);
    } else if (name == "Btn5") {
        pointer(4, false);
        pointer(5, true);
    } else if (name == "Btn6") {
        insidePanelsBtnClicks("Combat");
        // Pointers 1 to 4 should be off by now; clearing them again covers steps that were
        // skipped. Pointer 0 went off with the first step.
        for (size_t k = 1; k <= 4; ++k) pointer(k, false);
        pointer(5, false);
        pointer(6, true);
    } else if (name == "Btn7") {
        insidePanelsBtnClicks("StartCombat");
    }
}

// ---- background ---------------------------------------------------------------------------

void MainMenuManager::ActiveNewEnvironment() {
    if (environments.empty()) return;
    for (size_t i = 0; i < environments.size(); ++i) {
        auto* env = environments[i].get();
        if (!env || !env->activeSelf()) continue;
        env->SetActive(false);
        // Wraps round at the end: with three scenes, index 2 is followed by (2 + 1) % 3 = 0.
        Show(environments[(i + 1) % environments.size()], true);
        // Leaving at once keeps the scene just shown from being advanced again in the same pass.
        // If none is active, nothing is switched on.
        return;
    }
}

void MainMenuManager::HideFadingPanel() {
    Show(fadingPanel, false);
}
void MainMenuManager::ShowFadingPanel() {
    Show(fadingPanel, true);
}

// ---- advertisement rewards ---------------------------------------------------------------

void MainMenuManager::GetRewardCallFromAdsManager() {
    sv::Prefs& prefs = sv::Preferences();
    // Adds to the saved total first, so RefreshMenuTexts at the end reads the new amount back into
    // the header.
    auto grant = [&](std::string_view k, int n, const char* what) {
        prefs.AddInt(k, n);
        PlaySound(whooshSkinClip);
        Show(GeneralInfoPanel, true);
        SetText(GeneralInfoPanelTitleText, "YOUR REWARD...!");
        SetText(GeneralInfoPanelMsgText, "YOU HAVE BEEN REWARDED WITH <color=orange><size=20>" +
                                             std::to_string(n) + " " + what + " </size></color>");
        RefreshMenuTexts();
    };
    // Pays one reward a call, in this order. The offers clear the other flags before setting their
    // own, so normally a single one is set.
    if (rewardCoins)
        grant(key::Cash, rewardCoinsNum, "GOLD COINS");
    else if (rewardMedKits)
        grant(key::TotalMedkits, rewardMedkitNum, "MEDKITS");
    else if (rewardGrenades)
        grant(key::TotalGrenades, rewardGrenadeNum, "GRENADES");
    else if (unlockChap)
        UnlockChap();
    // Clearing them makes a repeated call pay nothing until another offer has been accepted.
    rewardCoins = rewardMedKits = rewardGrenades = unlockChap = false;
}

namespace {
// The three coin-free offers share their steps; only the flag and amount differ.
void ShowRewardedOffer(MainMenuManager& m, int num, int& amount, bool& flag) {
    AdsManager* ads = AdsManager::instance.get();
    // Leaves the pending flags and amounts untouched when no advertisement is ready, and tells the
    // player so.
    if (!ads || !ads->checkIfRewardInterRewardVidAdIsLoaded()) {
        Show(m.AdNotAvailPanel, true);
        return;
    }
    // amount and flag refer to fields of m itself, chosen by the caller, so writing them here is
    // what GetRewardCallFromAdsManager later reads.
    amount = num;
    m.rewardCoins = m.rewardMedKits = m.rewardGrenades = m.unlockChap = false;
    // Must follow the clearing above, which resets this same field. Both come before the
    // advertisement is shown, so the reward call finds the offer complete.
    flag = true;
    ads->showLoadedRewardInterRewardVidAds();
}
}  // namespace

// The number is kept beside its flag until the reward is paid: an offer of 500 adds 500 to the
// saved cash.
void MainMenuManager::ShowRewardedADForCoins(int num) {
    ShowRewardedOffer(*this, num, rewardCoinsNum, rewardCoins);
}
void MainMenuManager::ShowRewardedADForMedkits(int num) {
    ShowRewardedOffer(*this, num, rewardMedkitNum, rewardMedKits);
}
void MainMenuManager::ShowRewardedADForGrenades(int num) {
    ShowRewardedOffer(*this, num, rewardGrenadeNum, rewardGrenades);
}
