/*
 * Fills in the results panel and then plays its stages as a chain of routines. ExecuteFunc copies
 * the figures from GameManager, works out the scores, hides the rows and starts the kills tally.
 * Each CountTally raises count when it is done and calls Next, which reveals the next row and
 * starts the next stage, so only one tally runs at a time. The failed panel goes from the cash
 * tally straight to the total, while the complete panel counts the time and runs the experience
 * bar first.
 */
#include "match/OnLevelFinish.hpp"

#include "match/GameManager.hpp"
#include "match/MatchPlatform.hpp"
#include "match/MatchRules.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Format.hpp"
#include "platform/ui/RefSteps.hpp"
#include "platform/ui/Slider.hpp"

namespace {
namespace key = menus::prefkey;

using sv::Show;
}  // namespace

void OnLevelFinish::OnCreate() {
    Expose("ExecuteFunc", &OnLevelFinish::ExecuteFunc);
}

// The object's name alone decides which flow runs: without "Fail" in it, the time bonus is added
// and the experience stage is played. compPanel is a separate flag that controls the delay and
// CompilationStats, so the two have to agree on each panel.
bool OnLevelFinish::FailedPanel() const {
    return object().name().find("Fail") != std::string::npos;
}

void OnLevelFinish::OnEnabled() {
    // The panel can be shown more than once, and Next picks its stage from count, so a value left
    // from the last showing would start the chain in the middle.
    count = 0;
    finished_ = false;
    if (!compPanel) {
        ExecuteFunc();
        return;
    }
    // The complete panel waits for its star animation, which is longer with more stars.
    const GameManager* gm = GameManager::instance.get();
    const int stars = gm ? gm->TotalStars : 1;
    if (stars >= 3)
        Schedule("ExecuteFunc", 2.06f);
    else if (stars == 2)
        Schedule("ExecuteFunc", 1.22f);
    else if (stars == 1)
        Schedule("ExecuteFunc", 1.08f);
}

void OnLevelFinish::OnDisabled() {
    // A panel put away before its stars had played starts over when shown again.
    if (IsScheduled("ExecuteFunc")) CancelScheduled("ExecuteFunc");
}

// Switches the children and leaves the row object itself as it is. The index is not checked
// against the array, so callers must pass 0 to 4; an unset row is skipped.
void OnLevelFinish::ShowChildren(int element, bool shown) {
    sv::SceneObject* e = panelElements[static_cast<size_t>(element)].get();
    if (!e) return;
    for (sv::Transform* c : e->transform().children()) c->object().SetActive(shown);
}

void OnLevelFinish::ExecuteFunc() {
    const GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const bool failed = FailedPanel();
    // 1, 2.
    if (compPanel) Show(CompilationStats, true);
    for (int i = 0; i < 5; ++i) ShowChildren(i, false);
    Show(totalReward, false);
    // 3, 4, 5.
    SetText(MissionNum.get(), "MISSION     " + std::to_string(sv::engine().scenes.ActiveIndex() - 1) + "-" +
                                  std::to_string(gm->levelNum));
    SetText(enemiesKilledCount.get(), "x" + std::to_string(gm->levelKilledEnemies));
    SetText(headShotsCount.get(), "x" + std::to_string(gm->headShots));
    SetText(CashPickupsCount.get(), "x" + std::to_string(gm->cashPickUps));
    SetText(TimeRemainingCount.get(), match::ClockText(gm->LevelTotalTime));
    // 6.
    totalKillsScore = gm->levelKilledEnemies * 70;
    totalHeadShotsScore = gm->headShots * 35;
    totalCashScore = gm->cashPickUps * 70;
    totalTimeScore = static_cast<int>(gm->LevelTotalTime);
    // With 10 kills, 4 headshots, 3 pickups and a LevelTotalTime of 95.7 this is 700 + 140 + 210 +
    // 95 = 1145, the fraction of a second being cut off. A failed match leaves the 95 out and gets
    // 1050.
    totalRewardScore = totalKillsScore + totalHeadShotsScore + totalCashScore + (failed ? 0 : totalTimeScore);
    // 7.
    if (!failed) {
        ShowChildren(4, true);
        // The bar starts from the level and progress held before the match, the same values
        // Experience counts on from, so there is no jump when the animation begins.
        const int max = match::LevelThreshold(gm->prePlayerLevel);
        SetText(PlayerLevelText.get(), std::to_string(gm->prePlayerLevel));
        SetText(PlayerLevelProgressText.get(),
                std::to_string(gm->prePlayerLevelProgress) + "/" + std::to_string(max));
        if (auto* s = playerLevelSlider.get()) {
            s->SetMaxValue(static_cast<float>(max));
            s->SetValueWithoutNotify(static_cast<float>(gm->prePlayerLevelProgress));
        }
    }
    // 8.
    StartRoutine(StartKills());
}

sv::Routine OnLevelFinish::StartKills() {
    co_await sv::Seconds(0.2);
    ShowChildren(0, true);
    StartRoutine(CountTally(enmiesKilledScore, &OnLevelFinish::totalKillsScore));
}

