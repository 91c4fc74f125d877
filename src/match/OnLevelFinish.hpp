#pragma once
// The results screen on the complete and failed panels: the match's tallies count up one
// after another, the experience bar runs from the old progress to the new one, a new player
// level is announced, and the shown reward can be doubled once through a rewarded advert.
#include <array>

#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

namespace sv {
class Slider;
}

class OnLevelFinish : public sv::Component {
  public:
    sv::Ref<sv::SceneObject> enmiesKilledScore, enemiesKilledCount, headShotsScore, headShotsCount,
        cashPickupsScore, CashPickupsCount, TimeRemainingCount, timeRemainingScore, totalReward;
    // Result rows revealed one after another: kills, headshots, coin pickups, time (the total on
    // a failed panel), the experience block.
    std::array<sv::Ref<sv::SceneObject>, 5> panelElements;
    int totalKillsScore = 0, totalHeadShotsScore = 0, totalCashScore = 0, totalTimeScore = 0,
        totalRewardScore = 0;
    int count = 0;
    sv::Ref<sv::SceneObject> MissionNum, PlayerLevelText, PlayerLevelProgressText;
    sv::Ref<sv::Slider> playerLevelSlider;
    bool compPanel = false;
    sv::Ref<sv::SceneObject> CompilationStats;

    // Credits the shown total, then doubles the number on screen.
    void DoubleReward();
    void ExecuteFunc();

    // True once every tally (and, on the complete panel, the experience bar) has finished.
    bool finished() const { return finished_; }

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    bool FailedPanel() const;
    sv::Routine StartKills();
    sv::Routine CountTally(sv::Ref<sv::SceneObject> text, int OnLevelFinish::*target);
    sv::Routine Experience();
    sv::Routine ProgressSound();
    void Next();
    void ShowChildren(int element, bool shown);
    bool finished_ = false;
};
