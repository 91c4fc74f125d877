#pragma once
// The main menu's one controller. It owns every panel of the menu scene and decides which one
// is visible; its class-wide fields carry the next match's set-up across the scene change.
//
// The work is split by subject: MainMenuManager.cpp (start-up, button commands, modes and
// environments, the guide, the background, rewards), MainMenuBackChain.cpp (the back button
// and the device back key), MainMenuChapters.cpp (campaign chapters and levels),
// MainMenuProfile.cpp (editing the name), MainMenuSettings.cpp (the settings panel) and
// MainMenuStore.cpp (the weapon store's view, the skins and the item store).
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

namespace sv {
class AudioSource;
class Animator;
class Button;
class Image;
class UiRect;
class ScrollView;
class Slider;
class Text;
}  // namespace sv

class MainMenuManager : public sv::Component {
  public:
    // ---- class-wide: survive the scene change ----
    // 0 campaign, 1 team deathmatch, 2 endless.
    static inline int otherModNum = 0;
    // Environment for the loading panel: campaign level / 20, or the chosen environment.
    static inline float sceneNum = 1;
    // Which panel the menu opens after a match.
    static inline bool isBackPressed = false;
    static inline bool isNextPressed = false;
    static inline bool isWeaponPressed = false;

    static inline sv::Ref<MainMenuManager> instance;

    // ---- panels (shown or hidden as a whole) ----
    sv::Ref<sv::SceneObject> mainMenuPanel, environmentsMain, Header, backBtn, modeSelectionPanel,
        environmentSelectionPanel, levelSelectionPanel, preCombatPanel, TdmPanel, loadingPanel,
        TdmLoadingPanel, exitPanel, settingsPanel, storePanel, playerProfilePanel, EnterNamePanel, skinPanel,
        weaponSelectionPanel, weaponsMain, GeneralInfoPanel, AdNotAvailPanel, watchAdToUnlockChapPanel,
        NotEnoughCoinsPanel, ConfirmationPanel, skinMsgPanel, RatingPanel, fadingPanel, otherAdsBanner;
    // The profile's message panel (first rule of the back chain).
    sv::Ref<sv::SceneObject> profileMsgPanel;

    // Background scenes, exactly one active at a time.
    std::vector<sv::Ref<sv::SceneObject>> environments;
    // First-run guide pointers 0..6, and the overlay present only during the guide.
    std::vector<sv::Ref<sv::SceneObject>> guideBtns;
    sv::Ref<sv::SceneObject> guideBlock1;

    // ---- header and menu texts ----
    sv::Ref<sv::Text> CashText, PlayerNameText, playerLevelText, playerLevelProgressText, TotalGrenadesText,
        TotalMedKitsText;
    sv::Ref<sv::Slider> playerLevelProgressSlider;
    sv::Ref<sv::Text> GeneralInfoPanelTitleText, GeneralInfoPanelMsgText;

    // ---- audio ----
    sv::Ref<sv::AudioSource> MusicAS, SoundAS;
    sv::AudioClipPtr maiMenuClick, backClip, CombatClip, weaponClickClip, whooshSkinClip;

    bool doublePanelOpened = false;
    bool backToCombatScreen = false;
    bool hideDetailsCheck = false;

    // Characters of generated player identifiers, and the menu's weapon list (skin 0 of each
    // is always owned).
    std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<int> weaponNumbers;

    // ---- campaign chapters and levels ----
    std::vector<sv::Ref<sv::SceneObject>> chapBtns;  // chapter c at c - 1; child 2 lock, last child highlight
    std::vector<sv::Ref<sv::SceneObject>> ChapLevels;  // level lists: child 0 frame, 1..20 level buttons
    std::vector<sv::Ref<sv::Slider>> ChapProgressBars;
    std::vector<sv::Ref<sv::SceneObject>> ChapsStats;  // child L - 1 carries level L's LevelStats
    std::vector<sv::Ref<sv::SceneObject>> envImages;
    sv::Ref<sv::Text> ChapNoText, ChapCompletedText, ObjectiveText, LeastRewardText;
    // The message of watchAdToUnlockChapPanel.
    sv::Ref<sv::Text> unlockChapMsgText;
    sv::Ref<sv::ScrollView> scrollView;
    sv::Ref<sv::UiRect> scrollTargetElement;
    float levelSelectonAutoScrollSpeed = 5;
    bool scrollTouched = false;
    int unlockChapNum = 0;
    bool unlockChap = false;

    // ---- pending advertisement reward ----
    int rewardCoinsNum = 0, rewardMedkitNum = 0, rewardGrenadeNum = 0;
    bool rewardCoins = false, rewardMedKits = false, rewardGrenades = false;

    // What the start-up found: no name yet, so the name-entry panel was opened.
    bool nameEntryOpened = false;

    // ---- settings panel: a tick is on while its object is shown ----
    sv::Ref<sv::SceneObject> aimAssistTick, staticJoyStickTick, dynamicJoyStickTick;
    sv::Ref<sv::Slider> senstivitySlider, MusicVolumeSlider, SoundVolumeSlider;
    // Our display options beside them, and the texts that show the sliders' values.
    sv::Ref<sv::SceneObject> colorBlindTick;
    sv::Ref<sv::Slider> interfaceScaleSlider;
    sv::Ref<sv::Text> sensitivityValueText, musicValueText, soundValueText, interfaceScaleValueText;
    // Swatches that show the chosen palette: the two teams, the crosshair at rest and on target.
    std::vector<sv::Ref<sv::SceneObject>> paletteSwatches;

