// The first screen: the game's name, the play button and the ways into the rest of the menu.
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/MenuWidgets.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {

void BuildMainPanel(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    auto& r = sv::CreateRect("MainMenuPanel", b.canvas);
    r.Stretch();
    sv::Transform& p = r.object().transform();

    // A dark band on the left keeps the title readable over any background.
    auto& band =
        Picture(p, "TitleBand", "white", {0.02f, 0.03f, 0.05f, 0.55f}, {0, 0.5f}, {0, 40}, {620, 300});
    auto& title = Label(band.transform(), "GameTitle", "SARVORAK", 80, {0, 0.5f}, {48, 40}, {600, 100},
                        sv::TextAlign::MiddleLeft);
    title.Get<sv::Text>()->fontStyle = sv::FontStyle::Bold;
    Picture(band.transform(), "TitleRule", "white", palette::Accent, {0, 0.5f}, {52, -20}, {260, 5});
    Label(band.transform(), "Tagline", "HOLD THE LINE. CLEAR THE FIELD.", 22, {0, 0.5f}, {52, -52}, {540, 34},
          sv::TextAlign::MiddleLeft, palette::TextDim);

    // Play: the largest thing on the screen, bottom right where a thumb rests.
    // A warm halo behind it.
    auto& glow = Picture(p, "PlayGlow", "glow", {1, 0.6f, 0.2f, 0.5f}, {1, 0}, {0, 0}, {420, 240});
    auto& gr = *glow.Get<sv::UiRect>();
    gr.pivot = {0.5f, 0.5f};
    gr.SetAnchoredPosition({-200, 95});
    glow.AddComponent<RotateGlow>().speed = 0.3f;
    auto& play = MakeButton(p, "Campaign", "PLAY", {1, 0}, {-40, 40}, {320, 110}, palette::Accent, 46);
    play.transform().GetChild(0)->object().Get<sv::Text>()->fontStyle = sv::FontStyle::Bold;
    OnClick(play, m, "OnClickBtn", std::string("Campaign"));

    // The other ways in, along the bottom.
    struct Entry {
        const char* name;
        const char* label;
    };
    const Entry entries[] = {
        {"WeaponSelection", "LOADOUT"}, {"Store", "STORE"}, {"Skin", "SKINS"}, {"PlayerProfile", "PROFILE"}};
    float x = 40;
    for (const Entry& e : entries) {
        auto& btn = MakeButton(p, e.name, e.label, {0, 0}, {x, 40}, {190, 70});
        OnClick(btn, m, "OnClickBtn", std::string(e.name));
        x += 206;
    }
    // Small round buttons on the right edge, under the header.
    const Entry side[] = {{"Settings", "gear"}, {"VoteForUs", "star"}, {"Quit", "close"}};
    const char* sideLabels[] = {"SETTINGS", "RATE US", "QUIT"};
    float y = -110;
    for (int i = 0; i < 3; ++i) {
        auto& btn = MakeButton(p, side[i].name, "", {1, 1}, {-40, y}, {170, 58});
        auto& label = btn.transform().GetChild(0)->object();
        label.Get<sv::Text>()->SetText(sideLabels[i]);
        label.Get<sv::Text>()->fontSize = 20;
        label.Get<sv::UiRect>()->SetAnchoredPosition({22, 0});
        Picture(btn.transform(), "Icon", side[i].label, palette::TextMain, {0, 0.5f}, {12, 0}, {30, 30});
        OnClick(btn, m, "OnClickBtn", std::string(side[i].name));
        y -= 70;
    }
    m.mainMenuPanel = &r.object();
}

}  // namespace content::menu
