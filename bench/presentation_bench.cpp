// Frame cost of the presentation model: animators of soldier-like rigs, particle effects,
// pool spawn-and-return, and viewport projections.
#include <benchmark/benchmark.h>

#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorSystem.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/ObjectPool.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace {

using namespace sv;

// A soldier's controller: a 2D locomotion blend with footstep events, an upper-body layer
// with reload and hit states, and an IK pass.
std::shared_ptr<const CompiledAnimGraph> Soldier() {
    AnimGraph c;
    c.name = "Soldier";
    c.parameters = {AnimatorParameter::Float("Forward"), AnimatorParameter::Float("Turn"),
                    AnimatorParameter::Bool("OnGround", true), AnimatorParameter::Bool("IsReloading"),
                    AnimatorParameter::Bool("Hit")};
    AnimatorLayer base;
    base.name = "Base Layer";
    base.ikPass = true;
    AnimatorState grounded;
    grounded.name = "Grounded";
    BlendTree tree;
    tree.type = BlendTreeType::Cartesian2D;
    tree.parameterX = "Turn";
    tree.parameterY = "Forward";
    // Each child's pair is its place in the blend as (Turn, Forward). Turn 0 with Forward 0.75,
    // for example, lies midway between walk and run.
    tree.children = {{{"idle", 1.2f, true, Vector3(0)}, 0, {0, 0}, 1},
                     {{"walk", 1.0f, true, Vector3(0, 0, 1.4f)}, 0, {0, 0.5f}, 1},
                     {{"run", 0.7f, true, Vector3(0, 0, 3.5f)}, 0, {0, 1}, 1},
                     {{"left", 1.0f, true, Vector3(-1, 0, 1), -45}, 0, {-1, 0.5f}, 1},
                     {{"right", 1.0f, true, Vector3(1, 0, 1), 45}, 0, {1, 0.5f}, 1}};
    grounded.motion = tree;
    // Event names are matched as strings with the handlers that SoldierBrain exposes, so both
    // sides must be renamed together.
    grounded.events = {{0.1f, "FootStep", {}}, {0.6f, "FootStep", {}}};
    AnimatorState air;
    air.name = "Airborne";
    air.motion = AnimationClip{"fall", 0.5f, true};
    // The two states lead to each other on opposite values of OnGround. It starts true and nothing
    // here clears it, so the soldiers keep to the locomotion blend.
    grounded.transitions = {
        {"Airborne", {{"OnGround", AnimatorConditionMode::IfNot, 0}}, false, 1, 0.1f, 0, false}};
    air.transitions = {{"Grounded", {{"OnGround", AnimatorConditionMode::If, 0}}, false, 1, 0.1f, 0, false}};
    base.states = {grounded, air};
    AnimatorLayer upper;
    upper.name = "Upper";
    AnimatorState empty;
    empty.name = "Empty";
    AnimatorState reload;
    reload.name = "Reload";
    reload.motion = AnimationClip{"reload", 2.3f, false};
    // No transition leads into Reload. SoldierBrain starts it by name, and this transition without
    // conditions takes the layer back to Empty.
    reload.transitions = {{"Empty", {}, true, 1, 0.2f, 0, false}};
    AnimatorState hit;
    hit.name = "Hit";
    hit.motion = AnimationClip{"hit", 0.5f, false};
    hit.events = {{0.9f, "SetHitFalse", {}}};
    hit.transitions = {{"Empty", {}, true, 1, 0.1f, 0, false}};
    upper.states = {empty, reload, hit};
    // The order matters: the upper layer gets index 1, the number SoldierBrain passes to Play. The
    // states and layers are copied in, so later edits to the local variables would not reach the
    // graph.
    c.layers = {base, upper};
    return CompiledAnimGraph::Create(c);
}

