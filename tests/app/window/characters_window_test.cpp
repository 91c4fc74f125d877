// Every kind of enemy seen as a player sees it: placed before the player's camera in a real
// battle scene at 5, 15 and 30 m, drawn, drawn again without it, and the two pictures compared.
// The pixels that changed are the enemy's; how far their brightness lies from what they hide is
// its contrast against its surroundings. With SV_SHOT_DIR set the pictures are kept there (and
// every battle environment is tried, not only the first; SV_SHOT_SCENE picks one build index,
// SV_SHOT_COLORBLIND turns the colour-blind palette on).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "XDisplay.hpp"
#include "app/window/Png.hpp"
#include "app/window/WindowedRun.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "content/battle/EnemyPrefabs.hpp"
#include "content/practice/BasicAgent.hpp"
#include "match/GameManager.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "support/TestWorld.hpp"

namespace {

struct Kind {
    const char* name;
    sv::Prefab prefab;
};

struct Seen {
    int pixels = 0;       // of the enemy's silhouette
    int height = 0;       // rows it spans
    double contrast = 0;  // mean |brightness - brightness behind|, 0..1
};

double Luma(const uint8_t* p) {
    return (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
}

class CharactersWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SV_REQUIRE_DISPLAY();
        dataDir = svtest::MakeTempFolder("sv-characters-window");
        const char* keep = std::getenv("SV_SHOT_DIR");
        shots = keep ? std::filesystem::path(keep) : std::filesystem::path();
    }
    void TearDown() override {
        session.reset();
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }
    bool Open(int buildIndex) {
        session.reset();
        static auto data = content::LoadGameData();
        app::SessionOptions o = app::SessionOptions::Repeatable();
        o.dataFolder = dataDir;
        o.startScenes = [buildIndex](sv::Engine& e) {
            content::RegisterScenes(e, data);
            e.prefs.SetString("PlayerName", "Shots");
            e.prefs.SetInt("GamePlayTutorial", 1);
            e.prefs.SetInt("LastPlayedLevel", 1);
            if (std::getenv("SV_SHOT_COLORBLIND")) e.prefs.SetInt("ColorBlindMode", 1);
            e.scenes.Load(buildIndex);
        };
        session = svtest::StartSession(o, skipped);
        return session != nullptr;
    }
    sv::gl::Image Draw() {
        EXPECT_TRUE(session->Frame());
        sv::gl::Image image = session->window().ReadPixels();
        session->Present();
        return image;
    }
    // The enemy at that distance straight ahead of the camera, facing it; the pictures with and
    // without it.
    Seen Look(const Kind& kind, float distance, const std::string& keepAs) {
        sv::Camera* cam = sv::Camera::Main();
        GameManager* gm = GameManager::instance.get();
        if (!cam || !gm || !gm->Player) return {};
        sv::Vector3 view = cam->transform().forward();
        view.y = 0;
        view = sv::math::Normalized(view);
        // Straight ahead, or the nearest bearing within the view where the ground is walkable
        // and nothing stands between the camera and the enemy's chest.
        const sv::Vector3 eye = cam->transform().position();
        sv::Vector3 ahead = view, at = eye + view * distance;
        at.y = gm->Player->position().y;
        for (float turn : {0.0f, 8.0f, -8.0f, 16.0f, -16.0f, 24.0f, -24.0f}) {
            const sv::Vector3 dir = sv::math::AngleAxis(turn, sv::math::kUp) * view;
            sv::Vector3 spot = eye + dir * distance;
            spot.y = gm->Player->position().y;
            sv::NavHit ground;
            const sv::NavSystem* nav = sv::NavSystem::Find();
            if (!nav || !nav->NearestPoint(spot, ground, 0.3f)) continue;
            const sv::Vector3 chest = ground.position + sv::Vector3(0, 1.3f, 0);
            sv::RayHit hit;
            if (sv::Physics::CastRay(eye, chest - eye, hit, sv::math::Distance(eye, chest),
                                     sv::LayerMask::kDefaultQueryLayers, sv::TriggerQuery::Skip))
                continue;
            ahead = dir;
            at = ground.position;
            break;
        }
        const float yaw = std::atan2(-ahead.x, -ahead.z) * 57.29578f;
        sv::Ref<sv::SceneObject> enemy(&sv::Spawn(kind.prefab, at, sv::math::Euler(0, yaw, 0)));
        Draw();
        const sv::gl::Image with = Draw();
        EXPECT_TRUE(enemy) << keepAs << ": gone before it was seen";
        if (!enemy) return {};
        enemy->SetActive(false);
        const sv::gl::Image without = Draw();
        if (enemy) {
            if (auto* agent = enemy->Get<sv::squad::SquadAgent>())
                agent->DestroyNow();
            else
                sv::Destroy(*enemy);
        }
        if (!shots.empty()) {
            std::string error;
            EXPECT_TRUE(app::WritePng(shots / (keepAs + ".png"), with, error)) << error;
        }
        // Only where the enemy can be: a box round its projection (rows from the top).
        const sv::Vector3 foot = cam->ProjectToScreen(at);
        const sv::Vector3 top = cam->ProjectToScreen(at + sv::Vector3(0, 2.0f, 0));
        const int h = with.height;
        const int x0 = std::max(0, int(foot.x - (top.y - foot.y))),
                  x1 = std::min(with.width, int(foot.x + (top.y - foot.y)));
        const int y0 = std::max(0, h - int(top.y) - 4), y1 = std::min(h, h - int(foot.y) + 4);
        Seen s;
        int first = h, last = -1;
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* a = with.at(x, y);
                const uint8_t* b = without.at(x, y);
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 12) continue;
                ++s.pixels;
                sum += std::fabs(Luma(a) - Luma(b));
                first = std::min(first, y);
                last = std::max(last, y);
            }
        if (s.pixels) {
            s.contrast = sum / s.pixels;
            s.height = last - first + 1;
        }
        return s;
    }
    std::filesystem::path dataDir, shots;
    std::string skipped;
    std::unique_ptr<app::WindowedSession> session;
};

