// The main menu as built for the game: start-up, the way to a match, the back chain, the
// device back key, returns from a match and the environment choice.
#include "menus/DataPersistance.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/PlayerWalkMainMenu.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Text.hpp"

namespace key = menus::prefkey;

// Opens the built main menu with chosen preferences and static flags, then drives it by taps,
// OnClickBtn calls or the back key, and checks which panels show and what was saved. Preferences
// decide which chapters and levels are open, and the star file supplies their stars. The static
// members of MainMenuManager carry the mode and the way back from a match into the next opening,
// so tests set them before OpenMenu. Sections follow the player's path: first run, choosing a
// level, the back chain, returns from a match, and the environments with their background scene.
TEST_F(MenuFixture, FirstRunOpensTheNameEntryTheGuideAndChaptersOneToThree) {
    MainMenuManager& m = OpenMenu();
    EXPECT_TRUE(Shown(m.EnterNamePanel));
    // Cancelling the name entry further down brings the header back.
    EXPECT_FALSE(Shown(m.Header)) << "only the name entry is visible";
    EXPECT_TRUE(Shown(m.guideBlock1));
    EXPECT_TRUE(Shown(m.guideBtns[0]));
    EXPECT_EQ(engine->prefs.GetInt(key::Cash), 10000);

    ASSERT_TRUE(Tap("EnterNameCancel"));
    EXPECT_FALSE(Shown(m.EnterNamePanel));
    EXPECT_TRUE(Shown(m.Header));
    const std::string name = engine->prefs.GetString(key::PlayerName);
    EXPECT_EQ(name.rfind("Player", 0), 0u);
    // "Player" is six characters, so cancelling the entry makes up a name with six more after it.
    EXPECT_EQ(name.size(), 12u);
    EXPECT_EQ(m.PlayerNameText->text(), name);
    EXPECT_EQ(m.CashText->text(), "10,000");
    EXPECT_EQ(m.playerLevelProgressText->text(), "0/880");

    // Level 1 of chapters 1 to 3 is open; level 2 and chapter 4 are not.
    for (int c = 1; c <= 5; ++c) {
        sv::SceneObject* list = m.ChapLevels[size_t(c - 1)].get();
        // Child 0 of a level list is a frame, so level L sits at child L.
        sv::SceneObject& level1 = list->transform().GetChild(1)->object();
        sv::SceneObject& level2 = list->transform().GetChild(2)->object();
        EXPECT_EQ(Interactable(&level1), c <= 3) << "chapter " << c;
        EXPECT_EQ(level1.transform().GetChild(1)->object().activeSelf(), c > 3) << "lock of chapter " << c;
        EXPECT_FALSE(Interactable(&level2)) << "chapter " << c;
        // Only chapter 1's button is open by layout.
        EXPECT_EQ(Interactable(m.chapBtns[size_t(c - 1)].get()), c == 1) << "chapter " << c;
        // A chapter has 20 levels, so one open level fills 1/20 = 0.05 of the bar.
        EXPECT_FLOAT_EQ(m.ChapProgressBars[size_t(c - 1)]->value(), c <= 3 ? 0.05f : 0.0f);
    }
    EXPECT_TRUE(Fired("User_Entered_MainMenu"));
}

