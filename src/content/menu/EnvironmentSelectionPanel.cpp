// Environment selection for team deathmatch and endless: a random pick and the five arenas.
#include <algorithm>
#include <cctype>

#include "content/GameData.hpp"
#include "content/menu/MenuAnimators.hpp"
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/MenuWidgets.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {

// Builds a grid of six cards, three to a row, and wires each to the menu's SelectEnvironemnt with
// its own number. Number 0 is the random pick; numbers from 1 up index the environment table,
// which gives the card its name and ground colour. The finished panel is handed to the menu, which
// shows and hides it from then on.
void BuildEnvironmentSelectionPanel(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    auto& panel = FullPanel(b.canvas, "EnvironmentSelectionPanel", "SELECT BATTLEFIELD");
    panel.AddComponent<sv::Animator>(PanelOpenController(true)).applyRootMotion = false;
    panel.AddComponent<MenuAnimationEvents>();
    sv::Transform& content = panel.transform().GetChild(1)->object().transform();
    const sv::Vector2 card{330, 200};
    const float gx = 24, gy = 24;
    for (int e = 0; e <= 5; ++e) {
        const int col = e % 3, row = e / 3;
        // Columns count from the middle one, so card 5 (col 2, row 1) sits at x = 1 * 354 = 354
        // and y = -10 - 224 = -234.
        const sv::Vector2 pos{(float(col) - 1) * (card.x + gx), -10 - float(row) * (card.y + gy)};
        std::string title = "RANDOM";
        // Get counts from 1, so a number equal to the table's size is still valid; the check keeps
        // a shorter table from being read past its end.
        if (e > 0 && size_t(e) <= b.data.environments.environments.size()) {
            title = b.data.environments.Get(e).name;
            // toupper is undefined for negative values, so the characters go through unsigned char
            // first.
            std::transform(title.begin(), title.end(), title.begin(),
                           [](unsigned char c) { return char(std::toupper(c)); });
        }
        auto& btn = MakeButton(content, "Environment" + std::to_string(e), "", {0.5f, 1}, pos, card,
                               {0.13f, 0.18f, 0.25f, 1});
        auto& r = *btn.Get<sv::UiRect>();
        r.pivot = {0.5f, 1};
        // The position is set again because it has to hold for the top-centre pivot just chosen.
        r.SetAnchoredPosition(pos);
        OnClick(btn, m, "SelectEnvironemnt", e);
        // Child 0 is the button's own label, left empty here; the art and title hang from it.
        sv::Transform& face = btn.transform().GetChild(0)->object().transform();
        // A picture of the ground colour of that arena; the random card shows a question.
        const sv::Color ground = e > 0 && size_t(e) <= b.data.environments.environments.size()
                                     ? b.data.environments.Get(e).floorColor
                                     : sv::Color{0.35f, 0.30f, 0.45f, 1};
        Picture(face, "Art", "panel", ground, {0.5f, 1}, {0, -12}, {card.x - 24, 120});
        if (e == 0)
            Label(face, "Mark", "?", 72, {0.5f, 1}, {0, -20}, {card.x, 100}).Get<sv::Text>()->fontStyle =
                sv::FontStyle::Bold;
        Label(face, "Title", title, 26, {0.5f, 0}, {0, 16}, {card.x, 40}).Get<sv::Text>()->fontStyle =
            sv::FontStyle::Bold;
    }
    m.environmentSelectionPanel = &panel;
}

}  // namespace content::menu
