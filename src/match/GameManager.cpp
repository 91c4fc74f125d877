/*
 * Runs a match from start to payout. OnStart picks the mode and prepares the scene, then OnFrame
 * advances the clock, the enemy spawns, the voice lines and the pickup checks. The counters raised
 * through OnEnemyDestroy feed FrameMatch, which ends the match through TimeOut, Victory or Death.
 * These three set levelFinished first, and later checks read that flag to keep a second outcome,
 * late kills and new warnings out. Results are paid at once, while the result panel follows from a
 * routine five seconds later. Weapon changes go through SelectGun, whose routine swaps the shown
 * gun after a short delay.
 */
#include "match/GameManager.hpp"

#include <cmath>

#include "enemies/LiveEnemy.hpp"
#include "match/Crosshair.hpp"
#include "match/LevelStats.hpp"
#include "match/MatchPlatform.hpp"
#include "match/MatchRules.hpp"
#include "match/MultiplayerMode.hpp"
#include "match/PracticeArena.hpp"
#include "menus/DataPersistance.hpp"
#include "menus/GunSelection.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "player/PlayerInventory.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/ui/RefSteps.hpp"
#include "player/IHealth.hpp"
#include "player/LookAtScript.hpp"
#include "services/AdsManager.hpp"
#include "services/Analytics.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {
sv::Prefs& Prefs() { return sv::Preferences(); }

using sv::Show;

using sv::Shown;

// Gives nullptr for an empty reference or a missing child. Together with the pointer overload
// below, this lets calls be nested, as in Child(Child(content, 3), 0), without a check at each
// level.
sv::SceneObject* Child(const sv::Ref<sv::SceneObject>& obj, int i) {
    auto* o = obj.get();
    if (!o) return nullptr;
    sv::Transform* t = o->transform().GetChild(i);
    return t ? &t->object() : nullptr;
}

sv::SceneObject* Child(sv::SceneObject* o, int i) {
    if (!o) return nullptr;
    sv::Transform* t = o->transform().GetChild(i);
    return t ? &t->object() : nullptr;
}

const sv::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
}  // namespace

// The first manager created keeps the instance slot; a second one leaves it alone. The exposed
// names are the strings that Schedule is given later, so a renamed method needs both places
// changed.
void GameManager::OnCreate() {
    if (!instance) instance = this;
    Show(EnvParent, true);
    Expose("DeactiveGrenade", &GameManager::DeactiveGrenade);
    Expose("PlaySound", &GameManager::PlaySound);
    Expose("PlayAnnouncementSound", &GameManager::PlayAnnouncementSound);
}

// Clears the slot only if it holds this object, so destroying another manager does not unregister
// the active one.
void GameManager::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

IHealth* GameManager::PlayerHealthComponent() const {
    sv::Transform* p = Player.get();
    return p ? FindHealth(p->object()) : nullptr;
}

int GameManager::PlayerHealthValue() const {
    IHealth* h = PlayerHealthComponent();
    return h ? h->Health() : 0;
}

// The child index is zero-based. The campaign passes levelNum - 1 and endless mode passes a
// difficulty tier, so the same spawn children serve both as level records and as difficulty steps.
// A missing group, child or component gives nullptr, which callers must check.
LevelStats* GameManager::SpawnStats(int child) const {
    sv::Transform* group = playerSpawnPositions.get();
    if (!group) return nullptr;
    sv::Transform* c = group->GetChild(child);
    return c ? c->object().Get<LevelStats>() : nullptr;
}

LevelStats* GameManager::CurrentLevelStats() const { return SpawnStats(levelNum - 1); }

void GameManager::CopyShootingParameters(const LevelStats& s) {
    levelEnemyBulletAccuracy = s.EnemyBulletAccuracy;
    enemyBulletMode = s.BulletMode;
    enemyFireRate = s.FireRate;
}

void GameManager::OnStart() { StartMatch(); }

// Position and facing are drawn separately, so the player may stand at one spawn point with the
// rotation of another. Range must exclude its upper bound here, because n is not a valid child
// index.
void GameManager::SetUpEndless() {
    sv::Transform* group = playerSpawnPositions.get();
    sv::Transform* player = Player.get();
    if (group && player && group->childCount() > 0) {
        const int n = group->childCount();
        sv::Transform* at = group->GetChild(sv::Rng().Range(0, n));
        sv::Transform* facing = group->GetChild(sv::Rng().Range(0, n));
        player->SetPosition(at->position());
        player->SetRotation(facing->rotation());
    }
    // Shooting starts from the first record; EndlessModeIncreaseEnemyDifficulty replaces these
    // values as kills add up.
    if (LevelStats* s = SpawnStats(0)) CopyShootingParameters(*s);
    // The pause panel's objective lines mean nothing without an objective.
    if (sv::SceneObject* content = Child(pausePanel, 1)) {
        if (auto* c3 = Child(Child(content, 3), 0)) c3->SetActive(false);
        sv::SceneObject* c5 = Child(content, 5);
        if (auto* a = Child(c5, 0)) a->SetActive(false);
        if (auto* b = Child(c5, 4)) b->SetActive(false);
    }
    // Written once, since FrameMatch updates the clock text only outside endless mode.
    SetText(timeCountText.get(), "00:00");
    if (player) player->object().SetActive(true);
}

