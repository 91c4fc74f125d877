// Physics costs: ray casts against a static level and one step of a busy world.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"

using namespace sv;

namespace {

// 1,000 static boxes of mixed sizes on a 100 m square, like a greybox arena's crates and walls.
void BuildStaticScene(Engine& e) {
    Random& rng = e.random;
    CreateObject("Floor").AddComponent<BoxCollider>(Vector3(100, 1, 100), Vector3(0, -0.5f, 0));
    for (int i = 0; i < 999; ++i) {
        SceneObject& o = CreateObject("Crate");
        o.transform().SetPosition(
            {rng.Range(-50.0f, 50.0f), rng.Range(0.0f, 3.0f), rng.Range(-50.0f, 50.0f)});
        o.transform().SetEulerAngles({0, rng.Range(0.0f, 360.0f), 0});
        o.AddComponent<BoxCollider>(
            Vector3(rng.Range(0.5f, 3.0f), rng.Range(0.5f, 3.0f), rng.Range(0.5f, 3.0f)));
    }
    e.Run(120);  // two seconds of play: the broadphase has settled the level
}

// 10,000 shots from head height in random directions, at most 100 m each.
void BM_TenThousandRayCasts(benchmark::State& state) {
    Engine e;
    BuildStaticScene(e);
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < 10000; ++i) {
        Vector3 d = e.random.OnUnitSphere();
        d.y = -std::abs(d.y) * 0.3f;
        rays.push_back(
            {{e.random.Range(-45.0f, 45.0f), 1.7f, e.random.Range(-45.0f, 45.0f)}, math::Normalized(d)});
    }
    int hits = 0;
    for (auto _ : state) {
        for (auto& [o, d] : rays) {
            RayHit hit;
            hits += Physics::CastRay(o, d, hit, 100.0f) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["rays"] =
        benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenThousandRayCasts)->Unit(benchmark::kMillisecond);

// A pickup taken: one static collider leaves, and the next ray sees the level without it.
void BM_RayAfterStaticChange(benchmark::State& state) {
    Engine e;
    BuildStaticScene(e);
    SceneObject& pickup = CreateObject("Pickup");
    auto& box = pickup.AddComponent<BoxCollider>(Vector3(1));
    box.SetTrigger(true);
    bool on = true;
    for (auto _ : state) {
        on = !on;
        box.SetEnabled(on);
        benchmark::DoNotOptimize(Physics::CastRay({0, 1.7f, 0}, {1, 0, 0}, 50.0f));
    }
}
BENCHMARK(BM_RayAfterStaticChange)->Unit(benchmark::kMicrosecond);

// One fixed step with 100 bodies tumbling in a pile on the floor among the static scene.
void BM_StepHundredActiveBodies(benchmark::State& state) {
    Engine e;
    BuildStaticScene(e);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = CreateObject("Body");
        o.transform().SetPosition({float(i % 10) * 0.7f - 3, 4.0f + float(i / 10) * 0.7f, 60});
        if (i % 2)
            o.AddComponent<SphereCollider>(0.3f);
        else
            o.AddComponent<BoxCollider>(Vector3(0.5f));
        bodies.push_back(&o.AddComponent<Rigidbody>());
    }
    CreateObject("Pad").AddComponent<BoxCollider>(Vector3(20, 1, 20), Vector3(0, -0.5f, 60));
    PhysicsSystem& sys = e.System<PhysicsSystem>();
    for (int i = 0; i < 30; ++i) sys.OnFixedStep(0.02f);
    for (auto _ : state) {
        state.PauseTiming();
        // Keep them moving: a blast under the pile now and then.
        if (sys.stepCount() % 50 == 0)
            for (Rigidbody* rb : bodies) rb->ApplyBlast(60, {0, 0, 60}, 20, 1, ForceKind::Impulse);
        state.ResumeTiming();
        sys.OnFixedStep(0.02f);
    }
    int awake = 0;
    for (Rigidbody* rb : bodies) awake += rb->IsSleeping() ? 0 : 1;
    state.counters["awake"] = awake;
}
BENCHMARK(BM_StepHundredActiveBodies)->Unit(benchmark::kMicrosecond);

// The same level with nothing moving: what the static colliders cost a step.
void BM_StepStaticScene(benchmark::State& state) {
    Engine e;
    BuildStaticScene(e);
    PhysicsSystem& sys = e.System<PhysicsSystem>();
    for (auto _ : state) sys.OnFixedStep(0.02f);
}
BENCHMARK(BM_StepStaticScene)->Unit(benchmark::kMicrosecond);

}  // namespace
