// The whole game loop from a fresh data folder, as the executable plays it: start-up, the menu,
// campaign level 1 won, back to the menu through the loading panel, which shows the level's
// stars and has level 2 open, and level 2 played through the menu.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/HeadlessGame.hpp"
#include "app/MenuPilot.hpp"
#include "content/SceneRegistry.hpp"
#include "menus/DataPersistance.hpp"
#include "menus/StarFileCodec.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Control.hpp"
#include "support/RunCommand.hpp"
#include "support/ServicesSupport.hpp"
#include "support/TestWorld.hpp"

namespace {

nlohmann::json Sarvorak(const std::string& args, const std::filesystem::path& dir, int* status) {
    auto run = svtest::RunCommand(std::string(SV_BINARY) + " --headless --autoplay --quiet --data-dir " +
                                  dir.string() + " " + args + " 2>/dev/null");
    *status = run.status;
    return nlohmann::json::parse(svtest::LastLine(run.out), nullptr, false);
}

std::vector<int> SavedStars(const std::filesystem::path& dir) {
    auto r = svtest::RunCommand(std::string(SV_BINARY) + " save stars --data-dir " + dir.string());
    std::istringstream in(r.out);
    std::vector<int> stars;
    for (int v; in >> v;) stars.push_back(v);
    return stars;
}

// The active button of that name, or nullptr.
sv::Control* Shown(sv::Engine& engine, const std::string& name) {
    for (sv::Control* s : engine.world.FindAll<sv::Control>())
        if (s->object().name() == name) return s;
    return nullptr;
}

int FilledStars(sv::SceneObject& levelButton) {
    // The level button's star row is its child 2; each star slot holds the filled star as child 0.
    sv::Transform* row = levelButton.transform().GetChild(2);
    int n = 0;
    for (int i = 0; row && i < row->childCount(); ++i) {
        sv::Transform* slot = row->GetChild(i);
        if (slot && slot->childCount() > 0 && slot->GetChild(0)->object().activeInHierarchy()) ++n;
    }
    return n;
}

}  // namespace

TEST(MenuLoop, FreshFolderWinsLevelOneAndPlaysLevelTwoThroughTheMenu) {
    const auto dir = svtest::MakeTempFolder("sv-e2e-loop");
    int status = -1;
    // A lost level stays the next open one, so a player who loses simply plays it again.
    nlohmann::json first;
    for (int attempt = 0; attempt < 4; ++attempt) {
        first = Sarvorak("--seed " + std::to_string(3 + attempt), dir, &status);
        ASSERT_EQ(status, 0) << first.dump();
        ASSERT_TRUE(first.is_object());
        EXPECT_EQ(first["route"], "menu");
        ASSERT_EQ(first["matches"].size(), 1u) << first.dump();
        EXPECT_EQ(first["matches"][0]["level"], 1) << "attempt " << attempt;
        if (first["matches"][0]["result"] == "won") break;
    }
    const auto& m1 = first["matches"][0];
    EXPECT_EQ(m1["environment"], 1);
    ASSERT_EQ(m1["result"], "won") << m1.dump();
    EXPECT_EQ(m1["left_by"], "Home");
    EXPECT_GT(m1["loading_frames"].get<int>(), 0) << "the match came through the loading panel";
    EXPECT_EQ(first["final_scene"], content::kMainMenuScene) << "back in the menu";
    const int stars = m1["stars"];
    ASSERT_GE(stars, 1);
    // The first run's name entry got a name typed into it.
    const auto show = svtest::RunCommand(std::string(SV_BINARY) + " save show --data-dir " + dir.string());
    EXPECT_NE(show.out.find("\"Pilot\""), std::string::npos) << show.out;
    const std::vector<int> saved = SavedStars(dir);
    ASSERT_EQ(saved.size(), 100u);
    EXPECT_EQ(saved[0], stars);

    {
        // The menu on the same folder shows level 1's stars and level 2 open: the menu pilot
        // goes as far as the level list of chapter 1.
        sv::LogCapture quiet(sv::LogLevel::Error);
        auto engine = app::OpenHeadlessGame(3, dir.string());
        ASSERT_NE(engine, nullptr);
        svtest::AnswerConsent(false);
        for (int i = 0; i < 600 && engine->scenes.ActiveIndex() != content::kMainMenuScene; ++i)
            engine->Step();
        ASSERT_EQ(engine->scenes.ActiveIndex(), content::kMainMenuScene);
        app::MenuPilot pilot(3);
        pilot.SetCampaignTarget(2);
        auto pressedLevel2 = [&] {
            const auto& p = pilot.pressed();
            return std::find(p.begin(), p.end(), "Level2") != p.end();
        };
        for (int i = 0; i < 3000 && !pressedLevel2(); ++i) {
            pilot.ActInMenu(*engine);
            engine->Step();
        }
        ASSERT_TRUE(pressedLevel2()) << pilot.state();
        engine->Step();
        sv::Control* level2 = Shown(*engine, "Level2");
        ASSERT_NE(level2, nullptr);
        EXPECT_TRUE(level2->interactable()) << "level 2 is open after level 1 was won";
        sv::Control* level1 = Shown(*engine, "Level1");
        ASSERT_NE(level1, nullptr);
        EXPECT_EQ(FilledStars(level1->object()), std::min(stars, 3));
        sv::Control* level3 = Shown(*engine, "Level3");
        ASSERT_NE(level3, nullptr);
        EXPECT_FALSE(level3->interactable()) << "level 3 is still locked";
    }

    const nlohmann::json second = Sarvorak("--seed 3", dir, &status);
    ASSERT_EQ(status, 0) << second.dump();
    ASSERT_EQ(second["matches"].size(), 1u);
    EXPECT_EQ(second["matches"][0]["level"], 2) << "the next open level, from the saved progress";
    EXPECT_EQ(second["final_scene"], content::kMainMenuScene);
    std::filesystem::remove_all(dir);
}

