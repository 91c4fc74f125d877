// The exit question and the small message boxes that sit over every other panel.
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {

// Makes the exit question and a set of message boxes through MakeMessageBox, then adapts some with
// buttons of their own. The boxes are passed to the menu as panels, along with the title or
// message texts it fills in for itself. Answers go back to the menu by method name and a string or
// no argument.
void BuildExitAndMessages(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    MessageBox exit =
        MakeMessageBox(b, "ExitPanel", "QUIT", "DO YOU WANT TO LEAVE THE BATTLEFIELD?", {600, 300});
    // The box's ready-made close button is named after its panel plus "Close". It is hidden here,
    // as YES and NO are the answers; renaming the panel means changing this lookup too.
    exit.box->transform().Find("ExitPanelClose")->object().SetActive(false);
    auto& yes =
        MakeButton(exit.box->transform(), "Yes", "YES", {0.5f, 0}, {-120, 28}, {200, 62}, palette::Danger);
    OnClick(yes, m, "insidePanelsBtnClicks", std::string("Yes"));
    auto& no = MakeButton(exit.box->transform(), "No", "NO", {0.5f, 0}, {120, 28}, {200, 62});
    OnClick(no, m, "insidePanelsBtnClicks", std::string("No"));
    m.exitPanel = exit.panel;

    // Built with empty texts; the menu gets the title and message so one box can serve different
    // notices.
    MessageBox info = MakeMessageBox(b, "GeneralInfoPanel", "", "");
    m.GeneralInfoPanel = info.panel;
    m.GeneralInfoPanelTitleText = info.title;
    m.GeneralInfoPanelMsgText = info.message;
    m.AdNotAvailPanel = MakeMessageBox(b, "AdNotAvailPanel", "NO VIDEO",
                                       "NO VIDEO IS AVAILABLE RIGHT NOW.\nPLEASE TRY AGAIN LATER.")
                            .panel;

    MessageBox unlock = MakeMessageBox(b, "WatchAdToUnlockChapPanel", "LOCKED CHAPTER", "", {680, 340});
    auto& watch = MakeButton(unlock.box->transform(), "WatchAd", "WATCH VIDEO", {1, 0}, {-30, 24}, {230, 56},
                             palette::Good);
    OnClick(watch, m, "ShowRewardADForChapUnlock");
    // Places the close button beside WATCH VIDEO, at the same height of 24 above the bottom edge.
    unlock.box->transform()
        .Find("WatchAdToUnlockChapPanelClose")
        ->object()
        .Get<sv::UiRect>()
        ->SetAnchoredPosition({-130, 24});
    m.watchAdToUnlockChapPanel = unlock.panel;
    // The message starts empty and is kept so that the menu can write it for the chapter in
    // question.
    m.unlockChapMsgText = unlock.message;

    MessageBox coins = MakeMessageBox(b, "NotEnoughCoinsPanel", "NOT ENOUGH COINS",
                                      "YOU NEED MORE GOLD COINS FOR THIS.", {620, 320});
    auto& more = MakeButton(coins.box->transform(), "PurchaseMoreCoins", "GET COINS", {1, 0}, {-30, 24},
                            {230, 56}, palette::Good);
    OnClick(more, m, "insidePanelsBtnClicks", std::string("PurchaseMoreCoins"));
    coins.box->transform()
        .Find("NotEnoughCoinsPanelClose")
        ->object()
        .Get<sv::UiRect>()
        ->SetAnchoredPosition({-130, 24});
    m.NotEnoughCoinsPanel = coins.panel;
    // Only the panels of these last two are kept, not their title or message texts.
    m.ConfirmationPanel = MakeMessageBox(b, "ConfirmationPanel", "CONFIRM PURCHASE", "").panel;
    m.skinMsgPanel = MakeMessageBox(b, "SkinMsgPanel", "SKINS", "").panel;
}

}  // namespace content::menu