TEST_F(MenuFixture, StarsComeFromTheStarFileAndOpenChaptersFromTheirKeys) {
    Veteran();
    // The number of open levels in chapter 1, which the bar shows as 4/20 = 0.2.
    engine->prefs.SetInt(key::Env(1), 4);
    engine->prefs.SetString(key::Chap(2), "Unlocked");
    auto& stars = DataPersistance::Ensure();
    // Star indexes count from 0 and levels from 1, so index 0 belongs to level 1 and index 3 to
    // level 4.
    ASSERT_TRUE(stars.SaveData(0, 2));
    ASSERT_TRUE(stars.SaveData(1, 3));
    ASSERT_TRUE(stars.SaveData(3, 1));
    ASSERT_TRUE(stars.SaveData(4, 3));  // level 5 is not open: its stars are not shown
    MainMenuManager& m = OpenMenu();
    const int expected[] = {2, 3, 0, 1, 0};
    sv::Transform& list = m.ChapLevels[0]->transform();
    for (int L = 1; L <= 5; ++L) {
        // A level button's third child is its row of stars, and the first child of each star is
        // the part switched on when it is earned.
        sv::Transform& row = list.GetChild(L)->object().transform().GetChild(2)->object().transform();
        int shown = 0;
        for (int s = 0; s < 3; ++s) shown += row.GetChild(s)->GetChild(0)->object().activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, expected[L - 1]) << "level " << L;
        EXPECT_EQ(Interactable(&list.GetChild(L)->object()), L <= 4) << "level " << L;
    }
    EXPECT_TRUE(Interactable(m.chapBtns[1].get()));
    EXPECT_FALSE(m.chapBtns[1]->transform().GetChild(2)->object().activeSelf()) << "chapter 2's lock";
    // Chapter 3 has no unlock key here, so its button stays closed while chapter 2's is open.
    EXPECT_FALSE(Interactable(m.chapBtns[2].get()));
    EXPECT_FLOAT_EQ(m.ChapProgressBars[0]->value(), 0.2f);
}

TEST_F(MenuFixture, CampaignChapterLevelCombatStartCombatByTaps) {
    Veteran();
    sv::LogCapture log(sv::LogLevel::Warning);
    MainMenuManager& m = OpenMenu();
    EXPECT_FALSE(Shown(m.weaponSelectionPanel)) << "the weapon store steps aside at start";
    ASSERT_TRUE(Tap("Campaign"));
    EXPECT_TRUE(Shown(m.modeSelectionPanel));
    EXPECT_FALSE(Shown(m.mainMenuPanel));
    EXPECT_FALSE(Shown(m.Header));
    EXPECT_FALSE(Shown(m.environmentsMain));
    EXPECT_TRUE(Shown(m.backBtn));
    ASSERT_TRUE(Tap("Chapter1"));
    EXPECT_TRUE(Shown(m.levelSelectionPanel));
    EXPECT_EQ(m.ChapNoText->text(), "CHAPTER  1");
    // One open level of 20, the same share that the progress bar shows.
    EXPECT_EQ(m.ChapCompletedText->text(), "5%");
    EXPECT_EQ(m.shownChapter(), 1);
    EXPECT_EQ(engine->prefs.GetInt(key::LastPlayedLevel), 1);
    EXPECT_NE(m.ObjectiveText->text().find("      Kill "), std::string::npos);
    // The list jumped to level 20 and glides back to level 1, which then can be tapped.
    ASSERT_TRUE(StepUntil([&] { return Tap("Level1"); }, 1200));
    EXPECT_EQ(engine->prefs.GetInt(key::LastPlayedLevel), 1);
    EXPECT_FLOAT_EQ(MainMenuManager::sceneNum, 0.05f);
    ASSERT_TRUE(Tap("Combat"));
    EXPECT_TRUE(Shown(m.preCombatPanel));
    EXPECT_FALSE(Shown(m.levelSelectionPanel));
    ASSERT_TRUE(Tap("StartCombat"));
    EXPECT_EQ(MainMenuManager::otherModNum, 0);
    for (const char* e : {"User_Clicked_Campaign", "User_Clicked_Chapter_No_", "User_Clicked_Combat",
                          "User_Clicked_Start_Combat"})
        EXPECT_TRUE(Fired(e)) << e;
}

TEST_F(MenuFixture, LockedLevelsAndChaptersTakeNoChoice) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    Tap("Campaign");
    Tap("Chapter2");  // locked: its lock offers the advertisement instead
    EXPECT_FALSE(Shown(m.levelSelectionPanel));
    EXPECT_TRUE(Shown(m.watchAdToUnlockChapPanel));
    EXPECT_EQ(m.unlockChapMsgText->text(),
              "COMPLETE CHAPTER <color=orange>#1</color> OR WATCH A SHORT VIDEO <color=orange>AD "
              "</color>\nTO UNLOCK NOW");
    // The chapter the advertisement would open, kept so that the later answer applies to the right
    // one.
    EXPECT_EQ(m.unlockChapNum, 2);
}

