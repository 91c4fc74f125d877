// The player's profile: name with its edit button and counter, identifier, level with the
// progress toward the next one, lifetime kills and head-shots, and the weapons owned.
#include <algorithm>

#include "content/GameData.hpp"
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PlayerProfile.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {

namespace {

// Returns the text so that a caller can style a label and store its pointer in one expression. The
// result of Get is used unchecked, so the object passed in must carry a Text, as those made by
// Label do.
sv::Text* Bold(sv::SceneObject& label) {
    auto* t = label.Get<sv::Text>();
    t->fontStyle = sv::FontStyle::Bold;
    return t;
}

// A card with a caption over a big number.
sv::Text* StatBox(sv::Transform& parent, const std::string& name, const std::string& caption,
                  sv::Vector2 pos) {
    // Anchored to the bottom centre of the parent, so pos is measured from there. The caller gets
    // the number's text, not the box, and it reads "0" until something writes to it.
    auto& box = Picture(parent, name, "panel", {0, 0, 0, 0.35f}, {0.5f, 0}, pos, {240, 96});
    Label(box.transform(), "Caption", caption, 16, {0.5f, 1}, {0, -10}, {220, 24},
          sv::TextAlign::MiddleCenter, palette::TextDim);
    return Bold(Label(box.transform(), "Value", "0", 34, {0.5f, 0}, {0, 12}, {220, 48}));
}

// Lays out the left card and stores in profile a pointer to each text or bar whose content
// changes; the captions are fixed and not kept. The initial strings, such as "0/20", are only what
// shows before the first update.
void BuildIdentityCard(MenuBuild& b, sv::Transform& content, PlayerProfile& profile) {
    // The two cards sit at -305 and 305 and are 580 wide, so they span -595 to -15 and 15 to 595:
    // a gap of 30 and 1190 units in total. Widening one means moving both.
    auto& card = Picture(content, "Identity", "panel", palette::Box, {0.5f, 0.5f}, {-305, 0}, {580, 410});
    sv::Transform& c = card.transform();
    profile.playerNameText =
        Bold(Label(c, "ProfileName", "", 34, {0, 1}, {28, -24}, {390, 48}, sv::TextAlign::MiddleLeft));
    auto& edit = MakeButton(c, "EditName", "EDIT", {1, 1}, {-24, -24}, {120, 48}, palette::Button, 20);
    OnClick(edit, b.menu, "insidePanelsBtnClicks", std::string("EditName"));
    profile.totalCharactersText = Label(c, "NameLength", "0/20", 16, {0, 1}, {28, -74}, {200, 22},
                                        sv::TextAlign::MiddleLeft, palette::TextDim)
                                      .Get<sv::Text>();
    Label(c, "IdCaption", "PLAYER ID", 16, {0, 1}, {28, -104}, {120, 22}, sv::TextAlign::MiddleLeft,
          palette::TextDim);
    profile.playerID = Label(c, "PlayerId", "", 18, {0, 1}, {150, -104}, {300, 22}, sv::TextAlign::MiddleLeft)
                           .Get<sv::Text>();

    // Level: the badge, then the bar toward the next level with its numbers.
    auto& badge = Picture(c, "LevelBadge", "circle", palette::Accent, {0, 1}, {28, -146}, {84, 84});
    profile.playerLevelText = Bold(Label(badge.transform(), "Level", "0", 36, {0.5f, 0.5f}, {0, 0}, {84, 84},
                                         sv::TextAlign::MiddleCenter, {0.08f, 0.08f, 0.1f, 1}));
    Label(c, "LevelCaption", "LEVEL", 18, {0, 1}, {130, -152}, {200, 26}, sv::TextAlign::MiddleLeft,
          palette::TextDim);
    // The slider is display-only, so the player cannot drag it; the profile moves it through this
    // pointer.
    profile.playerLevelProgressSlider = &ProgressBar(c, "LevelProgress", {0, 1}, {130, -188}, {300, 16});
    profile.playerLevelProgressText = Label(c, "LevelProgressText", "0/880", 18, {0, 1}, {440, -183},
                                            {120, 26}, sv::TextAlign::MiddleLeft, palette::TextDim)
                                          .Get<sv::Text>();

    // Each box is 240 wide, so centres at -130 and 130 leave 20 units between them.
    profile.totalKillsText = StatBox(c, "Kills", "ENEMIES KILLED", {-130, 28});
    profile.totalHeadShotsText = StatBox(c, "HeadShots", "HEADSHOTS", {130, 28});
}

void BuildWeaponsCard(MenuBuild& b, sv::Transform& content, PlayerProfile& profile) {
    auto& card = Picture(content, "OwnedWeapons", "panel", palette::Box, {0.5f, 0.5f}, {305, 0}, {580, 410});
    sv::Transform& c = card.transform();
    Bold(Label(c, "Caption", "WEAPONS", 24, {0, 1}, {28, -20}, {300, 36}, sv::TextAlign::MiddleLeft));
    Label(c, "WeaponsHint", "lit: owned", 16, {1, 1}, {-28, -26}, {200, 24}, sv::TextAlign::MiddleRight,
          palette::TextDim);
    const auto& list = b.data.weapons.weapons;
    // Starting at -1 makes an empty weapon list give highest + 1 = 0, hence an empty table.
    int highest = -1;
    for (const auto& w : list) highest = std::max(highest, w.number);
    // The table is indexed by weapon number, not by list position, so it must reach the highest
    // number. With numbers 0, 2 and 5 it gets six slots, and slots 1, 3 and 4 stay empty; code
    // that walks the table has to expect such gaps.
    profile.weapons.assign(static_cast<size_t>(highest + 1), {});
    // Four to a row, in weapon-number order.
    constexpr int kColumns = 4;
    const sv::Vector2 cell{126, 62};
    // The index i decides only the place on the card, while the weapon's number names the button
    // and picks its slot. For i = 5, col and row are both 1, so the button goes to x = 28 + 130 =
    // 158 and y = -76 - 68 = -144.
    for (size_t i = 0; i < list.size(); ++i) {
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        const sv::Vector2 pos{28 + col * (cell.x + 4), -76 - row * (cell.y + 6)};
        auto& button = MakeButton(c, "ProfileWeapon" + std::to_string(list[i].number), list[i].displayName,
                                  {0, 1}, pos, cell, palette::Button, 15);
        auto* control = button.Get<sv::Control>();
        // Every weapon starts in the dark, locked look, which the "lit: owned" hint explains. No
        // click is bound here, so these buttons serve as indicators.
        control->SetInteractable(false);
        profile.weapons[static_cast<size_t>(list[i].number)] = control;
    }
}

}  // namespace

// The component is added before the cards because both builders write their pointers into it. The
// same profile then goes to the name-entry panel.
void BuildProfilePanel(MenuBuild& b) {
    auto& panel = PanelUnderHeader(b, "PlayerProfilePanel", "PROFILE", false);
    auto& profile = panel.AddComponent<PlayerProfile>();
    b.menu.playerProfilePanel = &panel;
    sv::Transform& content = panel.transform().GetChild(1)->object().transform();
    BuildIdentityCard(b, content, profile);
    BuildWeaponsCard(b, content, profile);
    BuildEnterNamePanel(b, profile);
}

}  // namespace content::menu
