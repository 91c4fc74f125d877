// The window's autoplay, frame by frame without a window: from the start-up scene through the
// menu into a match, the results panel, and back to the menu for the next level.
#include <gtest/gtest.h>

#include "app/Autoplay.hpp"
#include "app/HeadlessGame.hpp"
#include "content/SceneRegistry.hpp"
#include "menus/DataPersistance.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "support/TestWorld.hpp"

TEST(AutoplayDriver, PlaysThroughTheMenuAndComesBackForTheNextLevel) {
    const auto dir = svtest::MakeTempFolder("sv-driver");
    sv::LogCapture quiet(sv::LogLevel::Error);
    auto engine = app::OpenHeadlessGame(3, dir.string());
    ASSERT_NE(engine, nullptr);
    app::AutoplayDriver driver(3);
    std::vector<int> scenes;  // every scene the run passed through, in order
    for (int frame = 0; frame < 60 * 600; ++frame) {
        driver.Act(*engine);
        engine->Step();
        const int active = engine->scenes.ActiveIndex();
        if (scenes.empty() || scenes.back() != active) scenes.push_back(active);
        if (scenes.size() >= 5) break;  // start-up, menu, level 1, menu, level 2
    }
    ASSERT_GE(scenes.size(), 5u) << "stopped in scene " << scenes.back();
    for (int i = 0; i < 10; ++i) {
        driver.Act(*engine);
        engine->Step();
    }
    EXPECT_EQ(scenes[0], content::kStartupScene);
    EXPECT_EQ(scenes[1], content::kMainMenuScene);
    EXPECT_EQ(scenes[2], 2);
    EXPECT_EQ(scenes[3], content::kMainMenuScene);
    EXPECT_EQ(scenes[4], 2);
    EXPECT_EQ(driver.matchesStarted(), 2);
    // Level 1 was won on the way, so the second match is level 2.
    ASSERT_NE(DataPersistance::instance.get(), nullptr);
    EXPECT_GE(DataPersistance::instance->LoadData(0), 1);
    EXPECT_EQ(engine->prefs.GetInt(menus::prefkey::LastPlayedLevel), 2);
    engine.reset();
    std::filesystem::remove_all(dir);
}
