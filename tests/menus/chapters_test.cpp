// Chapter and level selection in the menu scene: objectives, the gliding list, unlocking a
// chapter by a rewarded advertisement.
#include "match/LevelStats.hpp"
#include "menus/DataPersistance.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"
#include "services/AdsManager.hpp"
#include "support/ServicesSupport.hpp"

namespace key = menus::prefkey;

namespace {
// Takes 1-based chapter and level numbers; both containers count from 0, so chapter 2, level 5 is
// child 4 of ChapsStats[1]. The result is the menu's live record, so a test that writes to it
// changes what the menu shows next.
LevelStats& Record(MainMenuManager& m, int chapter, int level) {
    return *m.ChapsStats[size_t(chapter - 1)]->transform().GetChild(level - 1)->object().Get<LevelStats>();
}
}  // namespace

TEST_F(MenuFixture, ObjectivesShowTheFirstAndLastChallengeInPriorityOrder) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    struct Case {
        const char* what;
        LevelStatsValues v;
        std::string objective;
    };
    LevelStatsValues plain;
    plain.LevelTotalEnemies = 7;
    LevelStatsValues two = plain;
    // Headshots and health are the first and last set challenges here, so both appear; setting
    // Priorities only swaps them.
    two.HeadShots = 3;
    two.WinHealth = 50;
    LevelStatsValues flipped = two;
    flipped.Priorities = true;
    LevelStatsValues many = plain;
    many.HeadShots = 2;
    // The time challenge lies between the other two in slot order and must vanish from the text.
    many.ChanllengeTime = 90;
    many.UseSRS = 4;
    const std::vector<Case> cases = {
        {"no challenge", plain, "      Kill 7 enemies\n\n"},
        {"two challenges", two,
         "      Kill 7 enemies\n      Headshot 3 enemies\n      Win with good health of 50% HP"},
        {"priorities put the second first", flipped,
         "      Kill 7 enemies\n      Win with good health of 50% HP\n      Headshot 3 enemies"},
        {"only the first and the last of three", many,
         "      Kill 7 enemies\n      Headshot 2 enemies\n      Use SRS-A1 Sniper to kill 4 enemies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cast assigns only the LevelStatsValues part of the component. It has to happen
        // before onLevelClick, which builds the text from this record.
        static_cast<LevelStatsValues&>(Record(m, 2, 5)) = c.v;
        // Levels are numbered across chapters, 20 to each: (2 - 1) * 20 + 5 = 25, the same level
        // whose record was just written.
        m.onLevelClick(25);
        EXPECT_EQ(m.ObjectiveText->text(), c.objective);
        EXPECT_EQ(m.LeastRewardText->text(), "   > 350 Gold Coins\n   > 420 XP");
        EXPECT_EQ(engine->prefs.GetInt(key::LastPlayedLevel), 25);
        // sceneNum is a static float that outlives the scene; the fixture's TearDown puts it back
        // to 1 for the next test.
        EXPECT_FLOAT_EQ(MainMenuManager::sceneNum, 1.25f);
    }
}

TEST_F(MenuFixture, SelectionFrameSitsOnTheChosenLevel) {
    Veteran();
    // Stored before the menu opens, because progress is read at its start. With 6 levels open,
    // level 4 can be chosen.
    engine->prefs.SetInt(key::Env(1), 6);
    MainMenuManager& m = OpenMenu();
    m.OnChapBtnClick(1);
    m.onLevelClick(4);
    sv::Transform& list = m.ChapLevels[0]->transform();
    // Child 0 of a level list is the selection frame, so level n is simply child n, unlike in the
    // stats objects, where it is child n - 1.
    auto& frame = *list.GetChild(0)->object().Get<sv::UiRect>();
    auto& level = *list.GetChild(4)->object().Get<sv::UiRect>();
    // The frame's small offset is given in world units and turned into the list's own space, since
    // the anchored positions compared below are measured there.
    const sv::Vector3 nudge = list.InverseTransformVector(sv::Vector3(1, -2.6f, 0));
    EXPECT_NEAR(frame.anchoredPosition().x, level.anchoredPosition().x + nudge.x, 1e-3f);
    EXPECT_NEAR(frame.anchoredPosition().y, level.anchoredPosition().y + nudge.y, 1e-3f);
    EXPECT_EQ(frame.sizeDelta, level.sizeDelta);
}

