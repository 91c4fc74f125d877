// The match's pause, settings and weapon-panel commands, the objective display on the pause
// panel, the in-match settings panel and the in-game aim-assist and auto-fire toggles.
#include <algorithm>
#include <cmath>

#include "enemies/NPC.hpp"
#include "match/GameManager.hpp"
#include "menus/GunSelection.hpp"
#include "match/LevelStats.hpp"
#include "match/MatchPlatform.hpp"
#include "match/Objectives.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/RefSteps.hpp"
#include "platform/ui/Slider.hpp"
#include "player/LookAtScript.hpp"
#include "services/AdsManager.hpp"
#include "services/Analytics.hpp"

namespace {
namespace key = menus::prefkey;

using sv::Show;
using sv::Shown;
void Toggle(const sv::Ref<sv::SceneObject>& obj) {
    if (auto* o = obj.get()) o->SetActive(!o->activeSelf());
}
void SetTimeScale(float s) {
    sv::Time().SetTimeScale(s);
}
// The fallback is what gets used, and on Save even stored, when the panel has no such slider.
float SliderValue(const sv::Ref<sv::Slider>& s, float otherwise) {
    const sv::Slider* slider = s.get();
    return slider ? slider->value() : otherwise;
}
void SetSlider(const sv::Ref<sv::Slider>& s, float v) {
    // Set without notifying, so filling the panel does not set off the slider's change handler.
    // Code that also wants the volume changed must set it itself, as "Default" does.
    if (auto* slider = s.get()) slider->SetValueWithoutNotify(v);
}

// Settings as the game uses them: a damaged or hand-edited value never reaches the mixer or the
// look speed out of range.
float SavedVolume(std::string_view k) {
    return std::clamp(sv::Preferences().GetFloat(k), 0.0f, 1.0f);
}
float SavedSensitivity() {
    const float s = sv::Preferences().GetFloat(key::Sensitivity);
    // The finite test comes first because clamp would hand a NaN straight back. So NaN gives 1, 0
    // gives 0.05 and 25 gives 10.
    return std::isfinite(s) ? std::clamp(s, 0.05f, 10.0f) : 1.0f;
}

void PauseScreenBanners(GameManager& gm) {
    Show(gm.standardBannerArea, false);
    Show(gm.adpativeBannerArea, true);
    if (auto* ads = AdsManager::instance.get()) {
        // Everything is hidden first so that no banner of the previous layout stays up beside the
        // new ones. StandardBanners swaps back the same way on resume.
        ads->hideAllBanners();
        ads->showFullAdaptiveBannerTop();
        ads->showRectangleBannerBottomLeft();
    }
}
void StandardBanners(GameManager& gm) {
    Show(gm.standardBannerArea, true);
    Show(gm.adpativeBannerArea, false);
    if (auto* ads = AdsManager::instance.get()) {
        ads->hideAllBanners();
        ads->showBannerTop();
    }
}

}  // namespace

void GameManager::OnAppPause(bool paused) {
    // Only a running match: a decided one, or one already held by a panel, stays as it is.
    if (!paused || levelFinished || sv::Time().TimeScale() <= 0) return;
    ButtonClick("Pause");
}