// Stands in for game code around an Animator on the same object: it feeds the blend parameters
// every frame and receives the animation events, root motion and IK callbacks, so their cost is
// part of the frame.
struct SoldierBrain : Component, AnimatorIKListener, AnimatorMoveListener {
    int steps = 0;
    float t = 0;
    Vector3 velocity{0};
    SoldierBrain() {
        Expose("FootStep", std::function<void(const NamedArg&)>([this](const NamedArg&) { ++steps; }));
        Expose("SetHitFalse", std::function<void(const NamedArg&)>([this](const NamedArg&) {
                   if (auto* a = Get<Animator>()) a->Set("Hit", false);
               }));
    }
    // Uses the Animator without a null check, so one must be on the object before the first frame
    // runs.
    void OnFrame() override {
        auto* a = Get<Animator>();
        t += Time().FrameTime();
        // Forward swings between 0 and 1 and Turn between -1 and 1, which covers the range of the
        // blend children. Their different rates keep the pair from tracing one short loop.
        a->Set("Forward", 0.5f + 0.5f * std::sin(t), 0.1f, Time().FrameTime());
        a->Set("Turn", std::cos(t * 0.7f), 0.1f, Time().FrameTime());
        // Every 120th frame restarts the reload, on the same frame for all soldiers.
        if (Time().FrameCount() % 120 == 0) a->Play("Reload", 1, 0.0f);
    }
    void OnAnimatorMove(Animator& a) override { velocity = a.velocity(); }
    void OnAnimatorIK(Animator& a, int) override {
        a.SetIkWeight(IkGoal::LeftHand, 1);
        // The hand offset is added in world axes and does not turn with the soldier.
        a.SetIkTarget(IkGoal::LeftHand, transform().position() + Vector3(0.2f, 1.3f, 0.4f));
        a.SetLookWeight(1);
        a.SetLookTarget(Vector3(0, 1.6f, 20));
    }
};

void BM_FrameWithSoldierAnimators(benchmark::State& state) {
    Engine engine;
    auto controller = Soldier();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& o = engine.world.Create("soldier");
        o.AddComponent<SoldierBrain>();
        o.AddComponent<Animator>(controller);
    }
    // One untimed step keeps first-frame work out of the measurement.
    engine.Step();
    for (auto _ : state) engine.Step();
    // Counting n items per iteration gives a rate per soldier, so the runs with 1 and 20 can be
    // compared.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithSoldierAnimators)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_AnimatorUpdateOnly(benchmark::State& state) {
    Engine engine;
    auto& o = engine.world.Create("soldier");
    o.AddComponent<SoldierBrain>();
    auto& a = o.AddComponent<Animator>(Soldier());
    a.Set("Forward", 0.7f);
    a.Set("Turn", 0.3f);
    // Update is called without engine steps, so the two parameters set above stay as they are and
    // every iteration evaluates the same point, between walk and run.
    for (auto _ : state) a.Update(1.0f / 60);
}
BENCHMARK(BM_AnimatorUpdateOnly)->Unit(benchmark::kNanosecond);

void BM_FrameWithEffects(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& ps = engine.world.Create("muzzle").AddComponent<ParticleSystem>();
        ps.loop = true;
        ps.rateOverTime = 40;
        ps.startLifetime = 0.5f;
        ps.gravityModifier = 0.2f;
    }
    // At 40 particles a second living 0.5 s, each effect settles at about 20, or 600 for 30
    // effects. Sixty frames outlast that lifetime, so timing starts with a steady population.
    engine.Run(60);
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithEffects)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_PoolSpawnAndReturn(benchmark::State& state) {
    Engine engine;
    auto& pool = engine.System<ObjectPool>();
    const Prefab decal{"BulletHole", Vector3(0), math::kIdentity, Vector3(1),
                       [](SceneObject& root) { root.AddComponent<ParticleSystem>().burstCount = 3; }};
    // Prewarming comes before the loop so that creating the first instances is not timed. The loop
    // holds just one object at a time, as each is returned before the next spawn.
    pool.Prewarm(decal, 8);
    Vector3 p(0);
    for (auto _ : state) {
        p.x += 0.01f;
        SceneObject& o = pool.Spawn(decal, p, math::kIdentity);
        pool.Return(o);
    }
}
BENCHMARK(BM_PoolSpawnAndReturn)->Unit(benchmark::kNanosecond);

void BM_WorldToViewportPoint(benchmark::State& state) {
    Engine engine;
    auto& cam = engine.world.Create("cam").AddComponent<Camera>();
    cam.transform().SetEulerAngles(Vector3(10, 40, 0));
    Vector3 p(1, 2, 30);
    float sum = 0;
    for (auto _ : state) {
        // Moving the point gives every projection a new input, and the sum passed on after the
        // loop keeps the calls from being optimized away.
        p.x += 0.001f;
        sum += cam.ProjectToViewport(p).x;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_WorldToViewportPoint)->Unit(benchmark::kNanosecond);

}  // namespace