// levelNum has to be set before the spawn lookup, because the level's place and record are both
// child levelNum - 1. Without a spawn the player stays where the scene put him, and without a
// record the time and enemy totals keep their earlier values.
void GameManager::SetUpCampaign() {
    levelNum = match::LevelNumberFromGlobal(Prefs().GetInt(menus::prefkey::LastPlayedLevel));
    sv::Transform* group = playerSpawnPositions.get();
    sv::Transform* player = Player.get();
    sv::Transform* spawn = group ? group->GetChild(levelNum - 1) : nullptr;
    if (spawn && player) {
        player->SetPosition(spawn->position());
        player->SetRotation(spawn->rotation());
    }
    if (LevelStats* s = spawn ? spawn->object().Get<LevelStats>() : nullptr) {
        CopyShootingParameters(*s);
        LevelTotalTime = static_cast<float>(s->LevelTotalTime);
        LevelTotalEnemies = s->LevelTotalEnemies;
    }
    // Keeps the full allowance while LevelTotalTime counts down. Tally needs both: with 300
    // allowed and 180 left, it reports 120 seconds used.
    levelTime = LevelTotalTime;
    if (player) player->object().SetActive(true);
}

// The mode flags come first because the later steps and the helpers they call branch on them. The
// set-up must also precede WriteKillText, which prints the enemy total that SetUpCampaign loads.
void GameManager::StartMatch() {
    auto& prefs = Prefs();
    // 1. Mode.
    TotalStars = 1;
    // The menu's static choice decides the mode: 2 is endless, 1 is multiplayer, kPracticeModeNum
    // is practice, and other values fall through to the campaign.
    endlessMode = MainMenuManager::otherModNum == 2;
    multiplayerMode = MainMenuManager::otherModNum == 1;
    practiceMode = MainMenuManager::otherModNum == kPracticeModeNum;
    // 2. Mode set-up.
    if (endlessMode) {
        SetUpEndless();
    } else if (practiceMode) {
        // The practice arena places the player and brings him back after a death itself.
        if (sv::Transform* p = Player.get()) p->object().SetActive(true);
    } else if (multiplayerMode) {
        if (auto* mm = Get<MultiplayerMode>()) mm->IshouldFunction = true;
        audio::Play(TDMAs.get());
    } else {
        SetUpCampaign();
    }
    // 3. Item counts on their buttons.
    SetText(Child(GrenadeBtn, 1), std::to_string(prefs.GetInt(menus::prefkey::TotalGrenades)));
    SetText(Child(MedkitBtn, 1), std::to_string(prefs.GetInt(menus::prefkey::TotalMedkits)));
    // 4. A supply crate three matches in ten, never in the last arena; practice pays nothing, so
    // it gets none.
    if (sv::engine().scenes.ActiveIndex() != 6 && !practiceMode) {
        const int r = sv::Rng().Range(0, 10);
        sv::Transform* drops = AirDropSpawnPositions.get();
        if ((r == 1 || r == 4 || r == 7) && drops && drops->childCount() > 0 && AirDropPrefab.valid()) {
            sv::Transform* at = drops->GetChild(sv::Rng().Range(0, drops->childCount()));
            sv::Spawn(AirDropPrefab, at->position(), AirDropPrefab.rotation);
        }
    }
    // 5. Frame rate and controls.
    sv::Time().SetTargetFrameRate(60);
    Show(MobController, true);
    // Sources already assigned are kept. Otherwise AS comes from this object and ASWarnings from
    // its first child, so child order matters when ASWarnings is unset.
    if (!AS) AS = Get<sv::AudioSource>();
    if (!ASWarnings)
        if (sv::Transform* c = transform().GetChild(0)) ASWarnings = c->object().Get<sv::AudioSource>();
    // 6. Grenade stock into the grenade weapon shortly after start.
    Schedule("DeactiveGrenade", 0.1f);
    // 7. The saved loadout.
    GetEquippedWeapons();
    // 8. Kill counter.
    WriteKillText();
    // 9. Look sensitivity and aim assist.
    if (sv::Transform* p = Player.get()) {
        SetLookSensitivity(p->object(), menus::ReadSensitivity(prefs));
        if (auto* look = p->object().GetInChildren<LookAtScript>(true)) look->isAimAssistOn = prefs.GetInt(menus::prefkey::Tick) == 1;
    }
    // 10. Control style.
    const int style = prefs.GetInt(menus::prefkey::StaticJoystick);
    // Joystick and track pad are switched as a pair. A saved value other than 1 or 2 leaves the
    // controls as the scene has them.
    if (style == 1 || style == 2) {
        Show(staticJoyStick, style == 1);
        Show(staticTrackPad, style == 1);
        Show(dynamicJoyStick, style == 2);
        Show(dynamicTrackPad, style == 2);
    }
    // 11. Opening voice line.
    if (const Clip* c = sv::Rng().PickFrom(levelStartSound)) StartRoutine(playSound(AS, *c, 0.5f));
    // 12. Tutorial and aim-assist indicator.
    if (prefs.GetInt(menus::prefkey::GamePlayTutorial) != 1) Show(TutotrialPanel, true);
    if (prefs.GetInt(menus::prefkey::Tick) == 1) Show(aimAssistGamePlay, true);
    // 13. Auto-shoot.
    shouldAutoShoot = prefs.GetInt(menus::prefkey::Tick2) == 1;
    // Fire buttons and the auto-shoot indicator are opposites: turning auto-shoot on hides the
    // former and shows the latter.
    for (auto& b : fireBtns) Show(b, !shouldAutoShoot);
    Show(autoShootGamePlay, shouldAutoShoot);
    // 14. Volumes.
    const float sound = menus::ReadSoundVolume(prefs);
    audio::SetVolume(MusicAS.get(), menus::ReadMusicVolume(prefs));
    for (auto* s : {UIsoundAS.get(), AS.get(), ASWarnings.get(), PlayerPainAS.get()}) audio::SetVolume(s, sound);
    // The team mode's track plays at half the sound volume, with a lift at the top: a setting of
    // 0.8 gives 0.4, while 1.0 gives 0.5 and then 0.7. The step therefore sits at a setting of
    // 1.0.
    float h = sound * 0.5f;
    if (h >= 0.5f) h += 0.2f;
    audio::SetVolume(TDMAs.get(), h);
    // 15. Banners.
    Show(standardBannerArea, true);
    Show(adpativeBannerArea, false);
    if (auto* ads = AdsManager::instance.get()) {
        ads->hideAllBanners();
        ads->showBannerTop();
    }
    // 16. The screen stays on.
    sv::Time().SetScreenNeverSleeps(true);
}