TEST_F(CharactersWindowTest, EveryEnemyStandsOutAtEveryDistance) {
    const std::vector<Kind> kinds = {{"soldier", content::SoldierNPCPrefab(NPCType::Human)},
                                     {"zombie", content::SoldierNPCPrefab(NPCType::Zombie)},
                                     {"green", content::SquadSoldierPrefab(1)},
                                     {"red", content::SquadSoldierPrefab(2)},
                                     {"agent", content::BasicAgentPrefab()}};
    std::vector<int> scenes = {2};
    if (!shots.empty()) scenes = {2, 3, 4, 5, 6};
    if (const char* only = std::getenv("SV_SHOT_SCENE")) scenes = {std::atoi(only)};
    for (int scene : scenes) {
        if (!Open(scene)) GTEST_SKIP() << skipped;
        for (int i = 0; i < 8; ++i) Draw();
        GameManager* gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        gm->SpawnEnemies = false;
        for (sv::SceneObject* ai : session->engine().world.FindAllWithTag("AI"))
            if (auto* a = ai->Get<sv::squad::SquadAgent>()) a->DestroyNow();
        Draw();
        // A plain run looks at every kind from the farthest range and at the soldier from all
        // three; kept pictures take every kind from every range, and from close up too.
        for (const Kind& k : kinds) {
            std::vector<float> distances = {30.0f};
            if (!shots.empty() || &k == &kinds.front()) distances = {5.0f, 15.0f, 30.0f};
            if (!shots.empty() && scene == 2) distances.insert(distances.begin(), 2.5f);
            for (float d : distances) {
                const std::string tag = std::string(k.name) + "_" + std::to_string(int(d)) +
                                        (d < 5 ? "_5" : "") + "m_env" + std::to_string(scene - 1);
                const Seen s = Look(
                    k, d, "characters_" + tag + (std::getenv("SV_SHOT_COLORBLIND") ? "_colourblind" : ""));
                std::printf("[ contrast ] %-24s pixels %6d height %4d contrast %.3f\n", tag.c_str(), s.pixels,
                            s.height, s.contrast);
                // Seen at all, about as tall as a person at that range, and apart from what it hides.
                EXPECT_GT(s.height, int(500 / d)) << tag;
                EXPECT_GT(s.contrast, 0.08) << tag;
            }
        }
    }
}

}  // namespace
