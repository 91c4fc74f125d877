// The player's profile in the real menu: the first-run name entry, editing the name, what the
// profile panel shows, and the profile and store replacing one another.
#include "menus/MenuFixture.hpp"
#include "menus/PlayerProfile.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextField.hpp"

namespace key = menus::prefkey;

namespace {

class ProfileTest : public MenuFixture {
  protected:
    // Taps the name field and types, as a keyboard does.
    void Type(const std::string& text) {
        ASSERT_TRUE(Tap("NameField"));
        engine->System<sv::InputSystem>().TypeText(text);
        Frames(1);
    }
    PlayerProfile& Profile(MainMenuManager& m) { return *m.playerProfilePanel->Get<PlayerProfile>(); }
    // What a label shows, as it is drawn.
    static std::string Seen(const sv::Ref<sv::Text>& t) {
        std::string shown;
        for (const sv::TextRun& r : t->runs()) shown += r.text;
        return shown;
    }
};

TEST_F(ProfileTest, FirstRunNameIsKeptWhenLongEnoughAndShownAsTyped) {
    struct Case {
        std::string typed;
        bool accepted;
        std::string saved;
    };
    const Case cases[] = {
        {"Bob", false, ""},
        {"  Bo  ", false, ""},                            // spaces are not part of a name
        {"\xD0\x98\xD0\xB2\xF0\x9F\x99\x82", false, ""},  // three characters seen, eight bytes
        {"Alice", true, "Alice"},
        {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", true, "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"},  // four in Cyrillic
        {"<color=red>Zed</color>", true, "<color=red>Zed</colo"},                        // cut at 20 as typed
        {" Max Power ", true, "Max Power"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        engine->prefs.DeleteKey(key::PlayerName);
        MainMenuManager& m = OpenMenu();
        ASSERT_TRUE(Shown(m.EnterNamePanel));
        Type(c.typed);
        ASSERT_TRUE(Tap("EnterNameOk"));
        if (!c.accepted) {
            EXPECT_TRUE(Shown(m.profileMsgPanel));
            EXPECT_TRUE(Shown(m.EnterNamePanel)) << "the entry stays open";
            EXPECT_FALSE(engine->prefs.Has(key::PlayerName)) << "nothing is written";
            continue;
        }
        EXPECT_EQ(engine->prefs.GetString(key::PlayerName), c.saved);
        EXPECT_FALSE(Shown(m.EnterNamePanel));
        EXPECT_FALSE(Shown(m.playerProfilePanel)) << "back on the main panel";
        EXPECT_TRUE(Shown(m.Header));
        EXPECT_TRUE(Shown(m.mainMenuPanel));
        EXPECT_EQ(Seen(m.PlayerNameText), c.saved) << "the header shows the name as typed";
    }
}

TEST_F(ProfileTest, FirstRunCancelGivesANumberedName) {
    MainMenuManager& m = OpenMenu();
    ASSERT_TRUE(Tap("EnterNameCancel"));
    const std::string name = engine->prefs.GetString(key::PlayerName);
    ASSERT_EQ(name.size(), 12u);
    EXPECT_EQ(name.substr(0, 6), "Player");
    EXPECT_EQ(name.find_first_not_of("0123456789", 6), std::string::npos);
    EXPECT_TRUE(Shown(m.Header));
    EXPECT_TRUE(Shown(m.mainMenuPanel));
    // The next start does not ask again.
    MainMenuManager& again = OpenMenu();
    EXPECT_FALSE(Shown(again.EnterNamePanel));
}

TEST_F(ProfileTest, ProfileShowsLevelProgressTotalsAndOwnedWeapons) {
    Veteran();
    engine->prefs.SetString(key::PlayerName, "<b>Ann</b>");
    engine->prefs.SetInt(key::PlayerLevel, 2);
    engine->prefs.SetInt(key::PlayerLevelProgress, 100);
    engine->prefs.SetInt(key::TotalKills, 1234);
    engine->prefs.SetInt(key::TotalHeadShots, 56);
    engine->prefs.SetString(key::Weapon(5), "Unlocked");
    MainMenuManager& m = OpenMenu();
    ASSERT_TRUE(Tap("PlayerProfile"));
    ASSERT_TRUE(Shown(m.playerProfilePanel));
    EXPECT_FALSE(Shown(m.Header));
    EXPECT_TRUE(Shown(m.backBtn));
    PlayerProfile& p = Profile(m);
    EXPECT_FLOAT_EQ(p.playerLevelProgressSlider->maxValue(), 1540);
    EXPECT_FLOAT_EQ(p.playerLevelProgressSlider->value(), 100);
    EXPECT_EQ(p.playerLevelProgressText->text(), "100/1540");
    EXPECT_EQ(p.playerLevelText->text(), "2");
    EXPECT_EQ(p.totalKillsText->text(), "1234");
    EXPECT_EQ(p.totalHeadShotsText->text(), "56");
    EXPECT_EQ(Seen(p.playerNameText), "<b>Ann</b>");
    EXPECT_EQ(p.totalCharactersText->text(), "10/20");
    EXPECT_EQ(p.playerID->text(), engine->prefs.GetString(key::PlayerID));
    EXPECT_EQ(p.playerID->text().size(), 16u);
    for (size_t n = 0; n < p.weapons.size(); ++n) {
        if (!p.weapons[n]) continue;
        const bool owned = n == 0 || n == 3 || n == 5 || n == 7;
        EXPECT_EQ(p.weapons[n]->interactable(), owned) << "weapon " << n;
    }
    // Shown again after a match changed the totals, it reads them afresh.
    ASSERT_TRUE(Tap("backBtn"));
    engine->prefs.SetInt(key::TotalKills, 1240);
    ASSERT_TRUE(Tap("PlayerProfile"));
    EXPECT_EQ(p.totalKillsText->text(), "1240");
}

TEST_F(ProfileTest, EditNameFromTheProfile) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    ASSERT_TRUE(Tap("PlayerProfile"));
    ASSERT_TRUE(Tap("EditName"));
    ASSERT_TRUE(Shown(m.EnterNamePanel));
    sv::Transform& content = *m.EnterNamePanel->transform().GetChild(0);
    EXPECT_FALSE(content.GetChild(0)->object().activeSelf()) << "no first-run greeting";
    EXPECT_EQ(content.GetChild(1)->object().Get<sv::Text>()->text(), "EDIT NAME");
    PlayerProfile& p = Profile(m);
    EXPECT_EQ(p.inputText->text(), "") << "the field starts empty";

    // Cancel keeps the old name; a saved edit shows at once in the profile and the header.
    ASSERT_TRUE(Tap("EnterNameCancel"));
    EXPECT_FALSE(Shown(m.EnterNamePanel));
    EXPECT_EQ(engine->prefs.GetString(key::PlayerName), "Tester");
    ASSERT_TRUE(Tap("EditName"));
    Type("Tessa");
    engine->System<sv::InputSystem>().KeyEvent(sv::KeyCode::Return, true);  // return saves too
    Frames(1);
    engine->System<sv::InputSystem>().KeyEvent(sv::KeyCode::Return, false);
    Frames(1);
    EXPECT_EQ(engine->prefs.GetString(key::PlayerName), "Tessa");
    EXPECT_FALSE(Shown(m.EnterNamePanel));
    EXPECT_TRUE(Shown(m.playerProfilePanel)) << "an edit returns to the profile";
    EXPECT_EQ(p.playerNameText->text(), "Tessa");
    EXPECT_EQ(p.totalCharactersText->text(), "5/20");
    EXPECT_EQ(m.PlayerNameText->text(), "Tessa");

    // Too short: the message, then back closes it and leaves the entry open.
    ASSERT_TRUE(Tap("EditName"));
    Type("Al");
    ASSERT_TRUE(Tap("EnterNameOk"));
    EXPECT_TRUE(Shown(m.profileMsgPanel));
    m.OnClickBtn("Back");
    EXPECT_FALSE(Shown(m.profileMsgPanel));
    EXPECT_TRUE(Shown(m.EnterNamePanel));
    EXPECT_EQ(engine->prefs.GetString(key::PlayerName), "Tessa");
}

TEST_F(ProfileTest, ProfileAndStoreReplaceOneAnotherAndBackReturns) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    // The profile opened over the store: back brings the store back with the header.
    m.OnClickBtn("Store");
    ASSERT_TRUE(Shown(m.storePanel));
    m.OnClickBtn("PlayerProfile");
    EXPECT_TRUE(Shown(m.playerProfilePanel));
    EXPECT_FALSE(Shown(m.storePanel));
    EXPECT_TRUE(m.doublePanelOpened);
    m.OnClickBtn("Back");
    EXPECT_FALSE(Shown(m.playerProfilePanel));
    EXPECT_TRUE(Shown(m.storePanel));
    EXPECT_TRUE(Shown(m.Header));
    EXPECT_FALSE(m.doublePanelOpened);
    m.OnClickBtn("Back");
    EXPECT_FALSE(Shown(m.storePanel));
    EXPECT_FALSE(Shown(m.backBtn)) << "on the main panel";

    // The store opened from the profile: back returns to the profile.
    m.OnClickBtn("PlayerProfile");
    m.OnClickBtn("AddCoins");
    EXPECT_TRUE(Shown(m.storePanel));
    EXPECT_FALSE(Shown(m.playerProfilePanel));
    m.OnClickBtn("Back");
    EXPECT_TRUE(Shown(m.playerProfilePanel));
    EXPECT_FALSE(Shown(m.storePanel));
    m.OnClickBtn("Back");
    EXPECT_FALSE(Shown(m.playerProfilePanel));
    EXPECT_TRUE(Shown(m.Header));
}

}  // namespace