// Runs by name 0.1 seconds after the start. It loads the saved grenade count as both the maximum
// and the current count of the grenade weapon, then hides that weapon and the gun panel.
void GameManager::DeactiveGrenade() {
    if (auto* g = Gernade.get()) {
        if (auto* r = g->Get<WeaponReloadSystem>()) {
            r->maxBulletCount = Prefs().GetInt(menus::prefkey::TotalGrenades);
            r->bulletCount = r->maxBulletCount;
        }
        g->SetActive(false);
    }
    Show(SelectGunsPanel, false);
}

// Endless mode shows the bare count, such as "7"; other modes show it against the total, such as
// "7/20". The last text is remembered so that the label is touched only when the text changes.
void GameManager::WriteKillText() {
    std::string text = endlessMode ? std::to_string(levelKilledEnemies)
                                   : std::to_string(levelKilledEnemies) + "/" + std::to_string(LevelTotalEnemies);
    if (text == lastKillText_) return;
    lastKillText_ = text;
    SetText(enemiesCountText.get(), text);
}

// FrameMatch goes first, so a match decided in this frame already holds back the warnings, the
// announcements and the campaign's spawning below.
void GameManager::OnFrame() {
    FrameMatch();
    HeavyFireWarning();
    Announcements_();
    if (!multiplayerMode && !practiceMode) SpawnEnemy();
    PickedUpWeaponExpiry();
    FollowWeaponInHand();
}

