// Panels that other parts of the game fill in: each is the real panel object, titled and with
// a way back, so the menu's flow already runs through it.
#include "content/art/GameAudio.hpp"
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PlayerProfile.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/TdmUi.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Control.hpp"

namespace content::menu {

namespace {
// A full panel of another part of the menu, titled, optionally with its own back button at the
// top left of its content.
sv::SceneObject& PanelWithBack(MenuBuild& b, const std::string& name, const std::string& title,
                               bool ownBack) {
    auto& panel = FullPanel(b.canvas, name, title);
    // These panels sit under the header: title and contents start below it, over a solid
    // backdrop (the panel replaces what is behind it).
    panel.Get<sv::Image>()->color = {0.03f, 0.04f, 0.06f, 0.96f};
    panel.transform().GetChild(0)->object().Get<sv::UiRect>()->SetAnchoredPosition({0, -110});
    auto& content = *panel.transform().GetChild(1)->object().Get<sv::UiRect>();
    content.SetOffsets({40, 110}, {-40, -190});
    // The menu's back button is shown over the weapon store, skins and the profile; the store
    // and the settings hide it and carry their own.
    if (!ownBack) return panel;
    // Inside the content (child 1), so that hiding the contents hides it too.
    auto& back =
        MakeButton(content.object().transform(), name + "Back", "BACK", {0, 1}, {-16, 78}, {150, 56});
    Picture(back.transform(), "Icon", "back", palette::TextMain, {0, 0.5f}, {10, 0}, {26, 26});
    OnClick(back, b.menu, "OnClickBtn", std::string("Back"));
    return panel;
}

void BuildNameEntry(MenuBuild& b, PlayerProfile& profile) {
    MessageBox box = MakeMessageBox(b, "EnterNamePanel", "ENTER YOUR NAME", "", {620, 330});
    // The entry has no close button of its own: it is answered with save or skip.
    box.box->transform().Find("EnterNamePanelClose")->object().SetActive(false);
    box.message->SetText("4 to 20 letters, shown to your team mates");
    box.message->fontSize = 18;
    box.message->color = palette::TextDim;
    box.message->object().Get<sv::UiRect>()->SetAnchoredPosition({0, 70});
    auto& fieldRect =
        Place(sv::CreateRect("NameField", box.box->transform()), {0.5f, 0.5f}, {0, 0}, {440, 60});
    auto& bg = fieldRect.object().AddComponent<sv::Image>();
    bg.sprite = "panel";
    bg.color = {0.02f, 0.03f, 0.05f, 0.9f};
    auto& text = Label(fieldRect.object().transform(), "Text", "", 28, {0.5f, 0.5f}, {0, 0}, {420, 56},
                       sv::TextAlign::MiddleLeft);
    auto& hint = Label(fieldRect.object().transform(), "Placeholder", "Your name", 28, {0.5f, 0.5f}, {0, 0},
                       {420, 56}, sv::TextAlign::MiddleLeft, palette::TextDim);
    auto& field = fieldRect.object().AddComponent<sv::TextField>();
    field.textComponent = text.Get<sv::Text>();
    field.placeholder = hint.Get<sv::Text>();
    field.contentType = sv::ContentType::Standard;
    auto& ok = MakeButton(box.box->transform(), "EnterNameOk", "SAVE", {0.5f, 0}, {110, 24}, {200, 60},
                          palette::Good);
    OnClick(ok, profile, "OnClick", std::string("Save"));
    auto& cancel =
        MakeButton(box.box->transform(), "EnterNameCancel", "SKIP", {0.5f, 0}, {-110, 24}, {200, 60});
    OnClick(cancel, profile, "OnClick", std::string("Cancel"));
    profile.EnterNamePanel = box.panel;
    profile.nameField = &field;
    b.menu.EnterNamePanel = box.panel;
}
}  // namespace

void BuildLaterPanels(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    // Weapon store and loadout: laid out shown; the start-up hides it a moment later.
    BuildWeaponStore(b);
    BuildSkinsPanel(b);
    BuildItemStorePanel(b);
    m.settingsPanel = &PanelWithBack(b, "SettingsPanel", "SETTINGS", true);

    auto& profilePanel = PanelWithBack(b, "PlayerProfilePanel", "PROFILE", false);
    auto& profile = profilePanel.AddComponent<PlayerProfile>();
    m.playerProfilePanel = &profilePanel;
    // The profile's name shown inside it.
    profile.playerNameText = Label(profilePanel.transform().GetChild(1)->object().transform(), "ProfileName",
                                   "", 30, {0.5f, 1}, {0, 0}, {600, 40})
                                 .Get<sv::Text>();
    BuildNameEntry(b, profile);
    MessageBox shortName = MakeMessageBox(b, "ProfileMsgPanel", "NAME TOO SHORT",
                                          "A name needs at least 4 characters.", {560, 260});
    profile.msgPanel = shortName.panel;
    m.profileMsgPanel = shortName.panel;

    // The rating prompt: "later" closes it until three more levels are won.
    auto& rating = FullPanel(b.canvas, "RatingPanel", "ENJOYING SARVORAK?");
    auto& later = MakeButton(rating.transform(), "RateLater", "LATER", {0.5f, 0}, {0, 60}, {220, 64});
    sv::Ref<sv::SceneObject> ratingRef(&rating);
    later.Get<sv::Button>()->onClick.AddPersistentListener(
        [ratingRef] {
            sv::Prefs& prefs = sv::Preferences();
            if (prefs.GetInt(menus::prefkey::RateUs) != 1) prefs.SetInt(menus::prefkey::RateCount, 0);
            if (auto* r = ratingRef.get()) r->SetActive(false);
        },
        &m);
    m.RatingPanel = &rating;

    // Team deathmatch lobby: hands over to the pre-combat panel once the teams are ready.
    auto& lobby = FullPanel(b.canvas, "TdmPanel", "TEAM DEATHMATCH");
    Label(lobby.transform().GetChild(1)->object().transform(), "Waiting", "GATHERING THE TEAMS...", 28,
          {0.5f, 0.5f}, {0, 0}, {700, 50}, sv::TextAlign::MiddleCenter, palette::TextDim);
    lobby.AddComponent<TdmUi>().preCombatPanel = m.preCombatPanel;
    m.TdmPanel = &lobby;
}

}  // namespace content::menu
