// The window's notice that progress is not being saved: once per run, over any scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/SaveFailureNotice.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Text.hpp"
#include "support/TestWorld.hpp"

namespace {
namespace fs = std::filesystem;

class SaveFailureNoticeTest : public svtest::TestWorld {};

TEST_F(SaveFailureNoticeTest, ShowsOnceWhenASaveFailsAndOkClosesIt) {
    auto& notice = content::AddSaveFailureNotice();
    engine->prefs.SetInt("Cash", 1);
    Frames(3);
    // The panel pointer stays null until a save has failed, so null here means that no notice was
    // made.
    EXPECT_EQ(notice.panel, nullptr) << "nothing to tell while saves work";

    // The folder turns into a file: every later save fails.
    fs::remove_all(dataDir);
    // The unnamed stream closes at the end of this statement, leaving a plain file where the
    // folder was.
    std::ofstream(dataDir.string()) << "not a folder";
    engine->prefs.SetInt("Cash", 2);
    // Flushes the changed value now, so the failure has happened before the single frame in which
    // the notice must appear.
    engine->prefs.Flush();
    Frames(1);
    ASSERT_NE(notice.panel, nullptr);
    EXPECT_TRUE(notice.panel->activeSelf());
    EXPECT_NE(notice.shownReason.find(dataDir.string()), std::string::npos) << notice.shownReason;
    bool saysWhy = false;
    // One text with the phrase is enough, wherever it sits in the panel.
    for (auto* t : notice.panel->GetAllInChildren<sv::Text>(true))
        saysWhy = saysWhy || t->text().find("could not save") != std::string::npos;
    EXPECT_TRUE(saysWhy);

    auto* ok = notice.panel->GetInChildren<sv::Button>(true);
    ASSERT_TRUE(ok);
    ok->onClick.Invoke();
    EXPECT_FALSE(notice.panel->activeSelf());
    // Another failed save after the notice was closed; it must stay closed.
    engine->prefs.SetInt("Cash", 3);
    engine->prefs.Flush();
    Frames(3);
    EXPECT_FALSE(notice.panel->activeSelf()) << "told once per run";
    // Turns the path back into an empty folder, as the fixture had it, before teardown.
    fs::remove(dataDir);
    fs::create_directory(dataDir);
}

}  // namespace