TEST(MenuLoop, CampaignRunGoesOnThroughNextLevel) {
    const auto dir = svtest::MakeTempFolder("sv-e2e-run");
    int status = -1;
    const nlohmann::json run = Sarvorak("--seed 3 --campaign-run 2", dir, &status);
    ASSERT_EQ(status, 0) << run.dump();
    ASSERT_EQ(run["matches"].size(), 2u) << run.dump();
    const auto& m1 = run["matches"][0];
    const auto& m2 = run["matches"][1];
    EXPECT_EQ(m1["level"], 1);
    if (m1["result"] == "won") {
        EXPECT_EQ(m1["left_by"], "NextLevel");
        EXPECT_EQ(m2["level"], 2);
    } else {
        // A lost level is left for home and played again.
        EXPECT_EQ(m1["left_by"], "Home");
        EXPECT_EQ(m2["level"], 1);
    }
    // Between the matches the pilot may have shopped.
    EXPECT_EQ(m2["coins_before"].get<int>(), m1["coins_after"].get<int>() - m2["coins_spent"].get<int>());
    EXPECT_EQ(m2["left_by"], "Home");
    // The top level repeats the last match.
    EXPECT_EQ(run["level"], m2["level"]);
    EXPECT_EQ(run["result"], m2["result"]);
    std::filesystem::remove_all(dir);
}