TEST_F(MenuFixture, ListGlidesFromTheFarEndAndStopsWhenTouched) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    m.OnChapBtnClick(1);  // Env1 = 1: jump to level 20, glide back to level 1
    sv::ScrollView& view = *m.scrollView;
    Frames(1);
    EXPECT_NEAR(view.horizontalNormalizedPosition(), 1.0f, 0.02f);
    Frames(20);
    const float gliding = view.horizontalNormalizedPosition();
    // Proves the glide had really begun; otherwise the check that it stopped would pass on a list
    // that never moved.
    EXPECT_LT(gliding, 0.99f);
    m.ScrollClick();
    // The stop gets two frames to take hold before the position is sampled, and the next 20 frames
    // must not change it at all.
    Frames(2);
    const float stopped = view.horizontalNormalizedPosition();
    Frames(20);
    EXPECT_FLOAT_EQ(view.horizontalNormalizedPosition(), stopped) << "the glide gave way to the player";

    // Left alone it reaches the start of the list.
    m.OnChapBtnClick(2);
    m.OnChapBtnClick(1);
    // The touch above must cancel only that one glide: choosing the chapter again starts a new
    // one, which has to run all the way to level 1.
    ASSERT_TRUE(StepUntil([&] { return view.horizontalNormalizedPosition() <= 0.001f; }, 1200));
}

TEST_F(MenuFixture, SecondEnvironmentShortcutPressClosesTheList) {
    Veteran();
    engine->prefs.SetInt(key::Env(3), 7);
    MainMenuManager& m = OpenMenu();
    m.OnChapBtnClick(3);
    m.onEnviroClick("Env3");  // its list was shown: the press closes it
    EXPECT_FALSE(m.ChapLevels[2]->activeSelf());
    m.onEnviroClick("Env3");
    EXPECT_TRUE(m.ChapLevels[2]->activeSelf());
    // Chapter 3 with Env 7 gives global level 2 * 20 + 7 = 47, so opening the list also selects
    // the furthest open level.
    EXPECT_EQ(engine->prefs.GetInt(key::LastPlayedLevel), 47);
}

// A locked card's "LOCKED" and "TAP TO UNLOCK" lie over the card, never over its own (dimmed)
// chapter and place names, so the card reads cleanly as a player sees it.
TEST_F(MenuFixture, LockedChapterCardWritesNothingOverItsNames) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    ASSERT_TRUE(Tap("Campaign"));
    // Brings the layout up to date after the panel change, so the screen boxes read below belong
    // to what is now shown.
    engine->System<sv::UiSystem>().SyncLayout();
    // The screen boxes of the shown, non-empty texts under root.
    auto texts = [](sv::Transform& root) {
        std::vector<sv::Rect> out;
        // Walks the tree with an explicit stack. An inactive object is skipped before its children
        // are pushed, so its whole branch drops out.
        std::vector<sv::Transform*> open{&root};
        while (!open.empty()) {
            sv::Transform* t = open.back();
            open.pop_back();
            if (!t->object().activeInHierarchy()) continue;
            if (auto* text = t->object().Get<sv::Text>(); text && !text->plainText().empty())
                out.push_back(t->object().Get<sv::UiRect>()->ScreenRect());
            for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
        }
        return out;
    };
    for (int c = 2; c <= 5; ++c) {
        sv::SceneObject& card = *m.chapBtns[size_t(c - 1)];
        // Child 2 of a card is its lock overlay and child 0 its face with the names; the two are
        // measured separately and then compared.
        sv::Transform& lock = *card.transform().GetChild(2);
        ASSERT_TRUE(lock.object().activeInHierarchy()) << "chapter " << c << " is locked at first";
        const std::vector<sv::Rect> face = texts(*card.transform().GetChild(0));
        const std::vector<sv::Rect> overlay = texts(lock);
        // These minimum counts keep the test from passing emptily: with no texts found, the loops
        // below would compare nothing.
        ASSERT_GE(face.size(), 3u);
        ASSERT_GE(overlay.size(), 2u);
        for (const sv::Rect& a : overlay)
            for (const sv::Rect& b : face) {
                const sv::Rect both = a.Intersect(b);
                // Only a shared area counts as overlap. Boxes that merely touch along an edge have
                // an intersection of zero width or height and pass.
                EXPECT_FALSE(both.width > 0 && both.height > 0) << "chapter " << c;
            }
    }
}

