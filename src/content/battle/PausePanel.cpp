// The pause panel: the level's objectives with what has been done so far, and the ways on
// (resume, settings, leave).
#include "content/battle/BattleUi.hpp"
#include "content/battle/MatchPanels.hpp"
#include "match/GameManager.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::battle {

using sv::Vector2;

void FurnishPausePanel(GameManager& gm) {
    sv::SceneObject* panel = gm.pausePanel.get();
    if (!panel) return;
    if (auto* bg = panel->Get<sv::Image>()) bg->color = {0.02f, 0.03f, 0.05f, 0.82f};
    // Content (child 1): 0 and 1 headings, 2 the divider, 3 the objectives (its first child the
    // text), 4 a spacer, 5 the progress (child 0 the labels, child 4 the values). Endless hides
    // the objective text and both progress columns.
    sv::Transform& content = panel->transform().GetChild(1)->object().transform();
    auto& frame = *content.object().Get<sv::UiRect>();
    Place(frame, {0.5f, 0.5f}, {0, 10}, {1180, 330});
    auto& card = content.object().AddComponent<sv::Image>();
    card.sprite = "panel";
    card.color = {1, 1, 1, 0.07f};
    card.catchesPointer = false;
    const sv::Color heading{1.0f, 0.72f, 0.25f, 1};
    auto& h0 = MakeText(content, "ObjectivesHeading", "OBJECTIVES", 22, {0, 1}, {30, -20}, {540, 32},
                        sv::TextAlign::MiddleLeft);
    h0.Get<sv::Text>()->color = heading;
    auto& h1 = MakeText(content, "ProgressHeading", "PROGRESS", 22, {1, 1}, {-20, -20}, {540, 32},
                        sv::TextAlign::MiddleLeft);
    h1.Get<sv::Text>()->color = heading;
    auto& divider = MakeImage(content, "Divider", "white", {1, 1, 1, 0.15f}, {0.5f, 1}, {15, -60}, {2, 250});
    divider.Get<sv::Image>()->catchesPointer = false;
    auto& objectives = sv::CreateRect("Objectives", content, {560, 250});
    Place(objectives, {0, 1}, {30, -60}, {560, 250});
    gm.objectiveText = &MakeText(objectives.object().transform(), "ObjectiveText", "", 21, {0.5f, 0.5f},
                                 {0, 0}, {560, 250}, sv::TextAlign::UpperLeft);
    sv::CreateRect("Spacer", content, {10, 10});
    auto& progress = sv::CreateRect("Progress", content, {540, 250});
    Place(progress, {1, 1}, {-20, -60}, {540, 250});
    sv::Transform& p = progress.object().transform();
    gm.objectiveAchievedTxt =
        &MakeText(p, "AchievedText", "", 21, {0, 0.5f}, {0, 0}, {400, 250}, sv::TextAlign::UpperLeft);
    for (int i = 1; i <= 3; ++i) sv::CreateRect("Gap" + std::to_string(i), p, {1, 1});
    gm.objectiveKilledText =
        &MakeText(p, "KilledText", "", 21, {1, 0.5f}, {0, 0}, {140, 250}, sv::TextAlign::UpperRight);
    gm.objectiveKilledText->Get<sv::Text>()->color = {0.55f, 1.0f, 0.6f, 1};
    for (sv::SceneObject* t :
         {gm.objectiveText.get(), gm.objectiveAchievedTxt.get(), gm.objectiveKilledText.get()})
        t->Get<sv::Text>()->lineSpacing = 1.35f;

    // The team match's pause panel shows its own standings; its way back is the same command.
    if (sv::SceneObject* tdm = gm.TDMpausePanel.get()) {
        auto& back = MakeButton(tdm->transform(), "TDMResume", "RESUME", {0.5f, 0}, {0, 95}, {220, 64});
        SendsCommand(back, "Resume");
    }
    struct ButtonLine {
        const char* command;
        const char* label;
    } buttons[] = {{"Resume", "RESUME"}, {"Settings", "SETTINGS"}, {"Exit", "EXIT"}};
    float x = -250;
    for (const ButtonLine& b : buttons) {
        auto& button = MakeButton(panel->transform(), b.command, b.label, {0.5f, 0}, {x, 95}, {220, 64});
        SendsCommand(button, b.command);
        x += 250;
    }
}

}  // namespace content::battle