// ---- the back chain -------------------------------------------------------------------

struct BackCase {
    const char* what;
    // Brings the freshly opened menu into the state in which Back is pressed.
    std::function<void(MainMenuManager&)> setUp;
    // Runs after a single Back press, so it shows which one rule was applied.
    std::function<void(MainMenuManager&, testing::Test&)> check;
};

// The back button follows an ordered list of rules and stops at the first that fits. Cases that
// open two panels at once show the order, the others show where a single panel leads. One Back
// press per case is enough, because a rule that ran on into the next would close or open a second
// panel.
TEST_F(MenuFixture, BackChainTakesTheFirstRuleThatApplies) {
    Veteran();
    auto S = [](const sv::Ref<sv::SceneObject>& o, bool on) { o->SetActive(on); };
    auto V = [](const sv::Ref<sv::SceneObject>& o) { return o->activeInHierarchy(); };
    const std::vector<BackCase> cases = {
        {"a message closes before the exit question",
         [&](MainMenuManager& m) {
             S(m.exitPanel, true);
             // Both panels are open, so the message has to be handled first and the exit question
             // must survive this press.
             S(m.GeneralInfoPanel, true);
         },
         [&](MainMenuManager& m, testing::Test&) {
             EXPECT_FALSE(V(m.GeneralInfoPanel));
             EXPECT_TRUE(V(m.exitPanel));
         }},
        {"the first-run name entry is cancelled",
         [&](MainMenuManager& m) {
             // Without a saved name the menu counts as a first run. Cancelling must still leave a
             // name behind, which the check looks for.
             sv::Preferences().DeleteKey(key::PlayerName);
             S(m.playerProfilePanel, true);
             S(m.EnterNamePanel, true);
         },
         [&](MainMenuManager& m, testing::Test&) {
             EXPECT_FALSE(V(m.EnterNamePanel));
             EXPECT_FALSE(V(m.playerProfilePanel));
             EXPECT_TRUE(sv::Preferences().Has(key::PlayerName));
         }},
        {"the profile opened from the store returns to the store with the header",
         [&](MainMenuManager& m) {
             m.OnClickBtn("Store");
             m.OnClickBtn("PlayerProfile");  // the profile replaces the store
             // Inside a lambda a failed ASSERT leaves just the lambda, so the Back press and the
             // check still run.
             ASSERT_FALSE(V(m.storePanel));
             ASSERT_TRUE(m.doublePanelOpened);
         },
         [&](MainMenuManager& m, testing::Test&) {
             EXPECT_FALSE(V(m.playerProfilePanel));
             EXPECT_TRUE(V(m.storePanel));
             EXPECT_TRUE(V(m.Header));
             // The flag must be cleared on return, or the next Back would still treat the store as
             // opened from another panel.
             EXPECT_FALSE(m.doublePanelOpened);
         }},
        {"the store opened from the profile returns to the profile",
         [&](MainMenuManager& m) {
             m.OnClickBtn("PlayerProfile");
             m.OnClickBtn("Store");
         },
         [&](MainMenuManager& m, testing::Test&) {
             EXPECT_FALSE(V(m.storePanel));
             EXPECT_TRUE(V(m.playerProfilePanel));
             EXPECT_TRUE(V(m.backBtn));
             // Returning to the profile keeps the header hidden and the back button shown, while
             // returning to the store brings the header back.
             EXPECT_FALSE(V(m.Header));
         }},
        {"the main panel asks whether to quit", [&](MainMenuManager&) {},
         [&](MainMenuManager& m, testing::Test&) { EXPECT_TRUE(V(m.exitPanel)); }},
        {"pre-combat of the campaign returns to level selection",
         [&](MainMenuManager& m) {
             // The mode is static and outlives a menu, so the case sets it: pre-combat uses it to
             // choose between level and environment selection.
             MainMenuManager::otherModNum = 0;
             S(m.preCombatPanel, true);
         },
         [&](MainMenuManager& m, testing::Test&) {
             EXPECT_FALSE(V(m.preCombatPanel));
             EXPECT_TRUE(V(m.levelSelectionPanel));
         }},
        {"pre-combat of endless returns to environment selection",
         [&](MainMenuManager& m) {
             MainMenuManager::otherModNum = 2;
             S(m.preCombatPanel, true);
         },
         [&](MainMenuManager& m, testing::Test&) { EXPECT_TRUE(V(m.environmentSelectionPanel)); }},
        {"level selection returns to mode selection", [&](MainMenuManager& m) { m.OnChapBtnClick(1); },
         [&](MainMenuManager& m, testing::Test&) {
             EXPECT_FALSE(V(m.levelSelectionPanel));
             EXPECT_TRUE(V(m.modeSelectionPanel));
         }},
        {"mode selection returns to the main panel", [&](MainMenuManager& m) { m.OnClickBtn("Campaign"); },
         [&](MainMenuManager& m, testing::Test&) {
             EXPECT_FALSE(V(m.modeSelectionPanel));
             EXPECT_TRUE(V(m.mainMenuPanel));
             EXPECT_TRUE(V(m.environmentsMain));
             EXPECT_FALSE(V(m.backBtn));
             EXPECT_TRUE(V(m.Header));
         }},
        {"the weapon store opened from pre-combat returns there",
         [&](MainMenuManager& m) {
             m.OnClickBtn("WeaponSelection");
             // Set by hand in place of coming from pre-combat. Without it, the same Back press
             // leads to the main panel, as the next case shows.
             m.backToCombatScreen = true;
         },
         [&](MainMenuManager& m, testing::Test&) {
             EXPECT_FALSE(V(m.weaponSelectionPanel));
             EXPECT_TRUE(V(m.preCombatPanel));
             EXPECT_FALSE(V(m.Header));
         }},
        {"the weapon store returns to the main panel",
         [&](MainMenuManager& m) { m.OnClickBtn("WeaponSelection"); },
         [&](MainMenuManager& m, testing::Test&) {
             EXPECT_TRUE(V(m.mainMenuPanel));
             EXPECT_FALSE(V(m.backBtn));
         }},
        {"skins return to the weapon store",
         [&](MainMenuManager& m) {
             m.OnClickBtn("WeaponSelection");
             m.OnClickBtn("Skin");
         },
         [&](MainMenuManager& m, testing::Test&) {
             EXPECT_FALSE(V(m.skinPanel));
             EXPECT_TRUE(V(m.weaponSelectionPanel));
         }},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Opens the menu anew for each case, so panels left open by one do not affect the next.
        MainMenuManager& m = OpenMenu();
        c.setUp(m);
        m.OnClickBtn("Back");
        c.check(m, *this);
    }
}

