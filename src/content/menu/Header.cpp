// The top bar: who is playing (name, level, progress to the next level) and what they carry
// (coins with the add-coins button, grenades, medkits).
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Slider.hpp"

namespace content::menu {

// Builds a bar across the top of the canvas, with the player's standing on the left and the
// carried items on the right. The texts and the progress bar start with fixed values; pointers to
// them go into the menu, which is how they get their real contents later. The one control here,
// the add-coins button, calls the menu's OnClickBtn with "AddCoins".
void BuildHeader(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    auto& r = sv::CreateRect("Header", b.canvas);
    // The anchors span the top edge from left to right, so a sizeDelta of 0 in x means the full
    // canvas width, while 84 is a true height.
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    r.sizeDelta = {0, 84};
    r.SetAnchoredPosition({0, 0});
    auto& bar = r.object().AddComponent<sv::Image>();
    bar.sprite = "white";
    bar.color = {0.03f, 0.05f, 0.08f, 0.78f};
    // Without this the bar itself would take presses meant for what lies behind it.
    bar.catchesPointer = false;
    sv::Transform& h = r.object().transform();
    // A fixed width, not a stretched one: 4000 is there to overshoot the bar on both sides.
    Picture(h, "Underline", "white", palette::Accent, {0.5f, 0}, {0, 0}, {4000, 3});

    // The player: level badge, name, progress bar with its numbers.
    auto& badge = Picture(h, "LevelBadge", "circle", palette::Accent, {0, 0.5f}, {24, 0}, {60, 60});
    m.playerLevelText = Label(badge.transform(), "PlayerLevelText", "0", 26, {0.5f, 0.5f}, {0, 0}, {60, 60},
                              sv::TextAlign::MiddleCenter, {0.08f, 0.08f, 0.1f, 1})
                            .Get<sv::Text>();
    m.playerLevelText->fontStyle = sv::FontStyle::Bold;
    m.PlayerNameText =
        Label(h, "PlayerNameText", "", 24, {0, 0.5f}, {96, 14}, {300, 30}, sv::TextAlign::MiddleLeft)
            .Get<sv::Text>();
    m.playerLevelProgressSlider = &ProgressBar(h, "PlayerLevelProgress", {0, 0.5f}, {96, -16}, {220, 14});
    m.playerLevelProgressText = Label(h, "PlayerLevelProgressText", "0/880", 16, {0, 0.5f}, {326, -16},
                                      {120, 20}, sv::TextAlign::MiddleLeft, palette::TextDim)
                                    .Get<sv::Text>();

    // What the player carries, from the right edge inward.
    auto& coins = Picture(h, "Coins", "panel", {0, 0, 0, 0.45f}, {1, 0.5f}, {-24, 0}, {250, 52});
    Picture(coins.transform(), "CoinIcon", "coin", palette::Star, {0, 0.5f}, {10, 0}, {36, 36});
    m.CashText = Label(coins.transform(), "CashText", "0", 26, {0, 0.5f}, {54, 0}, {140, 40},
                       sv::TextAlign::MiddleLeft)
                     .Get<sv::Text>();
    m.CashText->fontStyle = sv::FontStyle::Bold;
    auto& add =
        MakeButton(coins.transform(), "AddCoins", "+", {1, 0.5f}, {-6, 0}, {44, 44}, palette::Good, 30);
    OnClick(add, m, "OnClickBtn", std::string("AddCoins"));

    // Makes one small box with an icon and a count, x units from the right edge, and returns the
    // count text for the menu to update.
    auto item = [&](const char* name, const char* icon, sv::Color c, float x) -> sv::Text* {
        auto& box = Picture(h, name, "panel", {0, 0, 0, 0.45f}, {1, 0.5f}, {x, 0}, {110, 52});
        Picture(box.transform(), "Icon", icon, c, {0, 0.5f}, {10, 0}, {34, 34});
        return Label(box.transform(), "Count", "0", 24, {0, 0.5f}, {52, 0}, {54, 40},
                     sv::TextAlign::MiddleLeft)
            .Get<sv::Text>();
    };
    // Measured from the right edge, the coins box takes 24 to 274, so grenades start at 290 and
    // end at 400, and medkits start at 414. Widening one box means moving those to its left.
    m.TotalGrenadesText = item("Grenades", "grenade", {0.55f, 0.75f, 0.40f, 1}, -290);
    m.TotalMedKitsText = item("Medkits", "medkit", {0.92f, 0.30f, 0.28f, 1}, -414);
    m.Header = &r.object();
}

}  // namespace content::menu