// One step a frame, by 15, whatever the frame time; the last frame shows the target with
// separators. The target is read through the field, so a doubled total is what it ends on.
sv::Routine OnLevelFinish::CountTally(sv::Ref<sv::SceneObject> text, int OnLevelFinish::*target) {
    // A target of 100 shows 0, 15, 30 and so on to 90, one value a frame, and then 100 from the
    // line after the loop. A target of 0 still shows one frame of 0 before the chain goes on.
    for (int i = 0; i <= this->*target; i += 15) {
        SetText(text.get(), std::to_string(i));
        co_await sv::NextFrame();
    }
    SetText(text.get(), sv::format::N0(this->*target));
    // count is the number of finished tallies and selects the stage in Next, so it has to go up
    // before the call.
    ++count;
    Next();
}

// The case numbers are tallies already finished, not rows. On the failed panel the fourth tally is
// the total, so case 4 ends the show; on the complete panel the fourth is the time, the experience
// bar follows, and the total is the fifth.
void OnLevelFinish::Next() {
    const bool failed = FailedPanel();
    switch (count) {
        case 1:
            ShowChildren(1, true);
            StartRoutine(CountTally(headShotsScore, &OnLevelFinish::totalHeadShotsScore));
            break;
        case 2:
            ShowChildren(2, true);
            StartRoutine(CountTally(cashPickupsScore, &OnLevelFinish::totalCashScore));
            break;
        case 3:
            ShowChildren(3, true);
            if (failed) {
                Show(totalReward, true);
                StartRoutine(CountTally(totalReward, &OnLevelFinish::totalRewardScore));
            } else {
                StartRoutine(CountTally(timeRemainingScore, &OnLevelFinish::totalTimeScore));
            }
            break;
        case 4:
            if (failed) {
                finished_ = true;
            } else {
                StartRoutine(Experience());
                StartRoutine(ProgressSound());
            }
            break;
        case 5:
            if (!failed) {
                GameManager* gm = GameManager::instance.get();
                // The level-up is announced only after the total has been counted, by comparing
                // the saved level with the one held before the match.
                if (gm && sv::Preferences().GetInt(key::PlayerLevel) > gm->prePlayerLevel) gm->LevelUp();
                finished_ = true;
            }
            break;
        default:
            break;
    }
}

sv::Routine OnLevelFinish::Experience() {
    const GameManager* gm0 = GameManager::instance.get();
    if (!gm0) co_return;
    const int gained = gm0->levelKilledEnemies * 60 + gm0->headShots * 25;
    int level = gm0->prePlayerLevel;
    int progress = gm0->prePlayerLevelProgress;
    int max = match::LevelThreshold(level);
    // 10 kills and 4 headshots give 600 + 100 = 700 points, which is 70 frames of 10 points each.
    // A remainder below 10 is not animated: 225 points make 22 steps.
    for (int k = 0; k < gained / 10; ++k) {
        progress += 10;
        SetText(PlayerLevelProgressText.get(), std::to_string(progress) + "/" + std::to_string(max));
        if (progress >= max) {
            // Points beyond the threshold are not carried over in the animation. With a threshold
            // of 500, a progress of 495 steps to 505 and then to 0, not to 5.
            progress = 0;
            ++level;
            SetText(PlayerLevelText.get(), std::to_string(level));
            max = match::LevelThreshold(level);
        }
        if (auto* s = playerLevelSlider.get()) {
            s->SetMaxValue(static_cast<float>(max));
            s->SetValueWithoutNotify(static_cast<float>(progress));
        }
        co_await sv::NextFrame();
    }
    // The bar ends on what was saved, whatever it showed on the way.
    auto& prefs = sv::Preferences();
    const int savedLevel = prefs.GetInt(key::PlayerLevel);
    const int savedProgress = prefs.GetInt(key::PlayerLevelProgress);
    const int savedMax = match::LevelThreshold(savedLevel);
    if (auto* s = playerLevelSlider.get()) {
        s->SetMaxValue(static_cast<float>(savedMax));
        s->SetValueWithoutNotify(static_cast<float>(savedProgress));
    }
    SetText(PlayerLevelProgressText.get(), std::to_string(savedProgress) + "/" + std::to_string(savedMax));
    SetText(PlayerLevelText.get(), std::to_string(savedLevel));
    // Making totalReward active also ends the loop in ProgressSound, so the sound stops as the
    // total starts counting. It must therefore stay hidden until the bar has finished.
    Show(totalReward, true);
    StartRoutine(CountTally(totalReward, &OnLevelFinish::totalRewardScore));
}

// Runs beside Experience and repeats the progress clip every 0.03 seconds. It has no link to that
// routine other than the active state of totalReward, which ExecuteFunc switched off.
sv::Routine OnLevelFinish::ProgressSound() {
    while (!(totalReward.get() && totalReward->activeSelf())) {
        if (GameManager* gm = GameManager::instance.get()) gm->PlayUISoundReaptidly(gm->progressBarClip);
        co_await sv::Seconds(0.03);
    }
}

void OnLevelFinish::DoubleReward() {
    auto& prefs = sv::Preferences();
    // The credit comes before the doubling: with 1145 on screen, 1145 is added to the saved cash
    // and 2290 is shown. In the other order 2290 would be added.
    prefs.SetInt(key::Cash, prefs.GetInt(key::Cash) + totalRewardScore);
    totalRewardScore *= 2;
    SetText(totalReward.get(), sv::format::N0(totalRewardScore));
}
