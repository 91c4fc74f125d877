/*
 * Fills the HUD canvas with its full-screen panels, the first-match guide and two banner strips,
 * and keeps a reference to each in the Hud. BuildHud calls it after the readouts and controls are
 * made, so these lie over them, and afterwards looks in the tutorial reference for the guide's
 * arrows. Other code finds some texts by child position, so the order of creation matters.
 */
#include "content/battle/BattleUi.hpp"
#include "content/battle/Hud.hpp"
#include "content/battle/MatchPanels.hpp"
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
    // The second star stands on the panel's centre line and the third 80 units to its right; both
    // start hidden.
    h.star2 = &MakeImage(h.complete->transform(), "Star2", "star", sv::Color::Yellow(), {0.5f, 1}, {0, -150},
                         {60, 60});
    h.star3 = &MakeImage(h.complete->transform(), "Star3", "star", sv::Color::Yellow(), {0.5f, 1}, {80, -150},
                         {60, 60});
    h.star2->SetActive(false);
    h.star3->SetActive(false);
    h.failed = &MakePanel(c, "FailedPanel", "LEVEL FAILED");
    // Child 1 carries the text the endless game-over rewrites; child 2 is the retry hint.
    h.failed->transform().GetChild(1)->object().AddComponent<sv::Text>().SetText("LEVEL FAILED");
    // Must stay the first thing added to this panel after MakePanel, since its child index depends
    // on the order of creation.
    MakeText(h.failed->transform(), "Hint", "Try again", 24, {0.5f, 0}, {0, 60}, {400, 40});
    h.pause = &MakePanel(c, "PausePanel", "PAUSED");
    h.tdmPause = &MakePanel(c, "TDMPausePanel", "PAUSED");
    h.settings = &MakePanel(c, "SettingsPanel", "SETTINGS");
    h.exitPanel = &MakePanel(c, "ExitPanel", "LEAVE THE MATCH?");
    h.levelUp = &MakePanel(c, "LevelUpPanel", "LEVEL UP");
    h.reward = &MakePanel(c, "RewardPanel", "SUPPLY DROP");
    h.selectGuns = &MakePanel(c, "SelectGunsPanel", "WEAPONS");
    // The first match's guide, over the play and the HUD's controls.
    h.tutorial = &BuildTutorialOverlay(c);
    // Made after the panels, so the strips draw over them when shown.
    h.standardBanner =
        &MakeImage(c, "StandardBannerArea", "banner", {0, 0, 0, 0.3f}, {0.5f, 1}, {0, 0}, {468, 60});
    h.adaptiveBanner =
        &MakeImage(c, "AdaptiveBannerArea", "banner", {0, 0, 0, 0.3f}, {0.5f, 1}, {0, 0}, {1280, 90});
    h.standardBanner->SetActive(false);
    h.adaptiveBanner->SetActive(false);
}

}  // namespace content::battle
