// The failed panel: why the mission ended, its tallies and the total reward (no time bonus).
#include "content/battle/BattleUi.hpp"
#include "content/battle/MatchPanels.hpp"
#include "match/GameManager.hpp"
#include "match/OnLevelFinish.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::battle {

// Both functions are defined in LevelCompletePanel.cpp and shared through these declarations
// instead of a header. The parameter types must match the definitions exactly, otherwise the
// program fails to link.
sv::SceneObject& ResultRow(sv::Transform& parent, const char* name, const char* label, float y,
                           sv::Ref<sv::SceneObject>* count, sv::Ref<sv::SceneObject>* score);
sv::SceneObject& TotalRewardText(sv::Transform& parent, float y);

// Reworks children 1 and 2 of the bare panel, then appends the results after them, so those two
// keep the indices other code finds them by. Does nothing when the panel isn't set.
void FurnishLevelFailedPanel(GameManager& gm) {
    sv::SceneObject* panel = gm.FailedPanel.get();
    if (!panel) return;
    sv::Transform& p = panel->transform();
    // Child 1 is the line the endless game-over rewrites, child 2 the hint it hides.
    if (sv::Transform* line = p.GetChild(1)) {
        Place(*line->object().Get<sv::UiRect>(), {0.5f, 1}, {0, -146}, {700, 40});
        if (auto* t = line->object().Get<sv::Text>()) {
            t->SetText("MISSION FAILED");
            t->fontSize = 26;
            t->alignment = sv::TextAlign::MiddleCenter;
            t->color = {1.0f, 0.45f, 0.35f, 1};
            t->catchesPointer = false;
        }
    }
    if (sv::Transform* hint = p.GetChild(2))
        Place(*hint->object().Get<sv::UiRect>(), {0.5f, 0}, {0, 190}, {500, 36});
    auto& results = panel->AddComponent<OnLevelFinish>();
    results.compPanel = false;
    results.MissionNum = &MakeText(p, "MissionNum", "", 24, {0.5f, 1}, {0, -190}, {500, 34});
    results.MissionNum->Get<sv::Text>()->color = {1.0f, 0.78f, 0.2f, 1};
    // Only three tallies are wired here, 40 units apart. The time and experience fields of the
    // results component are left unset by this function.
    auto& r0 = ResultRow(p, "KillsRow", "ENEMIES KILLED", -236, &results.enemiesKilledCount,
                         &results.enmiesKilledScore);
    auto& r1 =
        ResultRow(p, "HeadshotsRow", "HEADSHOTS", -276, &results.headShotsCount, &results.headShotsScore);
    auto& r2 = ResultRow(p, "CoinsRow", "COINS PICKED UP", -316, &results.CashPickupsCount,
                         &results.cashPickupsScore);
    // The total is the fourth row here.
    auto& r3 = sv::CreateRect("TotalRow", p, {640, 50});
    Place(r3, {0.5f, 1}, {0, -364}, {640, 50});
    // The helper hangs the amount from the top of its parent, which suits a whole panel. Inside
    // this 50-unit row it is placed again just below, centred vertically and 150 to the right.
    results.totalReward = &TotalRewardText(r3.object().transform(), 0);
    Place(*results.totalReward->Get<sv::UiRect>(), {0.5f, 0.5f}, {150, 0}, {240, 48});
    // An empty object fills the fifth place, where the complete panel has its experience row, so
    // the list has five entries on both panels.
    auto& xp = sv::CreateRect("NoExperience", p, {10, 10});
    results.panelElements = {&r0, &r1, &r2, &r3.object(), &xp.object()};
}

}  // namespace content::battle
