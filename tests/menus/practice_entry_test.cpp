// The way into practice from the menu, as a player taps it: mode selection, an arena, the
// pre-combat panel that says what it is, and the loading panel that brings the practice scene
// (not the arena's battle scene); "Home" from its pause panel leads back.
#include "content/practice/PracticeUi.hpp"
#include "match/GameManager.hpp"
#include "match/PracticeArena.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/PreCombatInfo.hpp"
#include "platform/ui/Text.hpp"

TEST_F(MenuFixture, PracticeIsReachedFromTheModeSelection) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    m.OnClickBtn("Campaign");
    ASSERT_TRUE(Tap("Practice"));
    EXPECT_EQ(MainMenuManager::otherModNum, kPracticeModeNum);
    EXPECT_TRUE(Shown(m.environmentSelectionPanel));
    ASSERT_TRUE(Tap("Environment3"));
    ASSERT_TRUE(Shown(m.preCombatPanel));
    auto* info = m.preCombatPanel->GetInChildren<PreCombatInfo>(true);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->missionText.get(), nullptr);
    EXPECT_NE(info->missionText->text().find("PRACTICE"), std::string::npos);
    EXPECT_NE(info->missionText->text().find("NO COINS, NO STARS"), std::string::npos);
    ASSERT_TRUE(Tap("StartCombat"));
    ASSERT_TRUE(StepUntil([&] { return engine->scenes.ActiveIndex() == content::kPracticeScene; }, 60 * 20));
    Frames(2);
    ASSERT_NE(PracticeArena::instance.get(), nullptr);
    // The chosen arena's tables built it, and the notice is up.
    sv::SceneObject* notice = world().Find("PracticeNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_EQ(notice->transform().GetChild(0)->object().Get<sv::Text>()->text(),
              content::practice::kPracticeNotice);
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    gm->ButtonClick("Home");
    ASSERT_TRUE(StepUntil([&] { return engine->scenes.ActiveIndex() == content::kMainMenuScene; }, 60 * 20));
}
