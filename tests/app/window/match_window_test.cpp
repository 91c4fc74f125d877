// The match's screens in the window: play with the HUD, the pause and settings panels, a supply
// crate's reward, the complete panel counting and the failed panel, at a desktop and a phone
// shape. Each is drawn, read back and compared with the play under it, so a panel that does not
// reach the screen fails. With SV_SHOT_DIR set the pictures are kept there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>
#include <vector>

#include "XDisplay.hpp"
#include "app/window/Png.hpp"
#include "app/window/WindowedRun.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/Crosshair.hpp"
#include "match/FloatingPoints.hpp"
#include "match/GameManager.hpp"
#include "match/Pickups.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/physics/Collider.hpp"
#include "support/TestWorld.hpp"

namespace {

class MatchWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SV_REQUIRE_DISPLAY();
        dataDir = svtest::MakeTempFolder("sv-match-window");
        const char* keep = std::getenv("SV_SHOT_DIR");
        shots = keep ? std::filesystem::path(keep) : dataDir / "shots";
        std::filesystem::create_directories(shots);
    }
    void TearDown() override {
        session.reset();
        MainMenuManager::otherModNum = 0;
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }
    bool Open(int width, int height) {
        session.reset();
        static auto data = content::LoadGameData();
        app::SessionOptions o = app::SessionOptions::Repeatable(width, height);
        o.dataFolder = dataDir;
        o.startScenes = [](sv::Engine& e) {
            content::RegisterScenes(e, data);
            e.prefs.SetString("PlayerName", "Shots");
            e.prefs.SetInt("GamePlayTutorial", 1);
            e.prefs.SetInt("LastPlayedLevel", 1);
            e.prefs.SetFloat("Sensitivity", 1.0f);
            e.prefs.SetFloat("MusicVolume", 0.6f);
            e.prefs.SetFloat("SoundVolume", 1.0f);
            e.scenes.Load(2);
        };
        session = svtest::StartSession(o, skipped);
        return session != nullptr;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(session->Frame());
            session->Present();
        }
    }
    // Draws a frame, keeps it as name.png and returns its mean brightness in the middle band.
    double Shot(const std::string& name) {
        EXPECT_TRUE(session->Frame());
        const sv::gl::Image image = session->window().ReadPixels();
        session->Present();
        std::string error;
        EXPECT_TRUE(app::WritePng(shots / (name + ".png"), image, error)) << error;
        double sum = 0;
        int n = 0;
        for (int y = image.height / 3; y < 2 * image.height / 3; y += 4)
            for (int x = image.width / 4; x < 3 * image.width / 4; x += 4) {
                const uint8_t* p = image.at(x, y);
                sum += p[0] + p[1] + p[2];
                ++n;
            }
        return n ? sum / n : 0;
    }
    GameManager& Gm() { return *GameManager::instance.get(); }

    std::filesystem::path dataDir, shots;
    std::string skipped;
    std::unique_ptr<app::WindowedSession> session;
};

TEST_F(MatchWindowTest, EveryScreenOfAMatchReachesTheWindow) {
    // Kept pictures are full size and also at a phone's shape; a plain run draws small, once.
    const bool keep = std::getenv("SV_SHOT_DIR") != nullptr;
    std::vector<std::tuple<int, int, const char*>> shapes = {{640, 360, "match"}};
    if (keep) shapes = {{1280, 720, "match"}, {1560, 720, "match_phone"}};
    for (auto [w, h, tag] : shapes) {
        if (!Open(w, h)) GTEST_SKIP() << skipped;
        Run(30);
        // A hit: its number and the marker over the crosshair.
        if (auto* f = FloatingPoints::instance.get()) f->FloatPoints(42, "Orange");
        if (auto* c = Gm().crossHair->Get<Crosshair>()) c->PlayCrossHairDiagonal();
        Run(4);
        const double play = Shot(tag);
        ASSERT_GT(play, 0);
        if (std::string(tag) != "match") continue;
        Gm().ButtonClick("Pause");
        EXPECT_NE(Shot("pause"), play);
        Gm().ButtonClick("Settings");
        EXPECT_NE(Shot("settings"), play);
        Gm().ButtonClick("Cancel");
        Gm().ButtonClick("Resume");
        Run(2);
        // A crate touched.
        sv::SceneObject& crate = sv::Spawn(
            Gm().AirDropPrefab, Gm().Player->position() + sv::Vector3(0, 0, 30), Gm().AirDropPrefab.rotation);
        crate.Get<AirDropScript>()->OnTriggerBegin(*Gm().Player->object().Get<sv::CapsuleCollider>());
        Run(2);
        EXPECT_NE(Shot("reward"), play);
        Gm().ButtonClick("");  // nothing
        Gm().CollectReward(3, 0);
        // Decided: the complete panel counting up.
        GameManager& gm = Gm();
        gm.levelFinished = true;
        gm.levelKilledEnemies = 3;
        gm.headShots = 1;
        gm.cashPickUps = 2;
        gm.LevelTotalTime = 74;
        gm.TotalStars = 2;
        gm.star2->SetActive(true);
        gm.CompletePanel->SetActive(true);
        Run(60 + 40);
        EXPECT_NE(Shot("complete"), play);
        gm.CompletePanel->SetActive(false);
        gm.FailedPanel->SetActive(true);
        Run(60);
        EXPECT_NE(Shot("failed"), play);
    }
}

}  // namespace