// Returns true when the name was one of its own. ButtonClick asks here first and stops on true, so
// a name handled here never reaches the branches there.
bool GameManager::PauseCommand(const std::string& name) {
    if (name == "SelectGun") {
        GunSelection::OpenPanel();
    } else if (name == "CloseGuns") {
        PlayUISound(mainClickSound);
        SetTimeScale(1);
        Show(SelectGunsPanel, false);
    } else if (name == "Pause") {
        PlayUISound(mainClickSound);
        SetTimeScale(0);
        if (multiplayerMode) {
            // In multiplayer the TDMAs source gives way to the music while the panel is up;
            // "Resume" undoes both.
            if (auto* s = TDMAs.get()) s->Pause();
            audio::Play(MusicAS.get());
            Show(TDMpausePanel, true);
        } else {
            Show(pausePanel, true);
            FillObjectives();
        }
        PauseScreenBanners(*this);
        if (auto* ads = AdsManager::instance.get()) ads->showInterstitial();
        Analytics::LogEvent("User_Paused_Level");
    } else if (name == "Resume") {
        SetTimeScale(1);
        PlayUISound(mainClickSound);
        Show(pausePanel, false);
        if (multiplayerMode) {
            if (auto* s = TDMAs.get()) s->UnPause();
            if (auto* m = MusicAS.get()) m->Stop();
            Show(TDMpausePanel, false);
        }
        StandardBanners(*this);
    } else if (name == "Settings") {
        PlayUISound(mainClickSound);
        Show(settingsPanel, true);
        // Refilled from the saved settings on each opening, so slider edits dropped with "Cancel"
        // do not come back.
        LoadSettingsPanel();
        SetTimeScale(0);
    } else if (name == "Cancel") {
        SetTimeScale(1);
        PlayUISound(backClickSound);
        Show(settingsPanel, false);
        // The sliders change these two volumes live, so leaving without saving has to put the
        // stored ones back.
        audio::SetVolume(MusicAS.get(), SavedVolume(key::MusicVolume));
        audio::SetVolume(UIsoundAS.get(), SavedVolume(key::SoundVolume));
    } else if (name == "Default") {
        // Changes only the panel and the two live volumes. Nothing is stored until "Save", and
        // "Cancel" still returns to the saved volumes.
        PlayUISound(mainClickSound);
        Show(aimAssistTick, true);
        Show(staticJoyStickTick, true);
        Show(dynamicJoyStickTick, false);
        SetSlider(senstivitySlider, 1);
        SetSlider(MusicSlider, 0.6f);
        SetSlider(SoundSlider, 1);
        audio::SetVolume(UIsoundAS.get(), 1);
        audio::SetVolume(MusicAS.get(), 0.6f);
    } else if (name == "Save") {
        SetTimeScale(1);
        PlayUISound(mainClickSound);
        SaveSettingsPanel();
    } else if (name == "AimAssist") {
        Toggle(aimAssistTick);
    } else if (name == "AutoShoot") {
        Toggle(autoShootTick);
    } else if (name == "StaticJoystick") {
        // Read before either tick changes, since both new states derive from it: static on becomes
        // static off and dynamic on, and the next press reverses that.
        const bool wasStatic = Shown(staticJoyStickTick);
        Show(staticJoyStickTick, !wasStatic);
        Show(dynamicJoyStickTick, wasStatic);
    } else if (name == "AimAssistGamePlay") {
        // The in-match toggles apply and save at once, unlike the panel's ticks, which wait for
        // "Save".
        Toggle(aimAssistGamePlay);
        SetAimAssistEverywhere(Shown(aimAssistGamePlay));
    } else if (name == "AutoShootGamePlay") {
        Toggle(autoShootGamePlay);
        SetAutoShoot(Shown(autoShootGamePlay));
    } else {
        return false;
    }
    return true;
}

// Saves the choice, then brings the player's look script and the AI objects now in the world into
// line with it.
void GameManager::SetAimAssistEverywhere(bool on) {
    sv::Preferences().SetInt(key::Tick, on ? 1 : 0);
    if (sv::Transform* p = Player.get())
        if (auto* look = p->object().GetInChildren<LookAtScript>(true)) look->isAimAssistOn = on;
    for (sv::SceneObject* ai : sv::engine().world.FindAllWithTag("AI")) {
        if (auto* npc = ai->Get<NPC>()) {
            npc->SetAimAssist(on);
        } else if (sv::Transform* box = ai->transform().Find("AimAssist")) {
            box->object().SetActive(on);
        }
    }
}

void GameManager::SetAutoShoot(bool on) {
    sv::Preferences().SetInt(key::Tick2, on ? 1 : 0);
    shouldAutoShoot = on;
    // The fire buttons are the inverse of the setting: with auto-fire on they are hidden.
    for (auto& b : fireBtns) Show(b, !on);
}

void GameManager::FillObjectives() {
    const LevelStats* s = CurrentLevelStats();
    // Without level stats, or in endless mode, the texts keep whatever they last showed.
    if (!s || endlessMode) return;
    match::ObjectiveProgress d;
    d.killed = levelKilledEnemies;
    d.headShots = headShots;
    // LevelTotalTime is treated as the time left: with levelTime 300 and 180 remaining, 120 counts
    // as consumed.
    d.timeConsumed = levelTime - LevelTotalTime;
    d.health = PlayerHealthValue();
    d.usedGrenades = UsedGrenades;
    d.usedMedkits = UsedMedkits;
    d.usedLauncher = Usedlauncher;
    d.usedSRS = UsedSRS;
    const match::ObjectiveTexts t = match::BuildObjectives(*s, d);
    SetText(objectiveText.get(), t.objective);
    SetText(objectiveAchievedTxt.get(), t.achieved);
    SetText(objectiveKilledText.get(), t.killed);
}