TEST_F(MenuFixture, ExitPanelNoClosesItAndYesQuits) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    // On the main panel, Back asks the same question as the Quit button used below.
    m.OnClickBtn("Back");
    ASSERT_TRUE(Shown(m.exitPanel));
    ASSERT_TRUE(Tap("No"));
    EXPECT_FALSE(Shown(m.exitPanel));
    // Answering No must not leave a quit request behind, or the Yes check below would pass for the
    // wrong reason.
    EXPECT_FALSE(engine->app.quitRequested());
    m.OnClickBtn("Quit");
    ASSERT_TRUE(Tap("Yes"));
    EXPECT_TRUE(engine->app.quitRequested());
}

TEST_F(MenuFixture, DeviceBackKeyWaitsForTheGuideAndTheRatingPanel) {
    struct Case {
        const char* what;
        int tutorial;
        bool rating;
        bool exitExpected;
    };
    // The first two cases expect the key to do nothing. The third shows that the same key press
    // does open the exit question once neither condition holds.
    for (const Case c :
         {Case{"during the guide", 0, false, false}, Case{"over the rating panel", 1, true, false},
          Case{"otherwise the back chain runs", 1, false, true}}) {
        SCOPED_TRACE(c.what);
        engine->prefs.SetString("PlayerName", "Tester");
        // Must be set before the menu opens: 0 means the guide is still running, 1 that it is
        // finished.
        engine->prefs.SetInt("GamePlayTutorial", c.tutorial);
        MainMenuManager& m = OpenMenu();
        if (c.rating) m.RatingPanel->SetActive(true);
        engine->System<sv::InputSystem>().scripted().TapKey(sv::KeyCode::Escape);
        Frames(2);
        EXPECT_EQ(Shown(m.exitPanel), c.exitExpected);
        if (c.rating) {
            // The key must not close the rating panel either.
            EXPECT_TRUE(Shown(m.RatingPanel));
        }
    }
}