// A folder whose chapter 1 is won up to level 19, with two wins counted towards the rating
// prompt: the next win brings the prompt up over the level list on the way back, and level 20
// opens chapter 2.
std::filesystem::path ChapterOneNearlyDone(const std::string& prefix) {
    const auto dir = svtest::MakeTempFolder(prefix);
    const nlohmann::json prefs = {{"format", "sarvorak-prefs"},
                                  {"version", 1},
                                  {"keys",
                                   {{"Env1", {{"int", 20}}},
                                    {"LastPlayedLevel", {{"int", 19}}},
                                    {"RateCount", {{"int", 2}}},
                                    {"PlayerName", {{"text", "Pilot"}}}}}};
    if (std::FILE* f = std::fopen((dir / "prefs.json").c_str(), "w")) {
        std::fputs(prefs.dump(2).c_str(), f);
        std::fclose(f);
    }
    GamaData stars;
    for (int level = 1; level <= 19; ++level) stars.Stars[size_t(level - 1)] = 1;
    const std::string bytes = menus::EncodeStarFile(stars);
    if (std::FILE* f = std::fopen((dir / std::string(menus::kStarFileName)).c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return dir;
}

// The run goes on past the rating prompt (which covers the whole menu until put off) and across
// from chapter 1's last level into chapter 2. A lost level is simply played again.
TEST(MenuLoop, CampaignRunPassesTheRatingPromptAndOpensChapterTwo) {
    const auto dir = ChapterOneNearlyDone("sv-e2e-chapter2");
    ASSERT_EQ(SavedStars(dir)[18], 1);
    int status = -1;
    const nlohmann::json run = Sarvorak("--seed 3 --campaign-run 2", dir, &status);
    ASSERT_EQ(status, 0) << run.dump();
    ASSERT_EQ(run["matches"].size(), 2u) << run.dump();
    const auto& matches = run["matches"];
    EXPECT_EQ(matches[0]["level"], 20);
    bool prompted = false, crossed = false;
    for (size_t i = 1; i < matches.size(); ++i) {
        const auto& before = matches[i - 1];
        const auto& m = matches[i];
        const int expected = before["level"].get<int>() + (before["result"] == "won" ? 1 : 0);
        EXPECT_EQ(m["level"], expected) << run.dump();
        EXPECT_EQ(m["environment"], (expected - 1) / 20 + 1) << "chapter c is played in arena c";
        const auto& path = m["menu_path"];
        prompted = prompted || std::find(path.begin(), path.end(), "RateLater") != path.end();
        crossed = crossed || m["level"] == 21;
    }
    if (matches[0]["result"] == "won") {
        EXPECT_TRUE(prompted) << "the third counted win brings the rating prompt up; " << run.dump();
        EXPECT_TRUE(crossed) << run.dump();
    }
    std::filesystem::remove_all(dir);
}

TEST(MenuLoop, DirectStartReportsItsOneMatch) {
    const auto dir = svtest::MakeTempFolder("sv-e2e-direct");
    int status = -1;
    const nlohmann::json run = Sarvorak("--mode endless --env 2 --max-seconds 20", dir, &status);
    ASSERT_EQ(status, 0) << run.dump();
    EXPECT_EQ(run["route"], "direct");
    ASSERT_EQ(run["matches"].size(), 1u);
    EXPECT_EQ(run["matches"][0]["mode"], "endless");
    EXPECT_EQ(run["matches"][0]["environment"], 2);
    EXPECT_EQ(run["matches"][0]["loading_frames"], 0);
    EXPECT_EQ(run["final_scene"], 3);
    std::filesystem::remove_all(dir);
}

TEST(MenuLoop, ADamagedTipsTableStopsStartUpNamingIt) {
    const auto dir = svtest::MakeTempFolder("sv-e2e-tips");
    auto tables = svtest::MakeTempFolder("sv-e2e-tips-tables");
    std::filesystem::copy(
        std::filesystem::path(SV_SOURCE_DIR) / "data", tables,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    if (std::FILE* f = std::fopen((tables / "tips.json").c_str(), "w")) {
        std::fputs(R"({"format":"sarvorak-tips","version":1,"tips":["Reload.", 3]})", f);
        std::fclose(f);
    }
    auto run = svtest::RunCommand("SARVORAK_GAME_DATA=" + tables.string() + " " + SV_BINARY +
                                  " --headless --autoplay --quiet --data-dir " + dir.string() + " 2>&1");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("tips.json: tip 2: must be a text"), std::string::npos) << run.out;
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(tables);
}

TEST(MenuLoop, SameSeedTakesTheSameWay) {
    const auto a = svtest::MakeTempFolder("sv-e2e-same-a");
    const auto b = svtest::MakeTempFolder("sv-e2e-same-b");
    int sa = -1, sb = -1;
    nlohmann::json first = Sarvorak("--seed 9", a, &sa);
    nlohmann::json second = Sarvorak("--seed 9", b, &sb);
    ASSERT_EQ(sa, 0);
    ASSERT_EQ(sb, 0);
    first.erase("wall_seconds");
    second.erase("wall_seconds");
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first["matches"][0]["menu_path"].empty());
    std::filesystem::remove_all(a);
    std::filesystem::remove_all(b);
}
