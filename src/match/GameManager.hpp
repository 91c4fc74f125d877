#pragma once
// The one controller of a match: sets the mode and level up, places the player, spawns
// enemies, runs the clock, counts kills and item use, decides victory and defeat, pays coins
// and experience, and records stars and chapter progress.
#include <array>
#include <string>
#include <vector>

#include "match/MatchAudio.hpp"
#include "match/MatchRules.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Prefab.hpp"

namespace sv {
class Slider;
}
class LevelStats;
class IHealth;
class PlayerInventory;
namespace sv {
class Slider;
class Image;
}

class GameManager : public sv::Component {
public:
    static inline sv::Ref<GameManager> instance;

    // ---- scene references -------------------------------------------------------------
    sv::Ref<sv::Transform> Player;  // its first child carries the main camera
    sv::Ref<sv::Transform> playerSpawnPositions;
    sv::Ref<sv::Transform> AirDropSpawnPositions;
    sv::Ref<sv::Transform> enemySpawnPoints;
    std::vector<sv::Prefab> Enemies;
    std::vector<sv::Prefab> PlayerDeathDropWeapons;
    std::vector<sv::Ref<sv::SceneObject>> Guns;  // by weapon number
    sv::Ref<sv::SceneObject> Gernade;
    sv::Prefab AirDropPrefab;
    sv::Prefab boostUpParticle;
    // Shown under the HUD for a killing headshot.
    sv::Prefab headShotPrefab;

    sv::Ref<sv::SceneObject> timeCountText, enemiesCountText;
    sv::Ref<sv::SceneObject> crossHair;  // carries the Crosshair component
    sv::Ref<sv::SceneObject> hudManager;
    std::vector<sv::Ref<sv::SceneObject>> GunHolders;
    sv::Ref<sv::SceneObject> GunHolder3, GrenadeBtn, MedkitBtn;
    std::vector<sv::Ref<sv::SceneObject>> fireBtns;
    sv::Ref<sv::SceneObject> staticJoyStick, staticTrackPad, dynamicJoyStick, dynamicTrackPad;
    sv::Ref<sv::SceneObject> preLevelCompletePanel, preLevelFailedPanel, CompletePanel, FailedPanel, pausePanel,
        TDMpausePanel, settingsPanel, exitPanel, loadingPanel, LevelUpPanel, RewardPanel, SelectGunsPanel,
        TutotrialPanel;
    sv::Ref<sv::SceneObject> star2, star3;
    sv::Ref<sv::SceneObject> EnvParent, MobController;
    sv::Ref<sv::SceneObject> standardBannerArea, adpativeBannerArea;
    sv::Ref<sv::SceneObject> aimAssistGamePlay, autoShootGamePlay;
    // The sniper's controls: zoom sliders (their value is the scoped field of view), the scope's
    // cancel button, the zoom button and the scope panels.
    sv::Ref<sv::Slider> AwmScopeSlider, SniperrSlider;
    sv::Ref<sv::SceneObject> CancelScopeBtn, zoomBtn;
    std::vector<sv::Ref<sv::SceneObject>> scopePanels;

    // ---- audio ------------------------------------------------------------------------
    AudioSourceRef AS, ASWarnings, PlayerPainAS, UIsoundAS, MusicAS, TDMAs;
    Clip switchWeapon, CoinSound, underHeavyFire, ReloadingSound, OutOfAmmo, DefendTheControlPoint,
        weaponClickClip, mainClickSound, backClickSound, weaponEquipClip, progressBarClip;
    std::vector<Clip> AmmoSound, MedKitSound, RifleSound, levelStartSound, levelEndFailedSound, levelEndWinSound,
        ReloadSound, painSfx, Instructions, HeadShots, Announcements;

    // ---- match state ------------------------------------------------------------------
    bool endlessMode = false, multiplayerMode = false;
    bool practiceMode = false;  // the practice arena: no clock, no result, no pay
    int levelNum = 10;
    float LevelTotalTime = 0;
    float levelTime = 0;
    int LevelTotalEnemies = 0;
    int levelKilledEnemies = 0;
    int headShots = 0;
    int cashPickUps = 0;
    int UsedGrenades = 0, UsedMedkits = 0, Usedlauncher = 0, UsedSRS = 0;
    int TotalStars = 1;
    float levelEnemyBulletAccuracy = 0, enemyFireRate = 0;
    int enemyBulletMode = 0;
    int enemiesCount = 0;
    float enemyTime = 0;
    int randSpawnTime = 0;
    bool ShouldSpawn = true, SpawnEnemies = true;
    bool levelFinished = false;
    int bulletHitCount = 0;
    float warningTime = 0;
    int EnemyKills = 0;
    float AnnoucementTime = 0, SingleAnnouncementTime = 0;
    int prePlayerLevel = 0, prePlayerLevelProgress = 0;
    int frames = 0;

    // Shared with the weapon and player code.
    bool m_IsWalking = true, sight = false, isRelaoding = false, fireBomb = false, lockGrenade = false,
         autoShoot = false, shouldAutoShoot = false;
    bool shouldPeekLeft = false, shouldPeekRight = false, peekLeftBtnDown = false, peekRightBtnDown = false;
    bool isPickedUpWeapon = false, isScarPickedUp = false, isCarbinPickedUp = false, isAkPickedUp = false;
    std::array<int, 2> ScarBulletsCount{}, CarbinBulletsCount{}, AkBulletsCount{};
    int orgActivedWeaponIndex = 0, preActivatedGunNum = 0, droppedWeaponIndex = 0;
    bool doubleReward = false;
    // The match scenes never set it, so leaving a match goes back through the menu.
    float sceneNum = 0;

