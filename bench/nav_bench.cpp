// Navigation costs on a battle-sized environment: a 60 m x 60 m floor with 40 obstacles
// (crates and walls at random yaw).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/EnvironmentTable.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Random.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/nav/NavBuildInput.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshCache.hpp"
#include "platform/nav/NavSystem.hpp"

using namespace sv;

namespace {

// Times navigation work in stages: baking geometry into mesh data, making a mesh through the
// cache, and querying or walking a finished mesh. BattleInput feeds every benchmark except the
// game-environment bake, and its constant seed gives each of them the same obstacles. MeshPoints
// then draws positions from a baked mesh, so the path and crowd runs start and end on it. Meshes,
// points and agents are prepared before the timed loops.
NavBuildInput BattleInput() {
    NavBuildInput input;
    // The floor box is 0.2 m thick and centred at -0.1, which puts its top at y = 0, where the
    // obstacles stand.
    input.AddBox(Matrix4(1.0f), {0, -0.1f, 0}, {60, 0.2f, 60}, NavSourceKind::Walkable);
    Random rng(42);
    // All draws come from one generator, so adding or reordering a draw changes every later
    // obstacle and makes results incomparable with earlier ones.
    for (int i = 0; i < 40; ++i) {
        const Vector3 at(rng.Range(-27.0f, 27.0f), 0, rng.Range(-27.0f, 27.0f));
        const float yaw = rng.Range(0.0f, 180.0f);
        Matrix4 m = glm::translate(Matrix4(1.0f), at) * glm::mat4_cast(math::Euler(0, yaw, 0));
        // Multiples of three from 0 to 39 give 14 walls, which leaves 26 crates.
        if (i % 3 == 0) {
            input.AddBox(m, {0, 1.25f, 0}, {rng.Range(4.0f, 8.0f), 2.5f, 0.3f});  // wall
        } else {
            const float s = rng.Range(1.0f, 3.0f);
            input.AddBox(m, {0, s * 0.5f, 0}, {s, s, s});  // crate
        }
    }
    return input;
}

// Draws random spots and keeps the mesh point found within 2 m of each. A miss is simply drawn
// again, so the result holds exactly count points, but the loop ends only if the mesh has points
// near enough to that area.
std::vector<Vector3> MeshPoints(const NavMesh& mesh, int count, uint64_t seed) {
    Random rng(seed);
    std::vector<Vector3> points;
    while (static_cast<int>(points.size()) < count) {
        NavHit hit;
        if (mesh.NearestPoint({rng.Range(-29.0f, 29.0f), 0, rng.Range(-29.0f, 29.0f)}, hit, 2.0f))
            points.push_back(hit.position);
    }
    return points;
}

void BM_BakeBattleEnvironment(benchmark::State& state) {
    const NavBuildInput input = BattleInput();
    const NavBuildSettings settings;
    int polys = 0;
    for (auto _ : state) {
        auto data = NavMesh::BakeData(input, settings);
        // A bake that yields no data reports -1, which keeps it apart from a mesh with zero
        // polygons.
        polys = data ? data->polygonCount() : -1;
        benchmark::DoNotOptimize(data);
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_BakeBattleEnvironment)->Unit(benchmark::kMillisecond);

// The game's own arenas from data/environments.json: walls and cover block, platforms and
// ramps are walkable.
void BM_BakeGameEnvironment(benchmark::State& state) {
    const auto table = content::LoadEnvironmentTable(SV_SOURCE_DIR "/data/environments.json");
    const content::Environment& env = table.Get(static_cast<int>(state.range(0)));
    NavBuildInput input;
    const float side = env.halfSize * 2;
    input.AddBox(Matrix4(1.0f), {0, -0.1f, 0}, {side, 0.2f, side}, NavSourceKind::Walkable);
    for (const content::ArenaBox& b : env.boxes) {
        const bool walkable = b.kind == "platform" || b.kind == "ramp";
        const Matrix4 m =
            glm::translate(Matrix4(1.0f), b.center) * glm::mat4_cast(math::Euler(b.pitch, b.yaw, 0));
        // The matrix already carries the box's centre, hence the zero local offset.
        input.AddBox(m, Vector3(0), b.size, walkable ? NavSourceKind::Walkable : NavSourceKind::Obstacle);
    }
    int polys = 0;
    for (auto _ : state) {
        auto data = NavMesh::BakeData(input, NavBuildSettings{});
        polys = data ? data->polygonCount() : -1;
        benchmark::DoNotOptimize(data);
    }
    state.SetLabel(env.name);
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_BakeGameEnvironment)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_LoadFromCache(benchmark::State& state) {
    const NavBuildInput input = BattleInput();
    NavMeshCache cache;
    // This bake fills the cache before timing. The loop repeats the same input and settings, so it
    // measures the repeated request plus NavMesh::Create.
    cache.Bake(input, NavBuildSettings{});
    for (auto _ : state) {
        auto mesh = NavMesh::Create(cache.Bake(input, NavBuildSettings{}));
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_LoadFromCache)->Unit(benchmark::kMillisecond);

void BM_Path1000Queries(benchmark::State& state) {
    auto mesh = NavMesh::Bake(BattleInput(), NavBuildSettings{});
    // 1,000 queries between neighbouring points need 1,001 points, as the last query reads
    // points[1000].
    const std::vector<Vector3> points = MeshPoints(*mesh, 1001, 5);
    NavPath path;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) mesh->FindPath(points[i], points[i + 1], path);
        benchmark::DoNotOptimize(path.corners.data());
    }
}
BENCHMARK(BM_Path1000Queries)->Unit(benchmark::kMillisecond);

// The soldier's random navigation point: nearest mesh point within 50 m of a random spot.
void BM_SampleWithin50m(benchmark::State& state) {
    auto mesh = NavMesh::Bake(BattleInput(), NavBuildSettings{});
    Random rng(9);
    NavHit hit;
    for (auto _ : state) {
        // Spots may fall outside the floor, which ends at 30 m. Even (40, 5, 40) is only 15 m from
        // the floor's corner, well inside the 50 m reach.
        const Vector3 p(rng.Range(-40.0f, 40.0f), rng.Range(-5.0f, 5.0f), rng.Range(-40.0f, 40.0f));
        benchmark::DoNotOptimize(mesh->NearestPoint(p, hit, 50.0f, 1));
    }
}
BENCHMARK(BM_SampleWithin50m)->Unit(benchmark::kMicrosecond);

void BM_CrowdStep(benchmark::State& state) {
    EngineOptions options;
    Engine engine(options);
    NavSystem& nav = engine.System<NavSystem>();
    nav.SetNavMesh(NavMesh::Bake(BattleInput(), NavBuildSettings{}));
    const int count = static_cast<int>(state.range(0));
    // Each agent starts at points[i], so the agent count must not exceed 256.
    const std::vector<Vector3> points = MeshPoints(*nav.navMesh(), 256, 11);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = engine.world.Create("Agent");
        o.transform().SetPosition(points[i]);
        agents.push_back(&o.AddComponent<NavAgent>());
        agents.back()->HeadFor(points[(i + count) % points.size()]);
    }
    // Starts and first goals use up the first 2 * count points. With 16 agents, agent 0 walks from
    // point 0 to point 16, and the first new goal is point 32. The modulo wraps the list
    // afterwards.
    size_t next = 2 * count;
    for (auto _ : state) {
        for (NavAgent* a : agents)  // keep everyone walking
            if (a->remainingDistance() <= 0.5f) a->HeadFor(points[next++ % points.size()]);
        // Calling the system directly leaves the rest of the engine's frame out of the
        // measurement.
        nav.OnAfterFrame(1.0f / 60);
    }
}
BENCHMARK(BM_CrowdStep)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
