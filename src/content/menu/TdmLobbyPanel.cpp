// The team deathmatch lobby: the player's own line, four green and four red slots that fill as
// the made-up players join, and the hand-over to the pre-combat panel.
#include <string>

#include "content/GameData.hpp"
#include "content/art/GameAudio.hpp"
#include "content/battle/TeamLook.hpp"
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/TdmUi.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {
namespace {

// A slot: child 0 the card; the card's child 0 the team mark, child 1 the texts (name, level).
sv::SceneObject& Slot(sv::Transform& column, int team, int i) {
    // Names run GreenSlot0 to GreenSlot3 and RedSlot0 to RedSlot3, so a slot's name gives both its
    // team and its row.
    const std::string name = std::string(team == kGreenTeam ? "GreenSlot" : "RedSlot") + std::to_string(i);
    auto& slot = sv::CreateRect(name, column, {440, 62});
    // Rows are 74 apart and 62 high, which leaves 12 between cards: slot 0 sits at -70 and slot 3
    // at -292.
    slot.PinTo({0.5f, 1}, {0, -70.0f - 74.0f * static_cast<float>(i)}, {440, 62});
    auto& card = Fill(
        slot.object().transform(), "Card", "panel",
        team == kGreenTeam ? sv::Color{0.12f, 0.22f, 0.13f, 0.95f} : sv::Color{0.22f, 0.08f, 0.07f, 0.95f});
    Picture(card.transform(), "Mark", TeamMarkSprite(team), TeamUiColour(team), {0, 0.5f}, {30, 0}, {24, 24});
    // Made after the mark so that it becomes the card's child 1, with Name before Level inside it.
    // Anything created in between would shift the indices given above.
    auto& info = sv::CreateRect("Info", card.transform());
    info.Stretch();
    Label(info.object().transform(), "Name", "", 24, {0, 0.5f}, {64, 0}, {280, 44},
          sv::TextAlign::MiddleLeft);
    Label(info.object().transform(), "Level", "", 20, {1, 0.5f}, {-24, 0}, {100, 44},
          sv::TextAlign::MiddleRight, palette::TextDim);
    return slot.object();
}

sv::SceneObject& Column(sv::Transform& content, int team, float x) {
    auto& col = sv::CreateRect(team == kGreenTeam ? "GreenTeam" : "RedTeam", content, {460, 380});
    col.PinTo({0.5f, 0.5f}, {x, -10}, {460, 380});
    Picture(col.object().transform(), "TeamMark", TeamMarkSprite(team), TeamUiColour(team), {0.5f, 1},
            {-124, -22}, {28, 28});
    Label(col.object().transform(), "TeamName", team == kGreenTeam ? "GREEN TEAM" : "RED TEAM", 28, {0.5f, 1},
          {20, -22}, {240, 40}, sv::TextAlign::MiddleLeft, TeamUiColour(team));
    return col.object();
}

}  // namespace

void BuildTdmLobbyPanel(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    auto& lobby = FullPanel(b.canvas, "TdmPanel", "TEAM DEATHMATCH");
    // The content area is taken as the panel's second child, so this depends on the child order
    // FullPanel produces.
    sv::Transform& content = lobby.transform().GetChild(1)->object().transform();
    auto& ui = lobby.AddComponent<TdmUi>();
    const TdmTable& t = b.data.tdm;
    ui.names = t.names;
    ui.maxlevel = t.maxlevel;
    ui.totalTimeToStartTDM = t.totalTimeToStartTDM;
    ui.maxTimeToSpawn = t.maxTimeToSpawn;
    ui.soundAS = m.SoundAS;
    ui.woosh = GameClip("ui_whoosh");
    // Read at this moment, like SoundAS above, so both must already be set on the menu when the
    // lobby is built.
    ui.preCombatPanel = m.preCombatPanel;
    // The columns are 460 wide at -250 and 250, so their inner edges stand at -20 and 20. The 440
    // wide cards leave 60 between them for the VS.
    auto& green = Column(content, kGreenTeam, -250);
    auto& red = Column(content, kRedTeam, 250);
    // Each pass adds one slot to both lists, so index i is the same row on either side, counted
    // from the top.
    for (int i = 0; i < 4; ++i) {
        ui.greenTeam.emplace_back(&Slot(green.transform(), kGreenTeam, i));
        ui.redTeam.emplace_back(&Slot(red.transform(), kRedTeam, i));
    }
    Label(content, "Versus", "VS", 40, {0.5f, 0.5f}, {0, -10}, {80, 60}, sv::TextAlign::MiddleCenter,
          palette::Accent);
    Label(content, "Waiting", "WAITING FOR PLAYERS...", 24, {0.5f, 0}, {0, -40}, {700, 40},
          sv::TextAlign::MiddleCenter, palette::TextDim);
    Label(content, "YouFightForGreen", "You fight for the green team", 20, {0.5f, 1}, {0, 30}, {700, 30},
          sv::TextAlign::MiddleCenter, palette::TextDim);
    m.TdmPanel = &lobby;
}

}  // namespace content::menu
