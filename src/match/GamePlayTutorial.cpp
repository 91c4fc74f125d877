/*
 * Freezes the match shortly after being enabled, then moves on one step per OK press. No step
 * counter is kept: the current step is read from which arrow is showing, so the scene must start
 * with the first arrow visible. The last press restarts time, saves the finished flag and hides
 * the guide.
 */
#include "match/GamePlayTutorial.hpp"

#include "match/MatchPlatform.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"

namespace {
bool Shown(const std::vector<sv::Ref<sv::SceneObject>>& list, size_t i) {
    // A short list or empty entry counts as not shown, so OnClickOK falls through to its ending
    // and time runs again.
    return i < list.size() && list[i] && list[i]->activeSelf();
}
void Show(const std::vector<sv::Ref<sv::SceneObject>>& list, size_t i, bool shown) {
    if (i < list.size())
        if (auto* o = list[i].get()) o->SetActive(shown);
}
}  // namespace

void GamePlayTutorial::OnCreate() {
    Expose("Delay", &GamePlayTutorial::Delay);
}

void GamePlayTutorial::OnEnabled() {
    Schedule("Delay", 0.1f);
}

void GamePlayTutorial::Delay() {
    sv::Time().SetTimeScale(0);
}

void GamePlayTutorial::OnClickOK() {
    if (Shown(Arrows, 0)) {
        Show(Arrows, 0, false);
        Show(Arrows, 1, true);
        Show(BackPanels, 0, false);
        Show(BackPanels, 1, true);
        SetText(txt.get(), "Weapons Inventory...!");
    } else if (Shown(Arrows, 1)) {
        Show(Arrows, 1, false);
        for (size_t i = 2; i <= 4; ++i) Show(Arrows, i, true);
        Show(BackPanels, 1, false);
        Show(BackPanels, 2, true);
        SetText(txt.get(), "Change Weapons Here...!");
    } else {
        // A press before the pause came in must not leave it to pause a finished guide.
        if (IsScheduled("Delay")) CancelScheduled("Delay");
        sv::Time().SetTimeScale(1);
        sv::Preferences().SetInt(menus::prefkey::GamePlayTutorial, 1);
        object().SetActive(false);
    }
}