void GameManager::FrameMatch() {
    // Practice has no clock, no victory and no defeat: nothing is ever paid or recorded.
    if (levelFinished || multiplayerMode || practiceMode) return;
    const float dt = sv::Time().FrameTime();
    if (!endlessMode) {
        // The last tenth of a second is not played out: with 0.12 left and a frame of 0.05 the
        // clock drops to 0.07, and the next frame calls TimeOut, which sets it to 0 before the
        // text is written.
        if (LevelTotalTime > 0.1f) {
            // A long frame must not carry the clock below zero before the time-out frame.
            LevelTotalTime = std::max(0.0f, LevelTotalTime - dt);
        } else {
            TimeOut();
        }
        SetText(timeCountText.get(), match::ClockText(LevelTotalTime));
        // The music starts when one enemy remains, for example at 19 kills of 20. The IsPlaying
        // test keeps it from being started again on each following frame.
        if (levelKilledEnemies >= LevelTotalEnemies - 1 && MusicAS && !audio::IsPlaying(MusicAS.get()))
            audio::Play(MusicAS.get());
        // The levelFinished test stops a win in the frame that ran out of time. The health test
        // means that a player who dies in the same frame as the last kill loses, through the check
        // below.
        if (levelKilledEnemies >= LevelTotalEnemies && !levelFinished && PlayerHealthValue() >= 1) Victory();
    }
    // This also covers endless mode, where death is the only ending. A player without a health
    // component reads as 0 and therefore ends the match here.
    if (PlayerHealthValue() < 1 && !levelFinished) Death();
}

void GameManager::DisablePlayerCapsule() {
    if (sv::Transform* p = Player.get()) SetPlayerCapsuleEnabled(p->object(), false);
}

// Shared by both defeats. Victory writes the same three records itself, because its coins also
// depend on the time left.
void GameManager::PayAndRecordTotals(int coins) {
    auto& prefs = Prefs();
    prefs.AddInt(menus::prefkey::Cash, coins);
    prefs.AddInt(menus::prefkey::TotalKills, levelKilledEnemies);
    prefs.AddInt(menus::prefkey::TotalHeadShots, headShots);
}

// Reached with up to 0.1 seconds still on the clock, hence the explicit zero. The pre-panel
// appears at once, and ActiveMainPanel brings the full one after its wait.
void GameManager::TimeOut() {
    LevelTotalTime = 0;
    levelFinished = true;
    Show(preLevelFailedPanel, true);
    if (auto* c = crossHair ? crossHair->Get<Crosshair>() : nullptr) c->DeActiveCrossHair();
    PayAndRecordTotals(match::TimeOutPay(levelKilledEnemies, cashPickUps, headShots));
    if (const Clip* c = sv::Rng().PickFrom(levelEndFailedSound)) StartRoutine(playSound(AS, *c, 1.0f));
    StartRoutine(ActiveMainPanel(FailedPanel));
    DisablePlayerCapsule();
}

// Like TimeOut, but the weapon falls, the clock keeps its value, and endless mode retitles the
// panel, since there was no level to fail.
void GameManager::Death() {
    levelFinished = true;
    DropWeapon();
    Show(preLevelFailedPanel, true);
    if (endlessMode) {
        sv::SceneObject* title = Child(Child(preLevelFailedPanel, 1), 0);
        SetText(title, "GAME OVER");
        SetTextColor(title, kYellow);
    }
    if (auto* c = crossHair ? crossHair->Get<Crosshair>() : nullptr) c->DeActiveCrossHair();
    if (const Clip* c = sv::Rng().PickFrom(levelEndFailedSound)) StartRoutine(playSound(AS, *c, 1.0f));
    PayAndRecordTotals(match::DeathPay(levelKilledEnemies, cashPickUps, headShots));
    StartRoutine(ActiveMainPanel(FailedPanel));
    DisablePlayerCapsule();
}

match::MatchTally GameManager::Tally() const {
    match::MatchTally t;
    t.headShots = headShots;
    t.timeUsed = levelTime - LevelTotalTime;
    t.health = PlayerHealthValue();
    t.usedGrenades = UsedGrenades;
    t.usedMedkits = UsedMedkits;
    t.usedLauncher = Usedlauncher;
    t.usedSRS = UsedSRS;
    return t;
}

