#include "content/battle/BattleUi.hpp"
#include "content/battle/Hud.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::battle {

using sv::Vector2;

void BuildHudPanels(Hud& h, sv::Transform& c) {
    h.preComplete = &MakePanel(c, "PreLevelCompletePanel", "MISSION COMPLETE");
    h.preFailed = &MakePanel(c, "PreLevelFailedPanel", "MISSION FAILED");
    // The pre-failed title the endless game-over rewrites is child 1's child 0.
    MakeText(h.preFailed->transform().GetChild(1)->object().transform(), "Title", "MISSION FAILED", 40,
             {0.5f, 0.5f}, {0, 0}, {700, 60});
    h.complete = &MakePanel(c, "CompletePanel", "LEVEL COMPLETE");
    h.star2 = &MakeImage(h.complete->transform(), "Star2", "star", sv::Color::Yellow(), {0.5f, 1}, {0, -150},
                         {60, 60});
    h.star3 = &MakeImage(h.complete->transform(), "Star3", "star", sv::Color::Yellow(), {0.5f, 1}, {80, -150},
                         {60, 60});
    h.star2->SetActive(false);
    h.star3->SetActive(false);
    h.failed = &MakePanel(c, "FailedPanel", "LEVEL FAILED");
    // Child 1 carries the text the endless game-over rewrites; child 2 is the retry hint.
    h.failed->transform().GetChild(1)->object().AddComponent<sv::Text>().SetText("LEVEL FAILED");
    MakeText(h.failed->transform(), "Hint", "Try again", 24, {0.5f, 0}, {0, 60}, {400, 40});
    h.pause = &MakePanel(c, "PausePanel", "PAUSED");
    {
        // Objective layout of the pause panel's content: child 3 holds the objective text,
        // child 5 the achievements (children 0 and 4 are the endless-hidden pair).
        sv::Transform& content = h.pause->transform().GetChild(1)->object().transform();
        for (int i = 0; i < 6; ++i) sv::CreateRect("Row" + std::to_string(i), content, {700, 60});
        MakeText(content.GetChild(3)->object().transform(), "ObjectiveText", "", 20, {0, 1}, {0, 0},
                 {700, 60}, sv::TextAlign::UpperLeft);
        sv::Transform& row5 = content.GetChild(5)->object().transform();
        for (int i = 0; i < 5; ++i)
            MakeText(row5, ("Stat" + std::to_string(i)).c_str(), "", 20, {0, 1}, {0, -24.0f * i}, {700, 24},
                     sv::TextAlign::UpperLeft);
    }
    h.tdmPause = &MakePanel(c, "TDMPausePanel", "PAUSED");
    h.settings = &MakePanel(c, "SettingsPanel", "SETTINGS");
    h.exitPanel = &MakePanel(c, "ExitPanel", "LEAVE THE MATCH?");
    h.levelUp = &MakePanel(c, "LevelUpPanel", "LEVEL UP");
    h.reward = &MakePanel(c, "RewardPanel", "SUPPLY DROP");
    h.selectGuns = &MakePanel(c, "SelectGunsPanel", "WEAPONS");
    // The first match's hint: a strip under the clock, never a screen over the fight.
    {
        auto& tut = MakeImage(c, "TutorialPanel", "panel", {0, 0, 0, 0.45f}, {0.5f, 1}, {0, -78}, {760, 96});
        tut.Get<sv::Image>()->catchesPointer = false;
        MakeText(tut.transform(), "Title", "HOW TO PLAY", 22, {0.5f, 1}, {0, -6}, {740, 30});
        MakeText(tut.transform(), "Text",
                 "Move: left stick or W A S D    Look: right side or mouse\n"
                 "Fire: fire button or left click    Reload: R    Weapons: 1 2 3",
                 18, {0.5f, 0}, {0, 8}, {740, 56});
        tut.SetActive(false);
        h.tutorial = &tut;
    }
    h.standardBanner =
        &MakeImage(c, "StandardBannerArea", "banner", {0, 0, 0, 0.3f}, {0.5f, 1}, {0, 0}, {468, 60});
    h.adaptiveBanner =
        &MakeImage(c, "AdaptiveBannerArea", "banner", {0, 0, 0, 0.3f}, {0.5f, 1}, {0, 0}, {1280, 90});
    h.standardBanner->SetActive(false);
    h.adaptiveBanner->SetActive(false);
}

}  // namespace content::battle