// ---- returns from a match --------------------------------------------------------------

TEST_F(MenuFixture, NextLevelReturnOpensTheChapterAtItsHighestOpenLevel) {
    Veteran();
    // Chapter 2 has 14 open levels. The last level played, 33, is its level 13, since chapter 1
    // covers levels 1 to 20.
    engine->prefs.SetInt(key::Env(2), 14);
    engine->prefs.SetString(key::Chap(2), "Unlocked");
    engine->prefs.SetInt(key::LastPlayedLevel, 33);
    MainMenuManager::isNextPressed = true;
    MainMenuManager& m = OpenMenu();
    // The flag is used up on opening, so a later visit to the menu does not jump to the level list
    // again.
    EXPECT_FALSE(MainMenuManager::isNextPressed);
    EXPECT_TRUE(Shown(m.levelSelectionPanel));
    EXPECT_FALSE(Shown(m.modeSelectionPanel));
    EXPECT_EQ(m.shownChapter(), 2);
    // Level 14 of chapter 2 in the campaign's own count: 20 + 14 = 34.
    EXPECT_EQ(engine->prefs.GetInt(key::LastPlayedLevel), 34);
    EXPECT_EQ(m.scrollTargetElement.get(),
              m.ChapLevels[1]->transform().GetChild(14)->object().Get<sv::UiRect>());
    // Env 14 is past the middle: the list starts at level 1 and glides forward to 14.
    sv::ScrollView& view = *m.scrollView;
    const float start = view.horizontalNormalizedPosition();
    Frames(30);
    // Compares with the position before the frames ran, so it proves the direction of the glide
    // and not where it ends.
    EXPECT_GT(view.horizontalNormalizedPosition(), start);
}

TEST_F(MenuFixture, NextLevelReturnBeyondChapterThreeOpensOnlyModeSelection) {
    Veteran();
    // Three chapters of 20 levels come first, so 61 is the first level of chapter 4.
    engine->prefs.SetInt(key::LastPlayedLevel, 61);
    MainMenuManager::isNextPressed = true;
    MainMenuManager& m = OpenMenu();
    EXPECT_TRUE(Shown(m.modeSelectionPanel));
    EXPECT_FALSE(Shown(m.levelSelectionPanel));
    // 0 means that no chapter's level list has been opened.
    EXPECT_EQ(m.shownChapter(), 0);
}

TEST_F(MenuFixture, TeamDeathmatchReturnOpensItsEnvironmentSelection) {
    Veteran();
    // 1 is team deathmatch, 0 the campaign and 2 endless. With the same next flag set, this value
    // sends the return to environment selection instead of a level list.
    MainMenuManager::otherModNum = 1;
    MainMenuManager::isNextPressed = true;
    MainMenuManager& m = OpenMenu();
    EXPECT_TRUE(Shown(m.environmentSelectionPanel));
    EXPECT_FALSE(Shown(m.modeSelectionPanel));
    EXPECT_TRUE(MainMenuManager::isNextPressed) << "kept until a later campaign choice";
}

TEST_F(MenuFixture, BackToLevelSelectionReturnOpensModeSelection) {
    Veteran();
    MainMenuManager::isBackPressed = true;
    MainMenuManager& m = OpenMenu();
    EXPECT_FALSE(MainMenuManager::isBackPressed);
    EXPECT_TRUE(Shown(m.modeSelectionPanel));
}