// The order matters. Stars are counted before they are saved, and the old level and progress are
// read before experience overwrites them. FrameMatch calls this once, because levelFinished is set
// at the top.
void GameManager::Victory() {
    auto& prefs = Prefs();
    // 1.
    levelFinished = true;
    Show(preLevelCompletePanel, true);
    if (auto* c = crossHair ? crossHair->Get<Crosshair>() : nullptr) c->DeActiveCrossHair();
    // 2. Stars.
    if (LevelStats* s = CurrentLevelStats()) {
        // Without a level record TotalStars stays at the 1 that StartMatch set, so a win is worth
        // at least that star.
        TotalStars = match::CountStars(*s, Tally());
    }
    // 3. Chapter progress. The record is the played level's: its chapter comes from its global
    // number, so a level started directly in another arena never writes that arena's chapter.
    const int lastPlayed = prefs.GetInt(menus::prefkey::LastPlayedLevel);
    const int chapter = match::ChapterOfLevel(lastPlayed, sv::engine().scenes.ActiveIndex() - 1);
    const std::string envKey = menus::prefkey::Env(chapter);
    const int env = prefs.GetInt(envKey);
    const int raised = match::RaisedEnv(levelNum, env);
    if (raised != env) prefs.SetInt(envKey, raised);
    // 4. Stars file, only when better.
    if (auto* dp = DataPersistance::instance.get()) {
        // Global level numbers start at 1 and the file's slots at 0, so level 45 uses slot 44. The
        // range check keeps a missing or oversized number out of the 100 slots, and a replay with
        // fewer stars leaves the better record.
        const int index = lastPlayed - 1;
        if (index >= 0 && index < 100 && dp->LoadData(index) < TotalStars) dp->SaveData(index, TotalStars);
    }
    // 5. The chapter's last level opens the next chapter.
    if (levelNum == 20) {
        prefs.SetString(menus::prefkey::Chap(chapter + 1), "Unlocked");
        // Moves the saved level into the next chapter: 40 becomes 41, while 100 stays because no
        // level follows it. The local lastPlayed keeps the old number.
        if (lastPlayed <= 99) prefs.SetInt(menus::prefkey::LastPlayedLevel, lastPlayed + 1);
    }
    // 6. Coins.
    prefs.AddInt(menus::prefkey::Cash,
                 match::VictoryPay(levelKilledEnemies, cashPickUps, headShots, LevelTotalTime));
    // 7. Where the results screen counts up from.
    prePlayerLevelProgress = prefs.GetInt(menus::prefkey::PlayerLevelProgress);
    prePlayerLevel = prefs.GetInt(menus::prefkey::PlayerLevel);
    // 8. Experience.
    const auto xp = match::AwardExperience(prePlayerLevel, prePlayerLevelProgress, levelKilledEnemies, headShots);
    // Progress is written each time, the level only when it changed. The pre-values above stay as
    // they were, so the results screen can count from old to new.
    prefs.SetInt(menus::prefkey::PlayerLevelProgress, xp.progress);
    if (xp.level != prePlayerLevel) prefs.SetInt(menus::prefkey::PlayerLevel, xp.level);
    // 9. Totals.
    prefs.AddInt(menus::prefkey::TotalKills, levelKilledEnemies);
    prefs.AddInt(menus::prefkey::TotalHeadShots, headShots);
    // 10. Toward the rating prompt.
    if (prefs.GetInt(menus::prefkey::RateUs) != 1) prefs.AddInt(menus::prefkey::RateCount, 1);
    // 11. Star pictures.
    if (TotalStars >= 3) {
        // Only the second and third stars are switched on here; one star shows neither.
        Show(star2, true);
        Show(star3, true);
    } else if (TotalStars == 2) {
        Show(star2, true);
    }
    // 12, 13.
    if (const Clip* c = sv::Rng().PickFrom(levelEndWinSound)) StartRoutine(playSound(AS, *c, 1.0f));
    StartRoutine(ActiveMainPanel(CompletePanel));
}

// The wait leaves the pre-panel on screen for five seconds. The panel is taken as a reference and
// read again afterwards, since it may be gone by then. Comparing it with FailedPanel and
// CompletePanel decides the clean-up and which event is logged.
sv::Routine GameManager::ActiveMainPanel(sv::Ref<sv::SceneObject> panel) {
    co_await sv::Seconds(5.0);
    const bool failed = panel.get() && panel.get() == FailedPanel.get();
    if (failed) {
        // Squad agents are removed only after a defeat; a win leaves them in place.
        for (sv::SceneObject* ai : sv::engine().world.FindAllWithTag("AI"))
            if (auto* agent = ai->Get<sv::squad::SquadAgent>()) agent->DestroyNow();
        if (endlessMode) {
            sv::SceneObject* title = Child(panel, 1);
            SetText(title, "GAME OVER");
            SetTextColor(title, kYellow);
            if (auto* c2 = Child(panel, 2)) c2->SetActive(false);
        }
    }
    if (auto* p = panel.get(); p && !p->activeSelf()) p->SetActive(true);
    ShowLevelFinishAds();
    if (panel.get() && panel.get() == CompletePanel.get()) Analytics::LogEvent("Level_Completed_At_Level_No_", levelNum);
    else if (failed && endlessMode) Analytics::LogEvent("Game_Over_Endless_Mode");
    else Analytics::LogEvent("Level_Failed_At_Level_No_", levelNum);
}

