// The menu pilot on a small menu of named controls: it taps only what a person could tap (shown,
// pressable, not covered), types a name into the name entry, scrolls a level list to a level
// outside the view and walks play, chapter, level, combat, start.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/MenuPilot.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFixture.hpp"

namespace {

class MenuPilotTest : public svtest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Main panel.
        main = &Box("MainPanel", 0, 0, 800, 600).object();
        Button("Campaign", 300, 100, 200, 60, &main->transform(), [this] {
            main->SetActive(false);
            modes->SetActive(true);
        });
        // Mode selection: two chapters.
        modes = &Box("ModeSelection", 0, 0, 800, 600).object();
        for (int c = 1; c <= 2; ++c)
            Button("Chapter" + std::to_string(c), 100.0f + 300 * (c - 1), 300, 200, 80, &modes->transform(),
                   [this, c] { OpenChapter(c); });
        modes->SetActive(false);
        // Level selection: a title and one sideways list per chapter, 20 buttons of 100 with
        // gaps of 20, in a 600-wide view.
        levels = &Box("LevelSelection", 0, 0, 800, 600).object();
        auto& title =
            Box("ChapNoText", 200, 500, 400, 60, &levels->transform()).object().AddComponent<sv::Text>();
        chapterTitle = &title;
        for (int c = 1; c <= 2; ++c) {
            auto& view = Box("List" + std::to_string(c), 100, 250, 600, 120, &levels->transform());
            view.object().AddComponent<sv::Image>();
            view.object().AddComponent<sv::RectMask>();
            auto& scroll = view.object().AddComponent<sv::ScrollView>();
            scroll.vertical = false;
            scroll.inertia = false;
            auto& content = Box("Content", 0, 0, 2400, 120, &view.transform());
            scroll.content = content;
            for (int l = 1; l <= 20; ++l)
                Button("Level" + std::to_string(l), 10.0f + 120 * (l - 1), 10, 100, 100, &content.transform(),
                       [this, c, l] { chosen = (c - 1) * 20 + l; });
            lists.push_back(&view.object());
            view.object().SetActive(false);
        }
        Button("Combat", 600, 50, 150, 60, &levels->transform(), [this] {
            levels->SetActive(false);
            preCombat->SetActive(true);
        });
        levels->SetActive(false);
        preCombat = &Box("PreCombat", 0, 0, 800, 600).object();
        Button("StartCombat", 300, 100, 200, 60, &preCombat->transform(), [this] { started = true; });
        preCombat->SetActive(false);
        // The first-run name entry over everything; OK takes only a name.
        nameEntry = &Box("EnterNamePanel", 0, 0, 800, 600).object();
        nameEntry->AddComponent<sv::Image>();
        auto& fieldRect = Box("NameField", 250, 300, 300, 50, &nameEntry->transform());
        fieldRect.object().AddComponent<sv::Image>();
        field = &fieldRect.object().AddComponent<sv::TextField>();
        Button("EnterNameOk", 300, 150, 200, 60, &nameEntry->transform(), [this] {
            if (field->text().empty()) return;
            name = field->text();
            nameEntry->SetActive(false);
        });
        // Something covering the screen for the first second (a fade).
        blocker = &Box("Fade", 0, 0, 800, 600).object();
        blocker->AddComponent<sv::Image>();
        Frames(1);
    }

    void Button(const std::string& n, float x, float y, float w, float h, sv::Transform* parent,
                std::function<void()> fn) {
        MakeButton(n, x, y, w, h, nullptr, parent).onClick.AddListener(std::move(fn));
    }
    void OpenChapter(int c) {
        modes->SetActive(false);
        levels->SetActive(true);
        chapterTitle->SetText("CHAPTER  " + std::to_string(c));
        for (size_t i = 0; i < lists.size(); ++i) lists[i]->SetActive(static_cast<int>(i) == c - 1);
    }
    // Steps with the pilot at the controls until it has started a match; the fade goes away
    // after a second.
    bool Drive(app::MenuPilot& pilot, int maxFrames) {
        for (int f = 0; f < maxFrames; ++f) {
            if (f == 60) blocker->SetActive(false);
            if (f < 60) {
                EXPECT_TRUE(pilot.pressed().empty()) << "tapped through the fade at frame " << f;
            }
            if (pilot.ActInMenu(*engine)) {
                Frames(2);  // the last tap lands
                return true;
            }
            engine->Step();
        }
        return false;
    }

    sv::SceneObject *main = nullptr, *modes = nullptr, *levels = nullptr, *preCombat = nullptr,
                    *nameEntry = nullptr, *blocker = nullptr;
    std::vector<sv::SceneObject*> lists;
    sv::Text* chapterTitle = nullptr;
    sv::TextField* field = nullptr;
    int chosen = 0;
    bool started = false;
    std::string name;
};

TEST_F(MenuPilotTest, NamesItselfThenTapsItsWayToALevelOutsideTheList) {
    app::MenuPilot pilot(3);
    pilot.SetCampaignTarget(32);  // chapter 2, level 12: past the right edge of the view
    const bool done = Drive(pilot, 3000);
    ASSERT_TRUE(done) << pilot.state();
    EXPECT_TRUE(started);
    EXPECT_EQ(name, "Pilot");
    EXPECT_EQ(chosen, 32);
    const auto& p = pilot.pressed();
    auto at = [&](const std::string& n) { return std::find(p.begin(), p.end(), n) - p.begin(); };
    ASSERT_LT(at("StartCombat"), static_cast<long>(p.size()));
    EXPECT_LT(at("EnterNameOk"), at("Campaign"));
    EXPECT_LT(at("Campaign"), at("Chapter2"));
    EXPECT_LT(at("Chapter2"), at("Level12"));
    EXPECT_LT(at("Level12"), at("Combat"));
    EXPECT_EQ(std::count(p.begin(), p.end(), "Chapter1"), 0);
}

TEST_F(MenuPilotTest, TheWrongChapterOnScreenIsLeftThroughTheBackButton) {
    nameEntry->SetActive(false);
    // A return from a match opened chapter 1's list; the run wants chapter 2.
    main->SetActive(false);
    OpenChapter(1);
    Button("backBtn", 20, 520, 100, 60, &canvasObj->transform(), [this] {
        levels->SetActive(false);
        modes->SetActive(true);
    });
    app::MenuPilot pilot(4);
    pilot.SetCampaignTarget(21);
    ASSERT_TRUE(Drive(pilot, 3000)) << pilot.state();
    EXPECT_EQ(chosen, 21);
    EXPECT_EQ(std::count(pilot.pressed().begin(), pilot.pressed().end(), "backBtn"), 1);
}

}  // namespace
