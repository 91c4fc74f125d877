// The back button and the device back key: one chain of rules, the first that applies wins.
#include "menus/MainMenuManager.hpp"
#include "menus/PlayerProfile.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/RefSteps.hpp"

namespace {
using sv::Show;
using sv::Visible;
}  // namespace

// While the tutorial value is anything but 1, or the rating panel is up, the key does nothing at
// all, not even the click sound.
void MainMenuManager::DeviceBackKey() {
    // The guide leads the first run step by step, and the rating panel wants an answer.
    if (sv::Preferences().GetInt(menus::prefkey::GamePlayTutorial) != 1) return;
    if (Visible(RatingPanel)) return;
    BackChain();
}

// Each call takes one step back and returns, so the order of the rules decides which of several
// visible panels closes. A new panel that opens over others must be tested before them.
void MainMenuManager::BackChain() {
    PlaySound(backClip);
    // 1. Small message panels close first.
    for (const auto* p : {&GeneralInfoPanel, &AdNotAvailPanel, &watchAdToUnlockChapPanel,
                          &NotEnoughCoinsPanel, &ConfirmationPanel, &profileMsgPanel}) {
        // Only the first visible one closes; two open messages take two presses.
        if (Visible(*p)) {
            Show(*p, false);
            return;
        }
    }
    // 2. The name entry is cancelled as its own button would.
    if (Visible(EnterNamePanel)) {
        if (auto* profile = playerProfilePanel ? playerProfilePanel->Get<PlayerProfile>() : nullptr)
            profile->OnClick("Cancel");
        else
            Show(EnterNamePanel, false);
        return;
    }
    // 3.
    for (const auto* p : {&skinMsgPanel, &exitPanel, &settingsPanel}) {
        if (Visible(*p)) {
            Show(*p, false);
            return;
        }
    }
    // 4.
    if (Visible(storePanel)) {
        Show(storePanel, false);
        // The flag says that the store and the profile were opened one over the other. It is
        // shared with rule 5, which goes the opposite way, and is cleared so that the two do not
        // keep reopening each other.
        if (doublePanelOpened) {
            doublePanelOpened = false;
            Show(playerProfilePanel, true);
        }
        // Counted after the store is hidden and the profile restored, so a profile that has just
        // come back keeps the back button.
        bool any = false;
        for (const auto* p : {&preCombatPanel, &skinPanel, &playerProfilePanel, &weaponSelectionPanel,
                              &levelSelectionPanel, &modeSelectionPanel, &environmentSelectionPanel})
            any = any || Visible(*p);
        if (!any) {
            Show(backBtn, false);
        } else {
            Show(backBtn, true);
            if (!Visible(weaponSelectionPanel)) Show(Header, false);
        }
        return;
    }
    // 5.
    if (Visible(playerProfilePanel)) {
        Show(playerProfilePanel, false);
        if (doublePanelOpened) {
            doublePanelOpened = false;
            Show(storePanel, true);
            Show(Header, true);
        }
        // A store reopened just above also ends the rule here, which keeps its back button and
        // header.
        if (Visible(skinPanel) || Visible(storePanel) || Visible(weaponSelectionPanel) ||
            Visible(levelSelectionPanel))
            return;
        Show(backBtn, false);
        Show(Header, true);
        return;
    }
    // 6.
    if (Visible(skinPanel)) {
        Show(weaponSelectionPanel, true);
        Show(skinPanel, false);
        // The weapon details come back with the store (its own panel toggles them).
        if (hideDetailsCheck) hideDetailsCheck = false;
        Show(Header, true);
        return;
    }
    // 7.
    if (Visible(weaponSelectionPanel)) {
        // The flag is used up by this one return; without it, back leads from the weapons to the
        // main menu.
        if (backToCombatScreen) {
            backToCombatScreen = false;
            Show(weaponSelectionPanel, false);
            Show(weaponsMain, false);
            Show(preCombatPanel, true);
            Show(Header, false);
            return;
        }
        Show(weaponSelectionPanel, false);
        Show(mainMenuPanel, true);
        Show(environmentsMain, true);
        Show(backBtn, false);
        Show(weaponsMain, false);
        Show(Header, true);
        return;
    }
    // 8.
    if (Visible(preCombatPanel)) {
        Show(preCombatPanel, false);
        // Returns to the screen for the current mode: level selection for 0, environment selection
        // for any other number.
        if (otherModNum != 0)
            Show(environmentSelectionPanel, true);
        else
            Show(levelSelectionPanel, true);
        return;
    }
    // 9.
    if (Visible(levelSelectionPanel) || Visible(environmentSelectionPanel)) {
        // Either of the two may be the visible one, so both are hidden.
        Show(levelSelectionPanel, false);
        Show(environmentSelectionPanel, false);
        Show(modeSelectionPanel, true);
        return;
    }
    // 10. On the main panel back asks whether to leave the game.
    if (!Visible(modeSelectionPanel)) {
        // Reached when none of the panels tested above is visible.
        OnClickBtn("Quit");
        return;
    }
    // 11.
    Show(modeSelectionPanel, false);
    // Only mode selection is left here, one step from the main menu, where the back button is
    // hidden.
    Show(mainMenuPanel, true);
    Show(environmentsMain, true);
    Show(backBtn, false);
    Show(Header, true);
}
