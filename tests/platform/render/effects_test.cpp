/*
 * Runs particle effects, video players, line strips, materials, mesh instances and lights inside a
 * test world and checks their state after a counted number of frames. A frame is 1/60 s, so the
 * waits translate directly into particle lifetimes, emission times and clip lengths. Settings that
 * a component reads when it wakes are made between BeginBatch and EndBatch, which hold the waking
 * back. Particles and videos advance as Frames runs, while materials, bounds and draw lists answer
 * straight away.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/LineStrip.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/VideoPlayer.hpp"
#include "support/TestWorld.hpp"

using namespace sv;

namespace {

class Effects : public svtest::TestWorld {
  protected:
    // The values fit 60 frames a second: a rate of 60 gives one particle a frame and a lifetime of
    // 0.25 s is 15 frames, so about 15 are alive at a steady rate. Emission ends after 30 frames
    // and the last particle dies near frame 45. The batch keeps the component from waking before
    // the playOnAwake argument is stored.
    ParticleSystem& Effect(const std::string& name = "fx", bool playOnAwake = false) {
        auto& obj = world().Create(name);
        world().BeginBatch();  // configured before it wakes, as a prefab would be
        auto& ps = obj.AddComponent<ParticleSystem>();
        ps.playOnAwake = playOnAwake;
        ps.duration = 0.5f;
        ps.startLifetime = 0.25f;
        ps.rateOverTime = 60;
        world().EndBatch();
        return ps;
    }
};

// ---- particles ------------------------------------------------------------------------

TEST_F(Effects, EffectPlaysForItsDurationThenUntilTheLastParticleDies) {
    auto& ps = Effect();
    EXPECT_FALSE(ps.isPlaying());
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    Frames(15);  // 0.25 s
    EXPECT_TRUE(ps.isEmitting());
    EXPECT_NEAR(ps.particleCount(), 15, 2);
    Frames(16);  // past 0.5 s: emission over, particles still flying
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_GT(ps.particleCount(), 0);
    Frames(16);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(Effects, LoopingEffectPlaysUntilStoppedAndStopLetsParticlesFinish) {
    auto& ps = Effect();
    ps.loop = true;
    ps.burstCount = 5;
    ps.rateOverTime = 0;
    ps.Play();
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 5);
    Frames(60);  // two more cycles of 0.5 s, each with its burst; older bursts have died
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 5);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive()) << "particles in flight live on";
    Frames(20);
    EXPECT_FALSE(ps.IsAlive());
    ps.Play();
    ps.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Effects, PlayAndStopReachChildEffects) {
    auto& root = Effect("muzzle");
    // The child is built by hand because Effect takes no parent. It gets playOnAwake = false
    // inside the batch; otherwise it could already be playing and the check after root.Play()
    // would prove nothing.
    auto& sparksObj = world().Create("sparks", &root.transform());
    world().BeginBatch();
    auto& sparks = sparksObj.AddComponent<ParticleSystem>();
    sparks.playOnAwake = false;
    world().EndBatch();
    root.Play();
    EXPECT_TRUE(sparks.isPlaying());
    root.Stop();
    EXPECT_FALSE(sparks.isPlaying());
    root.Play(false);
    EXPECT_FALSE(sparks.isPlaying());
}

TEST_F(Effects, PausedGameFreezesEffectsUnlessUnscaled) {
    auto& scaled = Effect("scaled");
    auto& real = Effect("real");
    real.useUnscaledTime = true;
    scaled.Play();
    real.Play();
    Frames(3);
    const int before = scaled.particleCount();
    engine->clock.SetTimeScale(0);
    // Emission plus lifetime is 0.75 s, or 45 frames, so the unscaled effect must finish within
    // the 53 frames since Play while the scaled one does not move.
    Frames(50);
    EXPECT_EQ(scaled.particleCount(), before);
    EXPECT_TRUE(scaled.isPlaying());
    EXPECT_FALSE(real.isPlaying()) << "0.88 s of real time have passed";
}

TEST_F(Effects, ShowingAPooledEffectAgainReplaysIt) {
    auto& ps = Effect("blood", true);
    EXPECT_TRUE(ps.isPlaying()) << "plays on awake";
    Frames(60);
    EXPECT_FALSE(ps.isPlaying());
    ps.object().SetActive(false);
    ps.object().SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    Frames(5);
    ps.object().SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0) << "hiding clears it";
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(Effects, StopActionDestroysOrHidesTheFinishedEffect) {
    auto& gone = Effect("gone");
    gone.stopAction = ParticleEnd::Destroy;
    // The reference gone dangles once its object is destroyed, so the outcome is read through this
    // Ref, which then turns false.
    Ref<SceneObject> goneObj(&gone.object());
    auto& hidden = Effect("hidden");
    hidden.stopAction = ParticleEnd::Disable;
    auto& stopped = Effect("stopped");
    stopped.stopAction = ParticleEnd::Disable;
    stopped.loop = true;
    gone.Play();
    hidden.Play();
    stopped.Play();
    Frames(20);
    EXPECT_TRUE(goneObj);
    // A looping effect does not end by itself. Stopping and clearing it leaves nothing alive,
    // which counts as finished and triggers the action. The other two get there by running out: 50
    // frames after Play they are past their 0.75 s.
    stopped.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    Frames(30);
    EXPECT_FALSE(goneObj);
    EXPECT_FALSE(hidden.object().activeSelf());
    EXPECT_FALSE(stopped.object().activeSelf());
}

TEST_F(Effects, EmissionIsRepeatableFromTheSeedAndFollowsTheShape) {
    auto run = [&](uint64_t s) {
        // The seed has to be set before Restart, which starts the world over with it, so that both
        // runs with 7 begin from the same state.
        seed = s;
        Restart();
        auto& ps = Effect();
        ps.shapeAngle = 20;
        ps.startSpeed = 10;
        ps.simulationSpace = ParticleSpace::World;
        ps.transform().SetPosition(Vector3(0, 5, 0));
        ps.Play();
        Frames(10);
        std::vector<Vector3> out;
        for (auto& p : ps.particles()) {
            const Vector3 dir = glm::normalize(p.velocity);
            EXPECT_LE(math::Angle(dir, math::kForward), 20.01f);
            out.push_back(p.position);
        }
        return out;
    };
    const auto a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Two empty runs would also compare equal, so there must be particles.
    EXPECT_FALSE(a.empty());
}

TEST_F(Effects, GravityPullsWorldParticlesDown) {
    auto& ps = Effect();
    ps.simulationSpace = ParticleSpace::World;
    ps.startSpeed = 0;
    ps.gravityModifier = 1;
    ps.startLifetime = 5;
    ps.transform().SetEulerAngles(Vector3(0, 0, 180));  // upside down: gravity still points down in the world
    // Emit places one particle at once, ahead of the regular emission, and that is the one read
    // below. After 0.5 s under a gravity of 9.81 it moves at about -4.9 and has fallen about 0.5 *
    // 9.81 * 0.25 = 1.2, hence the limits of -4 and -1. The start speed is zero, so gravity alone
    // moves it, and the 5 s lifetime keeps it alive.
    ps.Emit(1);
    ps.Play();
    Frames(30);
    ASSERT_GT(ps.particleCount(), 0);
    EXPECT_LT(ps.particles()[0].velocity.y, -4.0f);
    EXPECT_LT(ps.particles()[0].position.y, -1.0f);
}

TEST_F(Effects, MaxParticlesCapsEmission) {
    auto& ps = Effect();
    ps.maxParticles = 3;
    ps.burstCount = 10;
    ps.Play();
    // The burst alone asks for 10 and no particle dies within 5 frames, so a count of 3 can come
    // only from the cap.
    Frames(5);
    EXPECT_EQ(ps.particleCount(), 3);
}

// ---- video ----------------------------------------------------------------------------

TEST_F(Effects, VideoPreparesThenPlaysToItsEndOnce) {
    auto& obj = world().Create("splash");
    world().BeginBatch();  // set the clip before the player wakes
    auto& vp = obj.AddComponent<VideoPlayer>();
    vp.clip = VideoClip{"intro", 1.0, 1280, 720};
    world().EndBatch();
    EXPECT_TRUE(vp.isPreparing()) << "plays on awake";
    int prepared = 0, ended = 0;
    vp.prepareCompleted.Connect([&](VideoPlayer&) { ++prepared; });
    vp.loopPointReached.Connect([&](VideoPlayer& v) {
        ++ended;
        v.Stop();
    });
    // A second Play during preparation must not start it over: prepareCompleted is still raised
    // just once.
    vp.Play();
    EXPECT_FALSE(vp.isPrepared()) << "never prepared inside the call";
    Frames(1);
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(vp.isPlaying());
    EXPECT_EQ(vp.time(), 0.0);
    Frames(30);
    EXPECT_NEAR(vp.time(), 0.5, 1e-3);
    engine->clock.SetTimeScale(0);  // real time: the splash plays on while the game is paused
    // Together with the 30 frames before, playback passes the end of the 1 s clip. The handler
    // calls Stop from inside the signal, which also drops the prepared state and keeps the end
    // from being raised again.
    Frames(40);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(vp.isPlaying());
    EXPECT_FALSE(vp.isPrepared());
    Frames(30);
    EXPECT_EQ(ended, 1);
}

TEST_F(Effects, LoopingVideoRaisesTheEndEveryPass) {
    auto& vp = world().Create("loop").AddComponent<VideoPlayer>();
    vp.playOnAwake = false;
    vp.isLooping = true;
    vp.clip = VideoClip{"bg", 0.5};
    vp.prepareSeconds = 0.1f;
    int ended = 0;
    vp.loopPointReached.Connect([&](VideoPlayer&) { ++ended; });
    vp.Play();
    // Preparing takes 0.1 s, or 6 frames: still under way after 3, done after 7. The 61 frames
    // that follow cover a little over two passes of 0.5 s, hence two ends.
    Frames(3);
    EXPECT_TRUE(vp.isPreparing());
    Frames(4);
    EXPECT_TRUE(vp.isPlaying());
    Frames(61);
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(vp.isPlaying());
    vp.Pause();
    const double t = vp.time();
    Frames(10);
    EXPECT_EQ(vp.time(), t);
    vp.Play();
    Frames(1);
    EXPECT_GT(vp.time(), t);
}

TEST_F(Effects, VideoWithoutClipSaysSo) {
    LogCapture log(LogLevel::Error);
    auto& vp = world().Create("v").AddComponent<VideoPlayer>();
    Frames(2);
    EXPECT_FALSE(vp.isPlaying());
    EXPECT_TRUE(log.Contains("no clip to prepare"));
}

TEST_F(Effects, ListenerOfADestroyedComponentIsDropped) {
    struct Splash : Component {
        int ends = 0;
    };
    auto& obj = world().Create("v");
    world().BeginBatch();
    auto& vp = obj.AddComponent<VideoPlayer>();
    vp.clip = VideoClip{"c", 0.1};
    world().EndBatch();
    auto& splashObj = world().Create("splash");
    auto& splash = splashObj.AddComponent<Splash>();
    // The lambda holds a reference to splash, so passing splash as the owner is what ties the
    // connection to its life. The clip lasts 6 frames and is well over after 20.
    vp.loopPointReached.Connect(splash, [&splash](VideoPlayer&) { ++splash.ends; });
    EXPECT_EQ(vp.loopPointReached.listenerCount(), 1u);
    Destroy(splashObj);
    Frames(20);  // the end is reached after the listener's owner is gone: no call into freed memory
    EXPECT_EQ(vp.loopPointReached.listenerCount(), 0u);
}

// ---- lines, materials, renderers, lights ----------------------------------------------

TEST_F(Effects, LineRendererKeepsPointsWidthAndColour) {
    LogCapture log(LogLevel::Error);
    auto& obj = world().Create("path");
    obj.transform().SetPosition(Vector3(10, 0, 0));
    auto& line = obj.AddComponent<LineStrip>();
    line.startWidth = line.endWidth = 3;
    const Vector3 pts[] = {{0, 0, 0}, {1, 2, 0}, {4, 2, 0}};
    line.SetPositions(pts);
    EXPECT_EQ(line.positionCount(), 3);
    line.SetPosition(3, Vector3(9));
    EXPECT_TRUE(log.Contains("point 3 is outside its 3 points"));
    line.SetPositionCount(4);
    line.SetPosition(3, Vector3(5, 0, 0));
    EXPECT_EQ(line.GetPosition(3), Vector3(5, 0, 0));
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 3);
    line.endWidth = 1;
    line.widthMultiplier = 2;
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 4);
    line.startColor = Color::Black();
    EXPECT_EQ(line.ColorAt(1), Color::White());
    EXPECT_EQ(line.bounds().max(), Vector3(5, 2, 0));
    line.useWorldSpace = false;
    // In local space the object's position of (10, 0, 0) is added, so x = 5 becomes 15; in world
    // space the same points ignored it.
    EXPECT_EQ(line.WorldPositions()[3], Vector3(15, 0, 0));
    EXPECT_EQ(line.bounds().max(), Vector3(15, 2, 0));
}

TEST_F(Effects, MaterialsAreSharedAndKnowTheirSlots) {
    LogCapture log(LogLevel::Warning);
    auto body = std::make_shared<Material>("AK_Body", "Standard (Specular setup)");
    auto& a = world().Create("a").AddComponent<MeshInstance>("AK", body);
    auto& b = world().Create("b").AddComponent<MeshInstance>("AK", body);
    EXPECT_EQ(body->workflow(), ShaderWorkflow::Specular);
    body->SetMainTexture("ak_skin3_base");
    body->SetTexture(kSpecGlossMap, "ak_skin3_gloss");
    EXPECT_EQ(b.material()->mainTexture(), "ak_skin3_base") << "one material, every renderer";
    // The specular shader has no metallic slot, so the value is dropped. Setting it twice gives
    // one warning, which keeps a repeated mistake from flooding the log.
    body->SetTexture(kMetallicGlossMap, "nope");
    body->SetTexture(kMetallicGlossMap, "nope");
    EXPECT_EQ(body->GetTexture(kMetallicGlossMap), "");
    EXPECT_EQ(log.Count("has no texture slot \"_MetallicGlossMap\""), 1u);

    // Clone copies the textures and extends the name. After that the two are separate, so the
    // green colour reaches a but not b, which still shares body.
    auto own = body->Clone();
    own->color = Color::Green();
    a.SetMaterial(own);
    EXPECT_EQ(b.material()->color, Color::White());
    EXPECT_EQ(a.material()->name, "AK_Body (Instance)");
    EXPECT_EQ(a.material()->GetTexture(kSpecGlossMap), "ak_skin3_gloss");

    Material odd("odd", "Custom/Hologram");
    EXPECT_EQ(odd.workflow(), ShaderWorkflow::Other);
    EXPECT_TRUE(log.Contains("unknown shader \"Custom/Hologram\""));
    body->SetShader("Standard");
    EXPECT_EQ(body->GetTexture(kSpecGlossMap), "") << "the metallic shader has no specular map";
    EXPECT_EQ(body->mainTexture(), "ak_skin3_base");
}

TEST_F(Effects, PrimitiveMeshesHaveNamesAndBounds) {
    const char* names[] = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
    for (const char* n : names) {
        auto p = PrimitiveFromName(n);
        ASSERT_TRUE(p) << n;
        EXPECT_STREQ(PrimitiveName(*p), n);
    }
    EXPECT_FALSE(PrimitiveFromName("cube"));
    auto& obj = world().Create("crate");
    obj.transform().SetPosition(Vector3(0, 1, 0));
    obj.transform().SetLocalScale(Vector3(2, 4, 2));
    obj.transform().SetEulerAngles(Vector3(0, 45, 0));
    auto& r = obj.AddComponent<MeshInstance>("Cube");
    const Bounds b = r.bounds();
    // The cube's half size of 0.5 scaled by (2, 4, 2) gives (1, 2, 1). Turned 45 degrees about y,
    // the axis-aligned box must reach 1 * cos 45 + 1 * sin 45 = sqrt(2) in x, while y is
    // unaffected.
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(b.extents.y, 2, 1e-4);
    EXPECT_NEAR(b.center.y, 1, 1e-4);
    r.mesh = "Capsule";
    EXPECT_NEAR(r.bounds().extents.y, 4, 1e-4);
    // Soldier is not one of the primitives, so the box comes from meshBounds. Its centre height of
    // 0.9 is scaled by 4 before the object's height of 1 is added, giving 4.6.
    r.mesh = "Soldier";
    r.meshBounds = Bounds{Vector3(0, 0.9f, 0), Vector3(0.3f, 0.9f, 0.3f)};
    EXPECT_NEAR(r.bounds().center.y, 1 + 0.9f * 4, 1e-4);
}

TEST_F(Effects, DrawListsHoldActiveEnabledComponentsOnly) {
    auto& lamp = world().Create("lamp").AddComponent<Light>();
    lamp.type = LightType::Point;
    auto& crate = world().Create("crate").AddComponent<MeshInstance>();
    auto& rs = engine->System<RenderSystem>();
    EXPECT_EQ(rs.Lights().size(), 1u);
    EXPECT_EQ(rs.Renderers().size(), 1u);
    crate.SetEnabled(false);
    lamp.object().SetActive(false);
    EXPECT_TRUE(rs.Renderers().empty());
    EXPECT_TRUE(rs.Lights().empty());
}

}  // namespace