    // ---- weapon store view, skins and item store (MainMenuStore.cpp) ----
    std::vector<sv::Ref<sv::SceneObject>> Weapons;  // the 3D models, by weapon number
    int preWeaponNum = 0, scrollBarWeaponPreNum = 0;
    sv::Ref<sv::Text> weaponNameText, weaponTypeText;
    std::vector<sv::Ref<sv::SceneObject>> weaponTypeIcons;
    sv::Ref<sv::Image> DamageBar, FireRateBar, ClipeSizeBar, RefilTimeBar;
    float dmgBarValue = 0.3f, fireRateValue = 0.25f, clipSizeValue = 0.12f, refillValue = 0.23f;
    sv::Color greenColor{0.30f, 0.78f, 0.35f, 1}, orangeColor{1.0f, 0.55f, 0.12f, 1};
    sv::Ref<sv::Button> YesBuyProduct;
    sv::AudioClipPtr weaponEquipClip, buyWeaponClip;
    int skinNum = 0;
    sv::Ref<sv::Text> SkinCountText;
    sv::Ref<sv::SceneObject> BuySkin, EquipSkin, EquippedBtnSkin, unlockSkinBtn, MsgPanelBuyBtn;
    std::vector<sv::Ref<sv::SceneObject>> weaponImages;
    // A flat swatch of the skin shown, beside the model.
    sv::Ref<sv::Image> skinSwatch;
    std::vector<sv::Ref<sv::SceneObject>> StoreBtns, StoreDeals;

    void onWepaonClick(int num);
    int GetActiveWeapon() const { return preWeaponNum; }
    void NextSkin();
    void PreSkin();
    void BuySkinsFunction(const std::string& name);
    void checkSkinStatus();
    void ApplySelectedSkin();
    void WeaponADSliderClick(int num);
    void AddItems(const std::string& itemName);
    void ClickOnStoreItems(const std::string& name);
    void BuyGrenadesWithGameCurrency(int num);
    void BuyMedkitsWithGameCurrency(int num);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // Button dispatchers; unknown names are ignored.
    void OnClickBtn(const std::string& name);
    void insidePanelsBtnClicks(const std::string& name);
    void GameGuideBtns(const std::string& name);

    void onOtherModesClick(int i);
    void SelectEnvironemnt(int i);
    void PlaySound(const sv::AudioClipPtr& clip);
    void OpenUrl(const std::string& url);
    void DeactivateWeaponSelection();
    void ActiveNewEnvironment();
    // Animation-event entry points.
    void HideFadingPanel();
    void ShowFadingPanel();
    void DisableModeSelectionAnimator();
    void DisableEnvironmentSelectionAnimator();

    // The device back key: the back chain, but not during the first-run guide or the rating.
    void DeviceBackKey();

    // Settings sliders' value-changed events: the live preview.
    void onMusicSliderValueChange();
    void onSoundValueChange();
    void onSensitivitySliderValueChange();
    void onInterfaceScaleValueChange();

    // Campaign chapters and levels.
    void OnChapBtnClick(int num);
    void onLevelClick(int num);
    void onEnviroClick(const std::string& name);
    void removeChapBtnHighlight();
    void UnlockChapter(int num);
    void ShowRewardADForChapUnlock();
    void UnlockChap();
    void ScrollClick();

    // Rewards granted by the advertising hooks.
    void GetRewardCallFromAdsManager();
    void ShowRewardedADForCoins(int num);
    void ShowRewardedADForMedkits(int num);
    void ShowRewardedADForGrenades(int num);

    // The chapter page shown now (1..5), 0 when none.
    int shownChapter() const;
    // Refreshes the header's texts from the saved progress.
    void RefreshMenuTexts();

  private:
    // Settings and profile (MainMenuSettings.cpp, MainMenuProfile.cpp).
    void ExposeSettings();
    void OpenSettings();
    // "Save", "Cancel", "Default", "AimAssist", "StaticJoystick", "ColorBlind"; false for others.
    bool SettingsCommand(const std::string& name);
    void ShowPalette(bool colorBlind);
    void EditName();

    void ExposeStore();
    void OpenWeaponStore();
    void OpenSkinPanel();
    // One frame of the store's statistic bars.
    void StoreFrame();
    void ShowSkinCount();
    void BuyItems(int num, int price, std::string_view key, const char* what);
    void BackChain();
    void Campaign();
    void StartCombat();
    void Combat();
    void Quit();
    void OpenStore();
    void ChapterStartup();
    // Makes levels 1..open of the chapter pressable, unlocked and showing their stars.
    void OpenLevels(int chapter, int open);
    void NextLevelReturn();
    void PlaceSelectionFrame(sv::UiRect& target);
    void JumpListTo(sv::UiRect& element);
    void StartAutoScroll();
    sv::Routine AutoScroll(sv::Ref<sv::ScrollView> view, sv::Ref<sv::UiRect> target, float speed);
    void SetAnimatorEnabled(const sv::Ref<sv::SceneObject>& panel, bool on);
    sv::UiRect* LevelButton(int chapter, int level) const;

    sv::RoutineHandle autoScroll_;
};