TEST_F(MenuFixture, RatingPanelOpensAfterThreeWinsWithNext) {
    Veteran();
    // The count of wins is read together with the next flag, so both are in place before the menu
    // opens.
    engine->prefs.SetInt(key::RateCount, 3);
    MainMenuManager::isNextPressed = true;
    MainMenuManager& m = OpenMenu();
    EXPECT_TRUE(Shown(m.RatingPanel));
}

// ---- environments ----------------------------------------------------------------------

TEST_F(MenuFixture, RandomEnvironmentIsOneOfTheFirstThree) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    m.OnClickBtn("Campaign");
    ASSERT_TRUE(Tap("Endless"));
    EXPECT_EQ(MainMenuManager::otherModNum, 2);
    EXPECT_TRUE(Shown(m.environmentSelectionPanel));
    int seen[7] = {};
    for (int i = 0; i < 200; ++i) {
        // 0 asks for a random environment, while other numbers name one directly.
        m.SelectEnvironemnt(0);
        const float s = MainMenuManager::sceneNum;
        // Stops the test before a value outside 1 to 3 is used as an index into seen.
        ASSERT_TRUE(s == 1 || s == 2 || s == 3) << s;
        ++seen[int(s)];
    }
    // With 200 draws, an even choice among three would miss one of them with a chance too small to
    // matter.
    for (int s = 1; s <= 3; ++s) EXPECT_GT(seen[s], 0) << "environment " << s;
    EXPECT_TRUE(Shown(m.preCombatPanel));
    // The mode is endless, so Back leads from pre-combat to environment selection, where the next
    // tap finds its button.
    m.OnClickBtn("Back");
    ASSERT_TRUE(Tap("Environment4"));
    // A direct choice may go beyond the three that the random choice draws from.
    EXPECT_FLOAT_EQ(MainMenuManager::sceneNum, 4);
}

TEST_F(MenuFixture, TeamDeathmatchLobbyHandsOverToPreCombat) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    m.OnClickBtn("Campaign");
    ASSERT_TRUE(Tap("TeamDeathmatch"));
    ASSERT_TRUE(Tap("Environment2"));
    EXPECT_TRUE(Shown(m.TdmPanel));
    // The lobby comes first and pre-combat must wait for it, which the step limit below allows
    // for.
    EXPECT_FALSE(Shown(m.preCombatPanel));
    ASSERT_TRUE(StepUntil([&] { return Shown(m.preCombatPanel); }, 600));
    EXPECT_FALSE(Shown(m.TdmPanel));
}

TEST_F(MenuFixture, BackgroundSoldierWalksItsLoopOnTheNavMesh) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    sv::SceneObject* env = m.environments[0].get();
    ASSERT_TRUE(env->activeSelf());
    sv::SceneObject* fig = env->transform().Find("PlayerWalkMainMenu")
                               ? &env->transform().Find("PlayerWalkMainMenu")->object()
                               : nullptr;
    ASSERT_NE(fig, nullptr);
    auto* walk = fig->Get<PlayerWalkMainMenu>();
    sv::Transform* cubes[] = {walk->cube1.get(), walk->cube2.get(), walk->cube3.get()};
    // Ignores height, because a marker and the soldier's origin need not lie at the same level.
    auto flatDistance = [&](sv::Transform* t) {
        sv::Vector3 d = t->position() - fig->transform().position();
        d.y = 0;
        return glm::length(d);
    };
    EXPECT_LT(flatDistance(cubes[0]), 1.0f) << "it starts in the first marker";
    // It idles about a second, then walks to the second marker, then on to the third.
    Frames(30);
    // Half a second at 60 frames a second is still within the first idle, so the soldier must not
    // have left.
    EXPECT_LT(flatDistance(cubes[0]), 1.0f);
    EXPECT_TRUE(fig->Get<sv::Animator>()->GetBool("idle"));
    // The target changes as the idle ends, before the soldier has moved far, so arrival is awaited
    // separately below.
    ASSERT_TRUE(StepUntil([&] { return walk->target.get() == cubes[1]; }, 200));
    EXPECT_TRUE(fig->Get<sv::Animator>()->GetBool("walk"));
    // Walking depends on the path over the mesh, so the limit is generous and arrival within 1.2
    // units counts.
    ASSERT_TRUE(StepUntil([&] { return flatDistance(cubes[1]) < 1.2f; }, 1800))
        << "reaches the second marker";
    // The target moves on to the third marker after the stop at the second, which gives this wait
    // its own limit.
    ASSERT_TRUE(StepUntil([&] { return walk->target.get() == cubes[2]; }, 400));
}

