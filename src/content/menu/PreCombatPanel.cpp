// The last stop before a match: what will be played, the loadout, and the start button.
#include <algorithm>
#include <cctype>

#include "content/GameData.hpp"
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PreCombatInfo.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {

// Builds the panel and hands PreCombatInfo the names and text fields it works with. Everything
// hangs from child 1 of the full panel, its content area, and the menu gets the panel only once it
// is complete.
void BuildPreCombatPanel(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    auto& panel = FullPanel(b.canvas, "PreCombatPanel", "READY FOR BATTLE");
    sv::Transform& content = panel.transform().GetChild(1)->object().transform();
    auto& info = panel.AddComponent<PreCombatInfo>();
    // Names are added in list order, so an index into weaponNames is a position in the data list,
    // not a weapon number.
    for (const auto& w : b.data.weapons.weapons) info.weaponNames.push_back(w.displayName);
    for (const auto& e : b.data.environments.environments) {
        std::string n = e.name;
        // Works on the copy n, so the shared game data keeps its spelling. The unsigned char
        // parameter matters: toupper is undefined for negative values, which a plain char can
        // hold.
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        info.environmentNames.push_back(n);
    }
    auto& box = Picture(content, "Briefing", "panel", palette::Box, {0.5f, 1}, {0, -10}, {820, 80});
    Picture(box.transform(), "Stripe", "bar", palette::Accent, {0.5f, 1}, {0, 0}, {820, 6});
    info.missionText =
        Label(box.transform(), "MissionText", "", 26, {0.5f, 1}, {0, -24}, {780, 40}).Get<sv::Text>();
    info.missionText->fontStyle = sv::FontStyle::Bold;
    Label(box.transform(), "LoadoutTitle", "LOADOUT", 20, {0, 1}, {40, -84}, {300, 28},
          sv::TextAlign::MiddleLeft, palette::TextDim);
    info.loadoutText = Label(box.transform(), "LoadoutText", "", 24, {0, 1}, {40, -116}, {500, 110},
                             sv::TextAlign::UpperLeft)
                           .Get<sv::Text>();
    info.itemsText =
        Label(box.transform(), "ItemsText", "", 22, {0.5f, 0}, {0, 20}, {780, 34}).Get<sv::Text>();
    auto& start =
        MakeButton(content, "StartCombat", "START", {0.5f, 0}, {0, 10}, {360, 104}, palette::Accent, 44);
    start.transform().GetChild(0)->object().Get<sv::Text>()->fontStyle = sv::FontStyle::Bold;
    OnClick(start, m, "insidePanelsBtnClicks", std::string("StartCombat"));
    // The loadout as cards under the briefing; they replace its list of names.
    for (const char* n : {"LoadoutTitle", "LoadoutText", "ItemsText"})
        if (sv::Transform* t = box.transform().Find(n)) t->object().SetActive(false);
    auto& cards = sv::CreateRect("LoadoutCards", content);
    // Room for four columns of 282 and three gaps of 24: 1128 + 72 = 1200 units, inside the 1280
    // the canvas guarantees.
    cards.PinTo({0.5f, 1}, {0, -100}, {4 * 282 + 3 * 24, 266});
    BuildLoadoutCards(b, cards.object().transform());
    m.preCombatPanel = &panel;
}

}  // namespace content::menu
