// The endless-mode panel's picture strip: paging slides the new picture in from the side at a
// fixed speed per frame, and the mode switch writes EndlessMode.
#include <gtest/gtest.h>

#include "menus/EndlessModeScript.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/ui/Graphic.hpp"
#include "support/TestWorld.hpp"

// Builds a small panel by hand and checks its two jobs: switching between endless and level mode,
// and paging through three pictures. SetUp lays the pictures at the centre, with markers 1000
// units to the left and right that serve as the start and end of a slide, and hands the objects to
// the script. A page button puts the new picture at one marker, then frames move the new and the
// old picture together until the new one reaches the centre. The background takes the new
// picture's sprite.
class EndlessModeTest : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        auto& root = world().Create("Strip");
        for (int i = 0; i < 3; ++i) {
            auto& pic = world().Create("Picture" + std::to_string(i), &root.transform());
            pic.AddComponent<sv::Image>().sprite = "env" + std::to_string(i);
            pictures.push_back(&pic);
        }
        auto& left = world().Create("Left", &root.transform());
        left.transform().SetLocalPosition({-1000, 0, 0});
        auto& right = world().Create("Right", &root.transform());
        right.transform().SetLocalPosition({1000, 0, 0});
        auto& bg = world().Create("Background", &root.transform()).AddComponent<sv::Image>();
        auto& panelObj = world().Create("EndlessPanel");
        endlessMode = &world().Create("EndlessMode", &panelObj.transform());
        otherMode = &world().Create("OtherMode", &panelObj.transform());
        glow = &world().Create("Glow", &panelObj.transform());
        // Starts off, so the test can tell that choosing endless mode switched it on.
        glow->SetActive(false);
        script = &panelObj.AddComponent<EndlessModeScript>();
        for (auto* p : pictures) script->environments.emplace_back(p);
        script->leftPos = &left.transform();
        script->rightPos = &right.transform();
        script->background = &bg;
        script->endlessMode = endlessMode;
        script->otherMode = otherMode;
        script->glow = glow;
    }
    std::vector<sv::SceneObject*> pictures;
    sv::SceneObject *endlessMode = nullptr, *otherMode = nullptr, *glow = nullptr;
    EndlessModeScript* script = nullptr;
};

TEST_F(EndlessModeTest, StartsHiddenAndSwitchesModes) {
    // SetUp does not hide the panel itself, so the paging test has to activate it before using the
    // buttons.
    EXPECT_FALSE(script->object().activeSelf());
    EXPECT_EQ(EndlessModeScript::instance.get(), script);
    script->endlessModeClicked();
    EXPECT_EQ(engine->prefs.GetInt(menus::prefkey::EndlessMode), 1);
    EXPECT_TRUE(script->isEndlessModeOpen());
    EXPECT_FALSE(otherMode->activeSelf());
    EXPECT_TRUE(glow->activeSelf());
    script->openLevelsMode();
    EXPECT_EQ(engine->prefs.GetInt(menus::prefkey::EndlessMode), 0);
    EXPECT_FALSE(script->isEndlessModeOpen());
    EXPECT_TRUE(otherMode->activeSelf());
}

TEST_F(EndlessModeTest, PagesSlideInAndWrap) {
    script->object().SetActive(true);
    script->nextBtn();  // 0 -> 1, right to left
    // sceneName counts from 1, so picture index 1 gives 2.
    EXPECT_EQ(script->sceneName(), 2);
    EXPECT_FALSE(pictures[2]->activeSelf());
    EXPECT_FLOAT_EQ(pictures[1]->transform().localPosition().x, 1000);
    EXPECT_FLOAT_EQ(pictures[0]->transform().localPosition().x, 0);
    Frames(1);
    // 80 units a frame, whatever the frame time.
    EXPECT_FLOAT_EQ(pictures[1]->transform().localPosition().x, 920);
    EXPECT_FLOAT_EQ(pictures[0]->transform().localPosition().x, -80);
    // Covering 1000 units at 80 a frame takes 12.5 steps, so 13 frames, well within the limit of
    // 30. The last step would overshoot to -40, but the picture must stop exactly at 0.
    ASSERT_TRUE(StepUntil([&] { return !script->sliding(); }, 30));
    EXPECT_FLOAT_EQ(pictures[1]->transform().localPosition().x, 0);
    EXPECT_FLOAT_EQ(pictures[0]->transform().localPosition().x, -1000);
    EXPECT_EQ(script->background->sprite, "env1");

    script->preBtn();  // back to 0, left to right
    // No frame runs between the two presses, so the first slide is still under way. The index goes
    // 1, 0, then wraps to 2, which sceneName reports as 3.
    script->preBtn();  // and past the start to the last picture, replacing the slide
    EXPECT_EQ(script->sceneName(), 3);
    EXPECT_FLOAT_EQ(pictures[2]->transform().localPosition().x, -1000);
    ASSERT_TRUE(StepUntil([&] { return !script->sliding(); }, 30));
    EXPECT_FLOAT_EQ(pictures[2]->transform().localPosition().x, 0);
    // Picture 0 was the incoming one of the interrupted slide and now has to leave to the right,
    // ending on the right marker.
    EXPECT_FLOAT_EQ(pictures[0]->transform().localPosition().x, 1000);
    EXPECT_EQ(script->background->sprite, "env2");
}
