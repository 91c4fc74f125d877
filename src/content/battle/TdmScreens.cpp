/*
 * Builds the team deathmatch screens under the HUD canvas and stores references to their changing
 * parts in the match's mode controller. The pieces are filled with placeholder text such as "0" or
 * an empty string, and the controller is left to write the real figures. Several parts are reached
 * by child index and not by name, so the order in which children are created is part of the
 * contract. The strip, the countdown, the banners and the results panel are all hidden once built,
 * and the pause figures hang under a pause panel that the HUD already owns.
 */
#include "content/battle/TdmScreens.hpp"

#include <functional>
#include <string>

#include "content/battle/BattleUi.hpp"
#include "content/battle/TeamLook.hpp"
#include "match/GameManager.hpp"
#include "match/MultiplayerMode.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::battle {
namespace {

using sv::SceneObject;
using sv::Vector2;

// The muted grey shared by the captions, which leaves the team colours to the figures themselves.
const sv::Color kDim{0.75f, 0.78f, 0.82f, 1};

// Dereferences without a check, so it may be given only an object that carries an image, such as
// one from MakeImage.
sv::Image& ImageOf(SceneObject& o) {
    return *o.Get<sv::Image>();
}

// The strip at the top: the team mark, its score, and the player's own kills.
void ScoreStrip(sv::Transform& canvas, MultiplayerMode& mm) {
    // Top right, where the campaign's kill counter stands (the top middle holds the banner).
    auto& strip = MakeImage(canvas, "TdmScores", "panel", {0, 0, 0, 0.45f}, {1, 1}, {-20, -12}, {380, 56});
    strip.Get<sv::Image>()->catchesPointer = false;
    // Puts a team's mark at x and its score 52 units nearer the middle. Green at -150 gets its
    // score at -98 and red at 150 gets its score at 98, so the strip reads mark, score, "vs",
    // score, mark. The returned object is the score text, not the mark.
    auto side = [&](int team, float x, const char* name) -> SceneObject& {
        auto& mark = MakeImage(strip.transform(), team == kGreenTeam ? "GreenMark" : "RedMark",
                               TeamMarkSprite(team), TeamUiColour(team), {0.5f, 0.5f}, {x, 0}, {26, 26});
        mark.Get<sv::Image>()->catchesPointer = false;
        auto& t = MakeText(strip.transform(), name, "0", 32, {0.5f, 0.5f}, {x + (x < 0 ? 52.0f : -52.0f), 0},
                           {80, 46});
        t.Get<sv::Text>()->color = TeamUiColour(team);
        return t;
    };
    mm.greenKillsTxt = &side(kGreenTeam, -150, "GreenKills");
    mm.redKillsTxt = &side(kRedTeam, 150, "RedKills");
    MakeText(strip.transform(), "ScoreVs", "vs", 20, {0.5f, 0.5f}, {0, 0}, {40, 30}).Get<sv::Text>()->color =
        kDim;
    // The player's own kills, under the strip.
    MakeText(strip.transform(), "PlayerKillsLabel", "YOUR KILLS", 16, {0.5f, 0}, {-40, -26}, {140, 24},
             sv::TextAlign::MiddleRight)
        .Get<sv::Text>()
        ->color = kDim;
    mm.playerKillsTxt = &MakeText(strip.transform(), "PlayerKills", "0", 20, {0.5f, 0}, {70, -26}, {60, 24},
                                  sv::TextAlign::MiddleLeft);
    // Hidden last, when all its parts are in place; the labels and the player's kills are its
    // children and appear and vanish with it.
    strip.SetActive(false);  // the match start shows it
}

// Builds two rings and a number on the same centre, 10 above the middle of the panel, so the
// number sits inside both. The title and the hint hang from the top and bottom edges.
void RespawnCountdown(sv::Transform& canvas, MultiplayerMode& mm) {
    // Dark enough that the fallen body behind it does not show through the number.
    auto& ui = MakeImage(canvas, "RevivalUI", "panel", {0.02f, 0.03f, 0.04f, 0.85f}, {0.5f, 0.5f}, {0, 40},
                         {300, 300});
    ui.Get<sv::Image>()->catchesPointer = false;
    auto circle = [&](const char* name, float size, sv::Color c) -> sv::Image& {
        auto& o = MakeImage(ui.transform(), name, "ring", c, {0.5f, 0.5f}, {0, 10}, {size, size});
        auto& img = ImageOf(o);
        img.catchesPointer = false;
        // The fill amount has a meaning only for a filled image, so the mode and the radial shape
        // are set before it. Starting from 0 leaves both rings empty until the controller fills
        // them.
        img.type = sv::ImageMode::Filled;
        img.fillMethod = sv::FillShape::Radial360;
        img.SetFillAmount(0);
        return img;
    };
    mm.outerCirlce = &circle("OuterCircle", 210, {1, 1, 1, 0.8f});
    mm.innerCircle = &circle("InnerCircle", 160, TeamUiColour(kGreenTeam));
    MakeText(ui.transform(), "Title", "RESPAWN IN", 24, {0.5f, 1}, {0, -22}, {280, 34});
    mm.revivalCountDown =
        &MakeText(ui.transform(), "RevivalCountDown", "5", 64, {0.5f, 0.5f}, {0, 10}, {160, 90});
    MakeText(ui.transform(), "Hint", "You are protected for a few seconds after you return", 14, {0.5f, 0},
             {0, 18}, {290, 24})
        .Get<sv::Text>()
        ->color = kDim;
    mm.RevivalUI = &ui;
    ui.SetActive(false);
}

// An end banner: child 1's child 0 carries the result.
SceneObject& Banner(sv::Transform& canvas, const char* name, int team) {
    auto& bar = sv::CreateRect(name, canvas);
    bar.Stretch();
    auto& dim = bar.object().AddComponent<sv::Image>();
    dim.sprite = "panel";
    dim.color = {0, 0, 0, 0.35f};
    // The mark must be created before the strip: it takes index 0 and pushes the strip to index 1,
    // where the result text is looked for. Another child added between them would break that
    // lookup.
    MakeImage(bar.object().transform(), "Mark", TeamMarkSprite(team), TeamUiColour(team), {0.5f, 0.5f},
              {0, 110}, {70, 70});
    auto& strip = MakeImage(bar.object().transform(), "Strip", "panel", {0, 0, 0, 0.8f}, {0.5f, 0.5f}, {0, 0},
                            {1400, 120});
    // Left empty because the banner does not know the outcome's wording; the team passed in
    // decides only the mark and the colours.
    auto& text = MakeText(strip.transform(), "Result", "", 60, {0.5f, 0.5f}, {0, 0}, {1200, 100});
    text.Get<sv::Text>()->color = TeamUiColour(team);
    bar.object().SetActive(false);
    return bar.object();
}

// A scoreboard row: child 0 the mark, 1 the name, 2 the score, 3 the kills.
SceneObject& Row(sv::Transform& parent, const std::string& name, float y, bool player) {
    // The rows hang from the top edge of the board, so a more negative y is lower down. The player
    // flag changes nothing but the background tint. The mark is green in every row, because rows
    // are built for the green scoreboard alone.
    auto& row = MakeImage(parent, name.c_str(), "panel",
                          player ? sv::Color{0.25f, 0.4f, 0.25f, 0.9f} : sv::Color{0.1f, 0.14f, 0.12f, 0.9f},
                          {0.5f, 1}, {0, y}, {760, 54});
    MakeImage(row.transform(), "Mark", TeamMarkSprite(kGreenTeam), TeamUiColour(kGreenTeam), {0, 0.5f},
              {30, 0}, {22, 22});
    // The column offsets repeat those of the scoreboard's header, 240 from the left and 250 and 90
    // from the right in the same 760 width, so headings and figures line up. Move both together.
    MakeText(row.transform(), "Name", "", 24, {0, 0.5f}, {240, 0}, {380, 44}, sv::TextAlign::MiddleLeft);
    MakeText(row.transform(), "Score", "", 22, {1, 0.5f}, {-250, 0}, {180, 44});
    MakeText(row.transform(), "Kills", "", 22, {1, 0.5f}, {-90, 0}, {160, 44});
    return row;
}

// The callback is registered together with the component it acts on. Callers pass the same
// component whose pointer the callback holds.
SceneObject& Button(sv::Transform& parent, const char* name, const char* label, Vector2 pos,
                    std::function<void()> onClick, sv::Component& owner) {
    auto& b = MakeButton(parent, name, label, {0.5f, 0}, pos, {240, 64});
    b.Get<sv::Button>()->onClick.AddPersistentListener(std::move(onClick), &owner);
    return b;
}

// Makes one full-screen panel with two pages as children, the scoreboard at index 0 and the team
// totals at index 1. Both pages fill the panel, so they would overlap if shown together.
void StatsPanel(sv::Transform& canvas, GameManager& gm, MultiplayerMode& mm) {
    auto& panel = sv::CreateRect("TdmStatsPanel", canvas);
    panel.Stretch();
    auto& bg = panel.object().AddComponent<sv::Image>();
    bg.sprite = "panel";
    bg.color = {0.02f, 0.03f, 0.04f, 0.94f};
    sv::Transform& p = panel.object().transform();

    // Child 0: the green scoreboard.
    auto& board = sv::CreateRect("GreenScoreboard", p);
    board.Stretch();
    sv::Transform& b = board.object().transform();
    MakeText(b, "Title", "GREEN TEAM", 40, {0.5f, 1}, {0, -50}, {800, 60}).Get<sv::Text>()->color =
        TeamUiColour(kGreenTeam);
    auto& header = sv::CreateRect("Header", b, {760, 30});
    header.PinTo({0.5f, 1}, {0, -105}, {760, 30});
    MakeText(header.object().transform(), "NameHead", "PLAYER", 16, {0, 0.5f}, {240, 0}, {380, 30},
             sv::TextAlign::MiddleLeft)
        .Get<sv::Text>()
        ->color = kDim;
    MakeText(header.object().transform(), "ScoreHead", "SCORE", 16, {1, 0.5f}, {-250, 0}, {180, 30})
        .Get<sv::Text>()
        ->color = kDim;
    MakeText(header.object().transform(), "KillsHead", "KILLS", 16, {1, 0.5f}, {-90, 0}, {160, 30})
        .Get<sv::Text>()
        ->color = kDim;
    mm.playerUIContainer = &Row(b, "PlayerRow", -150, true);
    // Emptied first, so that the list holds just the rows made here and none from an earlier
    // build.
    mm.TdmUiContainers.clear();
    // Rows are 54 high and 62 apart, which leaves a gap of 8. The player's row is at -150, and the
    // four bots follow at -212, -274, -336 and -398.
    for (int i = 0; i < 4; ++i)
        mm.TdmUiContainers.emplace_back(&Row(b, "BotRow" + std::to_string(i), -212.0f - 62.0f * i, false));
    // The button outlives this call, so the callback keeps a copied pointer to the controller and
    // not a reference to a local name.
    MultiplayerMode* m = &mm;
    Button(
        b, "TdmContinue", "CONTINUE", {0, 70}, [m] { m->Continue(); }, mm);

    // Child 1: the totals of both teams.
    auto& totals = sv::CreateRect("TeamTotals", p);
    totals.Stretch();
    sv::Transform& t = totals.object().transform();
    MakeText(t, "Title", "MATCH RESULT", 40, {0.5f, 1}, {0, -50}, {800, 60});
    // Fills one team's column around x and writes the three references straight into the
    // controller's fields, which are passed by reference. The captions are shared wording and are
    // not kept, since nothing in them changes.
    auto column = [&](int team, float x, sv::Ref<sv::Image>& label, sv::Ref<SceneObject>& kills,
                      sv::Ref<SceneObject>& score) {
        auto& mark = MakeImage(t, team == kGreenTeam ? "GreenTeamLabel" : "RedTeamLabel",
                               TeamMarkSprite(team), TeamUiColour(team), {0.5f, 0.5f}, {x, 130}, {90, 90});
        label = mark.Get<sv::Image>();
        MakeText(t, team == kGreenTeam ? "GreenName" : "RedName", team == kGreenTeam ? "GREEN" : "RED", 32,
                 {0.5f, 0.5f}, {x, 50}, {300, 50});
        MakeText(t, "KillsLabel", "KILLS", 18, {0.5f, 0.5f}, {x, 0}, {300, 28}).Get<sv::Text>()->color = kDim;
        kills = &MakeText(t, team == kGreenTeam ? "GreenTotalKills" : "RedTotalKills", "0", 36, {0.5f, 0.5f},
                          {x, -36}, {300, 50});
        MakeText(t, "ScoreLabel", "SCORE", 18, {0.5f, 0.5f}, {x, -84}, {300, 28}).Get<sv::Text>()->color =
            kDim;
        score = &MakeText(t, team == kGreenTeam ? "GreenTotalScore" : "RedTotalScore", "0", 48, {0.5f, 0.5f},
                          {x, -126}, {300, 60});
    };
    column(kGreenTeam, -220, mm.GreenTeamLabel, mm.greenTotalKillsStats, mm.greenTotalScoreTxt);
    column(kRedTeam, 220, mm.RedTeamLabel, mm.redTotalKillsStats, mm.redTotalScoreTxt);
    GameManager* g = &gm;
    // Goes through the match manager's general button handler under the name "Home", so this
    // button takes the same path as any other caller using that name.
    Button(
        t, "Home", "HOME", {0, 70}, [g] { g->ButtonClick("Home"); }, gm);
    // Hiding this page leaves the scoreboard as the one that shows when the whole panel is
    // switched on.
    totals.object().SetActive(false);

    mm.TdmStatsPanel = &panel.object();
    panel.object().SetActive(false);
}

// The pause panel's figures: the green and red scores and the player's kills.
void PauseFigures(Hud& hud, MultiplayerMode& mm) {
    SceneObject* pause = hud.tdmPause.get();
    // Without a pause panel there is nothing to hang the figures on, and the controller's three
    // pause references are left untouched.
    if (!pause) return;
    auto& box = MakeImage(pause->transform(), "TdmFigures", "panel", {0, 0, 0, 0.5f}, {0.5f, 0.5f}, {0, 60},
                          {640, 150});
    // Stacks a mark, a caption and a number around x and returns the number. Team 0 stands for no
    // team and gets no mark, as with the player's own kills.
    auto figure = [&](const char* name, const char* label, int team, float x) -> SceneObject& {
        if (team != 0)
            MakeImage(box.transform(), "Mark", TeamMarkSprite(team), TeamUiColour(team), {0.5f, 0.5f},
                      {x, 46}, {24, 24});
        MakeText(box.transform(), "Label", label, 18, {0.5f, 0.5f}, {x, 14}, {200, 28})
            .Get<sv::Text>()
            ->color = kDim;
        return MakeText(box.transform(), name, "0", 40, {0.5f, 0.5f}, {x, -30}, {200, 56});
    };
    mm.pauseGreenTeamKillsTxt = &figure("PauseGreenTeamKills", "GREEN", kGreenTeam, -210);
    mm.pauseRedTeamkillsTxt = &figure("PauseRedTeamKills", "RED", kRedTeam, 0);
    mm.pausePlayerKillsTxt = &figure("PausePlayerKills", "YOUR KILLS", 0, 210);
}

}  // namespace

// Needs a HUD whose canvas exists, since it is dereferenced at once.
void BuildTdmScreens(Hud& hud, GameManager& gm, MultiplayerMode& mm) {
    sv::Transform& canvas = hud.canvas->transform();
    ScoreStrip(canvas, mm);
    RespawnCountdown(canvas, mm);
    // The winning banner wears green and the losing one red, which treats green as the player's
    // side.
    mm.preWinBar = &Banner(canvas, "PreWinBar", kGreenTeam);
    mm.preLoseBar = &Banner(canvas, "PreLoseBar", kRedTeam);
    StatsPanel(canvas, gm, mm);
    PauseFigures(hud, mm);
    // The mode writes its time into the clock the HUD already has, so no second clock is built.
    mm.timCountTxt = hud.clock;
}

}  // namespace content::battle