TEST_F(MenuFixture, BackgroundChangesEnvironmentBehindAFade) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    ASSERT_EQ(m.environments.size(), 3u);
    // Gives the active environment's index when exactly one is active, otherwise -1. Comparing the
    // result with a number therefore also checks that two backgrounds are not shown at once.
    auto active = [&] {
        int n = 0, which = -1;
        for (size_t i = 0; i < m.environments.size(); ++i)
            if (m.environments[i]->activeSelf()) ++n, which = int(i);
        return n == 1 ? which : -1;
    };
    EXPECT_EQ(active(), 0);
    bool faded = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Remembers whether the panel was seen at any step, since the fade may be over by the
            // time a later check looks.
            faded = faded || Shown(m.fadingPanel);
            return active() == 1;
        },
        60 * 20));
    EXPECT_TRUE(faded);
    Frames(5);
    EXPECT_FALSE(Shown(m.fadingPanel));
    // Environment 1 is active here, so two calls lead to 2 and then round to 0.
    m.ActiveNewEnvironment();
    m.ActiveNewEnvironment();
    EXPECT_EQ(active(), 0) << "wraps from the last to the first";
}

TEST_F(MenuFixture, FirstRunGuideLeadsFromThePlayButtonToTheMatch) {
    MainMenuManager& m = OpenMenu();
    // The name entry covers the menu on a first run and has to go before the guide's first pointer
    // can be tapped.
    ASSERT_TRUE(Tap("EnterNameCancel"));
    ASSERT_EQ(m.guideBtns.size(), 7u);
    // Each pointer is pressable where its step happens, and the steps walk the menu.
    ASSERT_TRUE(Tap("Btn1"));
    EXPECT_TRUE(Shown(m.modeSelectionPanel));
    EXPECT_FALSE(m.guideBtns[0]->activeSelf());
    ASSERT_TRUE(Tap("Btn2"));
    EXPECT_FALSE(m.guideBtns[1]->activeSelf());
    ASSERT_TRUE(Tap("Btn3"));
    EXPECT_EQ(m.shownChapter(), 4) << "a look at a locked chapter";
    // Chapters 1 to 3 take up levels 1 to 60. The list's child 0 is a frame, so picking the first
    // child would give the wrong level.
    EXPECT_EQ(engine->prefs.GetInt(key::LastPlayedLevel), 61) << "chapter 4's first level, not the frame";
    ASSERT_TRUE(Tap("Btn4"));
    EXPECT_EQ(m.shownChapter(), 1);
    // Returning to chapter 1 must also replace the saved level 61, or the match would start from a
    // locked chapter.
    EXPECT_EQ(engine->prefs.GetInt(key::LastPlayedLevel), 1);
    ASSERT_TRUE(Tap("Btn5"));
    ASSERT_TRUE(Tap("Btn6"));
    EXPECT_TRUE(Shown(m.preCombatPanel));
    // Covers Btn2 to Btn6, as the list counts from 0. Btn1 was checked above, and Btn7 is still to
    // be pressed.
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(m.guideBtns[size_t(k)]->activeSelf()) << k;
    ASSERT_TRUE(Tap("Btn7"));
    // The last pointer starts the match, which shows as the loading panel.
    EXPECT_TRUE(Shown(m.loadingPanel));
}