// Reverses the banner set-up of StartMatch: the standard area gives way to the adaptive one, and
// the old banners are hidden before the new ones are requested.
void GameManager::ShowLevelFinishAds() {
    Show(standardBannerArea, false);
    Show(adpativeBannerArea, true);
    if (auto* ads = AdsManager::instance.get()) {
        ads->hideAllBanners();
        ads->showFullAdaptiveBannerTop();
        ads->showRectangleBannerBottomLeft();
    }
}

// Source and clip are taken by value because the routine outlives the call. Callers pass a clip
// picked from a list, and a reference parameter would depend on that list staying unchanged
// through the wait.
sv::Routine GameManager::playSound(AudioSourceRef source, Clip clip, float wait) {
    co_await sv::Seconds(wait);
    audio::PlayOnce(source.get(), clip);
}

// The timer runs while the hit count is at least 1. Thirty hits with the timer between 10 and 12
// seconds give the warning, then an instruction 1.5 seconds later. After 12 seconds a count of 15
// or less starts a new window. A count of 20 stays until deaths lower it: two of them take off 8,
// leaving 12, and the window resets.
void GameManager::HeavyFireWarning() {
    if (bulletHitCount >= 1) warningTime += sv::Time().FrameTime();
    if (bulletHitCount >= 30 && warningTime >= 10 && warningTime <= 12 && PlayerHealthValue() >= 2 && !levelFinished) {
        bulletHitCount = 0;
        warningTime = 0;
        audio::PlayOnce(ASWarnings.get(), underHeavyFire);
        Schedule("PlaySound", 1.5f);
    } else if (bulletHitCount <= 15 && warningTime > 12) {
        bulletHitCount = 0;
        warningTime = 0;
    }
}

void GameManager::PlaySound() {
    if (const Clip* c = sv::Rng().PickFrom(Instructions)) audio::PlayOnce(ASWarnings.get(), *c);
}

void GameManager::PlayAnnouncementSound() {
    if (const Clip* c = sv::Rng().PickFrom(Announcements)) audio::PlayOnce(AS.get(), *c);
}

// Two timers share EnemyKills. AnnoucementTime runs from the first kill and gives a streak 30
// seconds to reach three. SingleAnnouncementTime runs while there are fewer than two kills and
// leads to the control-point line at 35 seconds.
void GameManager::Announcements_() {
    const float dt = sv::Time().FrameTime();
    if (EnemyKills >= 1) AnnoucementTime += dt;
    if (EnemyKills <= 1) SingleAnnouncementTime += dt;
    bool loneFighterTest = true;
    if (EnemyKills >= 3) {
        // Three kills in time consume the streak, so the next one starts from zero. The voice line
        // follows 1.5 seconds later.
        if (AnnoucementTime <= 30 && !levelFinished) {
            EnemyKills = 0;
            AnnoucementTime = 0;
            Schedule("PlayAnnouncementSound", 1.5f);
        } else {
            // Too slow (the third kill came in the frame the window closed): the window starts
            // over, or it would never reopen and no later streak could be announced.
            if (AnnoucementTime > 30) {
                EnemyKills = 0;
                AnnoucementTime = 0;
            }
            SingleAnnouncementTime = 0;
            loneFighterTest = false;
        }
    } else if (AnnoucementTime > 30) {
        // One or two kills that did not become three within 30 seconds are dropped. The other
        // timer is left running, so a slow single kill does not postpone the control-point line.
        EnemyKills = 0;
        AnnoucementTime = 0;
    } else if (EnemyKills == 2) {
        SingleAnnouncementTime = 0;
        loneFighterTest = false;
    }
    if (loneFighterTest && SingleAnnouncementTime >= 35 && !levelFinished) {
        SingleAnnouncementTime = 0;
        audio::PlayOnce(ASWarnings.get(), DefendTheControlPoint);
    }
}