    // ---- operations -------------------------------------------------------------------
    void OnEnemyDestroy(int num, bool killedByPlayer);
    void UpdateTotalKills(int enemyType, bool killedByPlayer);
    void EndlessModeIncreaseEnemyDifficulty();
    void EnemySpawnAtRightPlace() { enemyTime = 10; }
    void DropWeapon();
    void ShowLevelFinishAds();
    void PlayPainSfx();
    void PlaySfx(int num);
    void PlayUISound(const Clip& clip);
    void PlayUISoundReaptidly(const Clip& clip);
    void SelectGun(int num);
    void activateOrgActivatedWeapon();
    // After a grenade has left the hand: the weapon held before the throw comes back.
    void activatePreWeapon();
    void GetEquippedWeapons();
    sv::Routine ActiveMainPanel(sv::Ref<sv::SceneObject> panel);
    sv::Routine playSound(AudioSourceRef source, Clip clip, float wait);

    // The in-match buttons' dispatcher and its helpers (GameManagerCommands.cpp). Unknown
    // command names do nothing.
    void ButtonClick(const std::string& name);
    // The pause, settings and weapon-panel commands; false for a name that is not one of them.
    bool PauseCommand(const std::string& name);
    // Back to the menu, which opens the level selection at the next level when isNextpressed.
    void onLevelClick(bool isNextpressed);
    void MuteUISound();

    // ---- pause, settings, items, pickups and results (GameManagerPause.cpp,
    // GameManagerItems.cpp, GameManagerResults.cpp) ----------------------------------------
    sv::Ref<sv::SceneObject> aimAssistTick, autoShootTick, staticJoyStickTick, dynamicJoyStickTick;
    sv::Ref<sv::Slider> senstivitySlider, MusicSlider, SoundSlider;
    sv::Ref<sv::SceneObject> objectiveText, objectiveAchievedTxt, objectiveKilledText;
    sv::Ref<sv::Image> leftPeekArrow, rightPeekArrow;
    sv::Color peekArrowNormal{1, 1, 1, 0.55f}, peekArrowClicked{1, 0.75f, 0.2f, 0.95f};
    sv::Ref<sv::Image> CrouhBtn;
    std::array<std::string, 2> crouchSprites{"crouch_disc", "crouch_ring"};  // crouched, standing
    sv::Ref<sv::SceneObject> DoubleRewadBtn, ADNotAvailablePanel, LevelUpTextInPanel, CashTextInPanel;

    // The pause panel's three objective texts, filled from the level's challenges.
    void FillObjectives();
    // The settings panel from the saved settings, and "Save" applying it.
    void LoadSettingsPanel();
    void SaveSettingsPanel();
    void onMusicSliderValueChange();
    void onSoundValueChange();
    void changeMouseSensitivity();
    void UseMedKit();
    void throwGernade();
    void PeekLeft();
    void PeekRight();
    // The crouch toggle: true when the player crouches.
    void SetCrouchParamters(bool val);
    void CashPickupUpdate();
    void PlayPickupSound(const std::string& soundName);
    void CollectReward(int num, int value);
    void DoubleRewardAD();
    void GetRewardCallFromAdsManager();
    void DoubleTheReward();
    void LevelUp();

    // The player's health now, or 0 when the player has none.
    int PlayerHealthValue() const;
    // The record of the level being played (spawn child levelNum - 1), or nullptr.
    LevelStats* CurrentLevelStats() const;
    // What the player has done so far, as the star challenges count it.
    match::MatchTally Tally() const;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    // The app sent to the background mid-fight comes back to the pause panel, not to a running
    // match.
    void OnAppPause(bool paused) override;
    void OnDestroyed() override;

private:
    void StartMatch();
    void SetUpCampaign();
    void SetUpEndless();
    void FrameMatch();
    void TimeOut();
    void Victory();
    void Death();
    void HeavyFireWarning();
    void Announcements_();
    void SpawnEnemy();
    void PickedUpWeaponExpiry();
    void WriteKillText();
    void DisablePlayerCapsule();
    void PayAndRecordTotals(int coins);
    void CopyShootingParameters(const LevelStats& s);
    LevelStats* SpawnStats(int child) const;
    sv::Routine OnSelectWeapon(int num);

    void DeactiveGrenade();
    void PlaySound();
    void PlayAnnouncementSound();

    IHealth* PlayerHealthComponent() const;

    // The record of the weapon in hand follows the hand, whatever changed it; a weapon spent to
    // the last round gives way to a carried one that still has some.
    void FollowWeaponInHand();
    void ReArmWhenSpent(int inHand);
    PlayerInventory* Inventory() const;
    int GunIndexOf(const sv::SceneObject* gun) const;
    // The shown weapon of Guns other than the grenade, or -1.
    int WeaponInHandIndex() const;
    // In hand, or in one of the inventory's slots (always, when the inventory has no slots).
    bool StillCarried(int index, int inHand) const;
    // The Guns indices the inventory's slots hold, in re-arm order (last slot first).
    std::vector<int> CarriedGunsForReArm() const;

    mutable sv::Ref<PlayerInventory> inventory_;
    sv::RoutineHandle selectRoutine_;
    sv::Routine GrenadeThrow();
    void SetAimAssistEverywhere(bool on);
    void SetAutoShoot(bool on);
    std::string lastKillText_;
};