class ChapterUnlockTest : public MenuFixture {
  protected:
    // With fill false, each of the three listed formats is refused. This is set before the
    // AdsManager exists, so none of its requests can be filled first.
    AdsManager& Ads(bool fill) {
        sv::HouseAds& house = svtest::QuickHouseAds(0.1, 0.2f);
        if (!fill)
            house.noFill = {sv::AdFormat::Interstitial, sv::AdFormat::Rewarded,
                            sv::AdFormat::RewardedInterstitial};
        auto& obj = world().Create("AdsManager");
        auto& ads = obj.AddComponent<AdsManager>();
        ads.memSize = 4096;
        return ads;
    }
};

TEST_F(ChapterUnlockTest, WatchedAdvertisementUnlocksTheChapterLater) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    AdsManager& ads = Ads(true);
    // The advertisement must be loaded before the tap on WatchAd, or there would be nothing to
    // show and no reward to wait for.
    ASSERT_TRUE(StepUntil([&] { return ads.rewardedInterstitialLoaded(); }, 300));
    m.OnClickBtn("Campaign");
    ASSERT_TRUE(Tap("Chapter4"));
    ASSERT_TRUE(Shown(m.watchAdToUnlockChapPanel));
    ASSERT_TRUE(Tap("WatchAd"));
    // unlockChap marks a chapter unlock as pending while the video runs; granting the reward
    // clears it, as checked further down.
    EXPECT_TRUE(m.unlockChap);
    EXPECT_TRUE(ads.isAdAlreadyShowing);
    EXPECT_NE(engine->prefs.GetString(key::Chap(4)), "Unlocked") << "the reward comes when the video ends";
    ASSERT_TRUE(StepUntil([&] { return engine->prefs.GetString(key::Chap(4)) == "Unlocked"; }, 120));
    EXPECT_FALSE(m.unlockChap);
    EXPECT_TRUE(Interactable(m.chapBtns[3].get()));
    // The open menu updates the card at once: the button becomes pressable and its lock overlay
    // goes away without reloading the scene.
    EXPECT_FALSE(m.chapBtns[3]->transform().GetChild(2)->object().activeSelf());
    EXPECT_TRUE(Shown(m.watchAdToUnlockChapPanel)) << "stays until the player closes it";
    ASSERT_TRUE(Tap("WatchAdToUnlockChapPanelClose"));
    // The same tap that offered the advertisement before now leads to the level list.
    ASSERT_TRUE(Tap("Chapter4"));
    EXPECT_TRUE(Shown(m.levelSelectionPanel));
    EXPECT_EQ(m.shownChapter(), 4);
    sv::Transform& list = m.ChapLevels[3]->transform();
    EXPECT_TRUE(Interactable(&list.GetChild(1)->object()))
        << "the unlocked chapter has its first level to play";
    // The advertisement opens the chapter, not its levels: the second one stays closed.
    EXPECT_FALSE(Interactable(&list.GetChild(2)->object()));
}