// The cap is three enemies, or fewer near the end of a level: with 20 to kill and 18 dead it is 2,
// so no more appear than are still needed.
void GameManager::SpawnEnemy() {
    const int cap = endlessMode ? 3 : std::min(LevelTotalEnemies - levelKilledEnemies, 3);
    // Reaching the cap clears ShouldSpawn and sets the wait to one second. From then on the
    // five-second wait below no longer applies, and a gap left by a dead enemy is filled quickly.
    if (enemiesCount >= cap || (!endlessMode && (!SpawnEnemies || levelFinished))) {
        ShouldSpawn = false;
        randSpawnTime = 1;
        return;
    }
    // Applies while the first group is still building up: once one enemy is out, the next ones
    // come five seconds apart.
    if (enemiesCount >= 1 && ShouldSpawn) randSpawnTime = 5;
    enemyTime += sv::Time().FrameTime();
    if (enemyTime < static_cast<float>(randSpawnTime)) return;
    sv::Transform* points = enemySpawnPoints.get();
    sv::Transform* player = Player.get();
    if (!points || points->childCount() == 0 || Enemies.empty()) return;
    // A point refused below returns with enemyTime untouched, so the next frame draws again. That
    // spreads the search over frames instead of looping, and it waits as long as no point fits.
    sv::Transform* point = points->GetChild(sv::Rng().Range(0, points->childCount()));
    const sv::Vector3 at = point->position();
    // Enemies never appear in view, nor right next to the player.
    if (player) {
        sv::Vector3 vp;
        sv::Transform* camHolder = player->GetChild(0);
        // Viewport coordinates from 0 to 1 on both axes lie on the screen. Walls are not
        // considered, so a point hidden behind one is refused too.
        if (camHolder && ViewportPoint(camHolder->object(), at, vp) && vp.x >= 0 && vp.x <= 1 && vp.y >= 0 &&
            vp.y <= 1)
            return;
        if (glm::distance(at, player->position()) <= 10.0f) return;
    }
    // Reset only after a point is accepted. With the wait at 0, a further free place is filled on
    // the next frame unless the line above sets it back to 5.
    enemyTime = 0;
    randSpawnTime = 0;
    ++enemiesCount;
    const sv::Prefab& enemy = Enemies[static_cast<size_t>(sv::Rng().Range(0, static_cast<int>(Enemies.size())))];
    enemies::MarkLiveEnemy(sv::Spawn(enemy, at, enemy.rotation));
}

// Watches a picked-up weapon until it is spent, then gives its Guns entry the saved counts back
// and returns to the player's own weapon. If several flags are set, the first in this order is
// handled.
void GameManager::PickedUpWeaponExpiry() {
    int weapon = -1;
    std::array<int, 2>* saved = nullptr;
    bool* flag = nullptr;
    if (isScarPickedUp) {
        weapon = 6, saved = &ScarBulletsCount, flag = &isScarPickedUp;
    } else if (isCarbinPickedUp) {
        weapon = 8, saved = &CarbinBulletsCount, flag = &isCarbinPickedUp;
    } else if (isAkPickedUp) {
        weapon = 9, saved = &AkBulletsCount, flag = &isAkPickedUp;
    }
    if (weapon < 0) return;
    ++frames;
    // The ammunition is looked up on every tenth frame only. The counter restarts after an expiry.
    if (frames % 10 != 0) return;
    if (weapon >= static_cast<int>(Guns.size())) return;
    auto* gun = Guns[static_cast<size_t>(weapon)].get();
    auto* reload = gun ? gun->Get<WeaponReloadSystem>() : nullptr;
    if (!reload || reload->bulletCount > 0 || reload->clipCount > 0) return;
    *flag = false;
    frames = 0;
    // The saved pair holds the loaded bullets first and the clips second.
    reload->SetBulletCount((*saved)[0]);
    reload->SetClipCount((*saved)[1]);
    activateOrgActivatedWeapon();
}

// The kill must be counted first, because the difficulty tier and the kill text both read
// levelKilledEnemies.
void GameManager::OnEnemyDestroy(int num, bool killedByPlayer) {
    UpdateTotalKills(num, killedByPlayer);
    EndlessModeIncreaseEnemyDifficulty();
    if (!multiplayerMode) WriteKillText();
    // Each death eases the heavy-fire count by 4. It can go below zero, in which case
    // HeavyFireWarning's timer pauses until new hits bring it back to 1.
    bulletHitCount -= 4;
    ++EnemyKills;
    // Counts enemies that die while this gun is shown, not shots fired. The size test comes first
    // because the list may be shorter.
    if (Guns.size() > 13 && Guns[13] && Guns[13]->activeSelf()) ++UsedSRS;
}

// Type 0 counts toward this match's own kills. Other types go to the MultiplayerMode component, if
// there is one, which is told whether the type was 1.
void GameManager::UpdateTotalKills(int enemyType, bool killedByPlayer) {
    if (enemyType == 0) {
        // Once the match is decided and paid, a late death counts no more.
        if (!levelFinished) ++levelKilledEnemies;
    } else if (auto* mm = Get<MultiplayerMode>()) {
        mm->UpdatePlayerKills(enemyType == 1, killedByPlayer);
    }
}

// The tier is a spawn child index. A negative tier, or a child without a record, leaves the
// current shooting values in force.
void GameManager::EndlessModeIncreaseEnemyDifficulty() {
    const int tier = match::DifficultyTier(levelKilledEnemies);
    if (tier < 0) return;
    if (LevelStats* s = SpawnStats(tier)) CopyShootingParameters(*s);
}