void GameManager::LoadSettingsPanel() {
    auto& prefs = sv::Preferences();
    Show(aimAssistTick, prefs.GetInt(key::Tick) == 1);
    Show(autoShootTick, prefs.GetInt(key::Tick2) == 1);
    const int style = prefs.GetInt(key::StaticJoystick);
    // 1 is static and 2 is dynamic, as SaveSettingsPanel writes them. Any other value leaves both
    // ticks as they stand.
    if (style == 1 || style == 2) {
        Show(staticJoyStickTick, style == 1);
        Show(dynamicJoyStickTick, style == 2);
    }
    SetSlider(senstivitySlider, SavedSensitivity());
    SetSlider(SoundSlider, SavedVolume(key::SoundVolume));
    SetSlider(MusicSlider, SavedVolume(key::MusicVolume));
}

// Applies and stores the panel in a fixed order: the in-match toggles in step 4 are read from the
// preferences that steps 2 and 3 have just written, so they must not move ahead of them. The panel
// is hidden last.
void GameManager::SaveSettingsPanel() {
    auto& prefs = sv::Preferences();
    // 1.
    changeMouseSensitivity();
    // 2, 3.
    SetAimAssistEverywhere(Shown(aimAssistTick));
    SetAutoShoot(Shown(autoShootTick));
    // 4.
    Show(aimAssistGamePlay, prefs.GetInt(key::Tick) == 1);
    Show(autoShootGamePlay, prefs.GetInt(key::Tick2) == 1);
    // 5.
    const bool staticControls = Shown(staticJoyStickTick);
    // Stick and trackpad switch as a pair, so one control style is up at a time.
    prefs.SetInt(key::StaticJoystick, staticControls ? 1 : 2);
    Show(staticJoyStick, staticControls);
    Show(staticTrackPad, staticControls);
    Show(dynamicJoyStick, !staticControls);
    Show(dynamicTrackPad, !staticControls);
    // 6.
    prefs.SetFloat(key::MusicVolume, std::clamp(SliderValue(MusicSlider, 0.6f), 0.0f, 1.0f));
    prefs.SetFloat(key::SoundVolume, std::clamp(SliderValue(SoundSlider, 1.0f), 0.0f, 1.0f));
    // One sound level is shared by the interface, match, warning and pain sources; the music has
    // its own.
    const float sound = prefs.GetFloat(key::SoundVolume);
    audio::SetVolume(MusicAS.get(), prefs.GetFloat(key::MusicVolume));
    for (auto* s : {UIsoundAS.get(), AS.get(), ASWarnings.get(), PlayerPainAS.get()})
        audio::SetVolume(s, sound);
    // TDMAs runs at half the sound level, with a step at the top. Sound 0.8 gives 0.4, while 1.0
    // gives 0.5 and is lifted to 0.6; as sound is capped at 1, only full volume gets the lift.
    float h = sound * 0.5f;
    if (h >= 0.5f) h += 0.1f;
    audio::SetVolume(TDMAs.get(), h);
    // 7.
    Show(settingsPanel, false);
}

// A preview while dragging: nothing is stored, and "Save" or "Cancel" settles the final volume.
void GameManager::onMusicSliderValueChange() {
    audio::SetVolume(MusicAS.get(), SliderValue(MusicSlider, 0.6f));
}

void GameManager::onSoundValueChange() {
    audio::SetVolume(UIsoundAS.get(), SliderValue(SoundSlider, 1.0f));
}

void GameManager::changeMouseSensitivity() {
    const sv::Slider* slider = senstivitySlider.get();
    // Without a slider both the look speed and the stored value stay as they are; no fallback is
    // written, unlike the volumes.
    if (!slider) return;
    const float s = slider->value();
    if (sv::Transform* p = Player.get()) SetLookSensitivity(p->object(), s);
    sv::Preferences().SetFloat(key::Sensitivity, s);
}
