// What the enemies' bodies cost the window: the game's battle scene (campaign level 1) drawn at
// 1280 x 720 with none, or eight, soldiers standing 8 to 20 m before the camera (their minds
// switched off, so they stay in view; the animators and the pose run). Needs an X display:
// run under xvfb-run on a machine without one.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>

#include "BattleWindow.hpp"
#include "app/Autoplay.hpp"
#include "app/window/WindowedRun.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "content/battle/EnemyPrefabs.hpp"
#include "enemies/AIControl.hpp"
#include "enemies/NPCStates.hpp"
#include "match/GameManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/gl/GlDrawer.hpp"

namespace {

void BM_DrawBattleFrameWithSoldiersInView(benchmark::State& state) {
    auto session = svbench::OpenBattleWindow(state, {});
    if (!session) return;
    GameManager* gm = GameManager::instance.get();
    sv::Camera* cam = sv::Camera::Main();
    if (!gm || !cam || !gm->Player) {
        state.SkipWithError("no match");
        return;
    }
    gm->SpawnEnemies = false;
    for (sv::SceneObject* ai : session->engine().world.FindAllWithTag("AI"))
        if (auto* a = ai->Get<sv::squad::SquadAgent>()) a->DestroyNow();
    sv::Vector3 view = cam->transform().forward();
    view.y = 0;
    view = sv::math::Normalized(view);
    const sv::Prefab soldier = content::SoldierNPCPrefab(NPCType::Human);
    for (int i = 0; i < state.range(0); ++i) {
        const sv::Vector3 dir = sv::math::AngleAxis(-21.0f + 6.0f * float(i), sv::math::kUp) * view;
        sv::Vector3 at = cam->transform().position() + dir * (8.0f + 1.7f * float(i));
        at.y = gm->Player->position().y;
        const float yaw = std::atan2(-dir.x, -dir.z) * 57.29578f;
        sv::SceneObject& s = sv::Spawn(soldier, at, sv::math::Euler(0, yaw, 0));
        for (sv::Component* c :
             {static_cast<sv::Component*>(s.Get<NPC>()), static_cast<sv::Component*>(s.Get<NPCStates>()),
              static_cast<sv::Component*>(s.Get<AIControl>())})
            if (c) c->SetEnabled(false);
    }
    for (int i = 0; i < 5; ++i) {
        session->Frame();
        session->Present();
    }
    for (auto _ : state) {
        session->Frame();
        glFinish();
        session->Present();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = double(session->renderer().stats().drawCalls);
    state.counters["meshes"] = double(session->renderer().stats().meshInstances);
}
BENCHMARK(BM_DrawBattleFrameWithSoldiersInView)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