void GameManager::DropWeapon() {
    // A negative index turns into a huge unsigned number, so the single size check below rejects
    // it as well.
    const size_t i = static_cast<size_t>(droppedWeaponIndex);
    sv::Transform* player = Player.get();
    if (!player || i >= PlayerDeathDropWeapons.size()) return;
    const sv::Prefab& tmpl = PlayerDeathDropWeapons[i];
    auto& drop = sv::Spawn(tmpl, player->position(), tmpl.rotation);
    // The drop takes the scale of the matching gun, so both lists must use the same weapon
    // numbers. It is gone after three seconds, before the failed panel opens.
    if (i < Guns.size() && Guns[i]) drop.transform().SetLocalScale(Guns[i]->transform().localScale());
    sv::Destroy(drop, 3.0f);
}

void GameManager::PlayPainSfx() {
    if (const Clip* c = sv::Rng().PickFrom(painSfx)) audio::PlayOnce(PlayerPainAS.get(), *c);
}

void GameManager::PlaySfx(int num) {
    switch (num) {
        case 1:
            if (const Clip* c = sv::Rng().PickFrom(HeadShots)) audio::PlayOnce(AS.get(), *c);
            break;
        case 2: audio::PlayOnce(AS.get(), ReloadingSound); break;
        case 3: {
            auto* as = AS.get();
            // A busy source is left alone, so repeated trigger pulls on an empty weapon do not
            // pile up clicks.
            if (!as || audio::IsPlaying(as)) break;
            // Only when exactly one of the source's own clip and the empty click is set.
            if (audio::HasClip(as) != audio::IsSet(OutOfAmmo)) audio::PlayOnce(as, OutOfAmmo);
            break;
        }
        case 4:
            if (const Clip* c = sv::Rng().PickFrom(ReloadSound)) audio::PlayOnce(AS.get(), *c);
            break;
        default: break;
    }
}

// Assigns the clip to the source and starts it, replacing the clip set before.
// PlayUISoundReaptidly plays a clip without assigning it.
void GameManager::PlayUISound(const Clip& clip) {
    if (auto* s = UIsoundAS.get()) {
        audio::SetClip(s, clip);
        audio::Play(s);
    }
}

void GameManager::PlayUISoundReaptidly(const Clip& clip) { audio::PlayOnce(UIsoundAS.get(), clip); }

void GameManager::SelectGun(int num) {
    if (num < 0 || num >= static_cast<int>(Guns.size())) return;
    if (Shown(Guns[static_cast<size_t>(num)])) return;
    if (selectRoutine_.valid()) StopRoutine(selectRoutine_);
    selectRoutine_ = StartRoutine(OnSelectWeapon(num));
}

// isSelect is raised for the 0.3 seconds before the swap. The inventory is held as a reference and
// tested again after the wait, because it may have been destroyed meanwhile.
sv::Routine GameManager::OnSelectWeapon(int num) {
    auto* inventory = Player ? Player->object().GetInChildren<PlayerInventory>(true) : nullptr;
    sv::Ref<PlayerInventory> inv(inventory);
    if (inv) inv->isSelect = true;
    co_await sv::Seconds(0.3);
    if (inv) inv->isSelect = false;
    for (auto& g : Guns) Show(g, false);
    // While a picked-up weapon is in use the original index is kept, so that
    // activateOrgActivatedWeapon can return to it. droppedWeaponIndex below follows every change,
    // since DropWeapon needs the gun actually held.
    if (!isScarPickedUp && !isCarbinPickedUp && !isAkPickedUp) orgActivedWeaponIndex = num;
    droppedWeaponIndex = num;
    Show(Guns[static_cast<size_t>(num)], true);
    if (auto* c = crossHair ? crossHair->Get<Crosshair>() : nullptr) c->ActiveWeapon();
    if (isPickedUpWeapon)
        if (const Clip* c = sv::Rng().PickFrom(RifleSound)) audio::PlayOnce(AS.get(), *c);
    isPickedUpWeapon = false;
    audio::PlayOnce(AS.get(), switchWeapon);
}

void GameManager::activateOrgActivatedWeapon() {
    Show(GunHolder3, false);
    SelectGun(orgActivedWeaponIndex);
}

// The grenade disappears at once, while SelectGun shows the earlier weapon only after its delay.
void GameManager::activatePreWeapon() {
    fireBomb = false;
    Show(Gernade, false);
    SelectGun(preActivatedGunNum);
}

// Without a GunSelection instance nothing is applied, and the guns stay as the scene has them.
void GameManager::GetEquippedWeapons() {
    // The weapon panel reads the saved slots, marks them and applies them (its Done).
    if (auto* sel = GunSelection::instance.get()) sel->ApplySavedLoadout();
}