// Chapters 4 and 5 are opened by winning the last level of the chapter before (or by an
// advertisement); once open, the menu shows their first level and the ones won up to, with
// stars, as it does for the first three. Locked, they keep their laid-out state.
TEST_F(MenuFixture, UnlockedLaterChaptersShowTheirOpenLevels) {
    struct Case {
        int chapter;
        const char* chap;  // the "Chap" key
        int env;           // Env key, 0 = absent
        int open;          // levels expected open
    };
    // Without an Env key an unlocked chapter opens level 1 only; with Env 3 it opens levels 1 to
    // 3. The last case has Env 3 but no "Unlocked", and then no level may open.
    for (const Case& c : {Case{4, "Unlocked", 0, 1}, Case{4, "Unlocked", 3, 3}, Case{5, "Unlocked", 20, 20},
                          Case{4, "", 3, 0}}) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter) + " env " + std::to_string(c.env));
        // Clears the keys of the previous case. Veteran has to follow, since this also wipes the
        // player name and the finished tutorial.
        engine->prefs.DeleteAll();
        Veteran();
        if (*c.chap) engine->prefs.SetString(key::Chap(c.chapter), c.chap);
        if (c.env > 0) engine->prefs.SetInt(key::Env(c.chapter), c.env);
        // The global number of the chapter's first level: 61 for chapter 4, 81 for chapter 5. The
        // star data counts from 0, hence global - 1 below.
        const int global = (c.chapter - 1) * 20 + 1;
        // This first opening serves to bring up the DataPersistance instance, through which the
        // stars are saved before the menu is opened again.
        OpenMenu();
        DataPersistance* stars = DataPersistance::instance.get();
        ASSERT_NE(stars, nullptr);
        stars->SaveData(global - 1, 2);
        MainMenuManager& m = OpenMenu();  // a new start reads the progress and the star file
        sv::SceneObject* list = m.ChapLevels[size_t(c.chapter - 1)].get();
        for (int L = 1; L <= 20; ++L) {
            sv::SceneObject& button = list->transform().GetChild(L)->object();
            EXPECT_EQ(Interactable(&button), L <= c.open) << "level " << L;
            // Child 1 of a level button is its lock, which must be shown exactly when the button
            // cannot be pressed.
            EXPECT_EQ(button.transform().GetChild(1)->object().activeSelf(), L > c.open)
                << "lock of level " << L;
        }
        if (c.open > 0) {
            // Child 2 of the level button is its row of stars, and child 0 of each star is its lit
            // image. With 2 stars saved, the one at index 1 is lit and the one at index 2 is not.
            sv::Transform* row = list->transform().GetChild(1)->GetChild(2);
            EXPECT_TRUE(row->GetChild(1)->GetChild(0)->object().activeSelf()) << "level 1's second star";
            EXPECT_FALSE(row->GetChild(2)->GetChild(0)->object().activeSelf());
        }
        // DeleteAll clears only the preferences, so the saved stars are set back to 0 here. The
        // instance is fetched anew because the menu was loaded again after the first pointer was
        // taken.
        if (auto* again = DataPersistance::instance.get()) again->SaveData(global - 1, 0);
    }
}

TEST_F(ChapterUnlockTest, NoAdvertisementShowsItsPanelAndUnlocksNothing) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    Ads(false);
    Frames(20);
    // Picks chapter 5 as the one to unlock; the next call then tries to show the advertisement for
    // it and has to fall back to the panel.
    m.UnlockChapter(5);
    m.ShowRewardADForChapUnlock();
    EXPECT_TRUE(Shown(m.AdNotAvailPanel));
    EXPECT_FALSE(m.unlockChap);
    // Gives a late reward time to arrive, so that the empty key afterwards means none was granted.
    Frames(60);
    EXPECT_EQ(engine->prefs.GetString(key::Chap(5)), "");
    // A reward report with nothing pending grants nothing.
    const int cash = engine->prefs.GetInt(key::Cash);
    // With unlockChap false, the callback must neither add cash nor unlock the chapter picked
    // earlier.
    m.GetRewardCallFromAdsManager();
    EXPECT_EQ(engine->prefs.GetInt(key::Cash), cash);
    EXPECT_EQ(engine->prefs.GetString(key::Chap(5)), "");
}
