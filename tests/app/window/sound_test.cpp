// Synthesized clips and the mixer (no sound card needed).
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/Mixer.hpp"
#include "app/window/SoundBank.hpp"
#include "app/window/SoundSynth.hpp"

namespace {
float Peak(const std::vector<float>& s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
}
float Rms(const float* s, size_t n, size_t stride = 1) {
    double e = 0;
    for (size_t i = 0; i < n; ++i) e += double(s[i * stride]) * s[i * stride];
    return n ? float(std::sqrt(e / double(n))) : 0.0f;
}
std::shared_ptr<const app::SoundClip> Sine(float hz, float seconds, int rate = 1000, bool loop = false) {
    auto c = std::make_shared<app::SoundClip>();
    c->sampleRate = rate;
    c->loop = loop;
    for (int i = 0; i < int(seconds * float(rate)); ++i)
        c->samples.push_back(0.5f * std::sin(6.2831853f * hz * float(i) / float(rate)));
    return c;
}
std::shared_ptr<const app::SoundClip> Constant(float v, size_t n, int rate = 1000) {
    auto c = std::make_shared<app::SoundClip>();
    c->sampleRate = rate;
    c->samples.assign(n, v);
    return c;
}
}  // namespace

TEST(SoundSynth, NamesPickRecipes) {
    struct Case {
        const char* name;
        const char* recipe;
    };
    const Case cases[] = {
        {"PistolShot", "pistol"},        {"AK47_Fire", "rifle"},        {"ShotgunBlast", "shotgun"},
        {"SniperShot", "sniper"},        {"snniper_fire", "sniper"},    {"Explosion", "explosion"},
        {"GrenadeBlast", "explosion"},   {"Reload", "reload"},          {"MagazineIn", "reload"},
        {"EmptyClick", "empty"},         {"FootstepMetal", "footstep"}, {"ImpactWood", "impact"},
        {"BulletHitConcrete", "impact"}, {"PlayerPain", "pain"},        {"UIClick", "click"},
        {"BackClick", "click-back"},     {"CoinPickup", "chime"},       {"MenuMusic", "music"},
        {"VoiceHeavyFire", "voice"},     {"VoiceReloading", "voice"},   {"Headshot", "voice"},
        {"EnemyDown", "voice"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::SynthesizeClip(c.name).recipe, c.recipe) << c.name;
}

TEST(SoundSynth, EveryStandardClipIsAudibleAndInRange) {
    for (const std::string& name : app::StandardClipNames()) {
        SCOPED_TRACE(name);
        const app::SoundClip c = app::SynthesizeClip(name, 22050);
        ASSERT_FALSE(c.samples.empty());
        EXPECT_EQ(c.sampleRate, 22050);
        EXPECT_GT(c.seconds(), 0.03f);
        EXPECT_LT(c.seconds(), 5.0f);
        const float peak = Peak(c.samples);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        for (float v : c.samples) ASSERT_TRUE(std::isfinite(v));
        // One-shots start and end at rest (no click at either end).
        if (!c.loop) {
            EXPECT_LT(std::fabs(c.samples.front()), 0.05f);
            EXPECT_LT(std::fabs(c.samples.back()), 0.05f);
        }
    }
}

TEST(SoundSynth, SameNameSameSoundDifferentNamesDiffer) {
    EXPECT_EQ(app::SynthesizeClip("ImpactDirt").samples, app::SynthesizeClip("ImpactDirt").samples);
    EXPECT_NE(app::SynthesizeClip("VoiceHeadshot").samples, app::SynthesizeClip("VoiceEnemyDown").samples);
    // Surfaces sound different from each other.
    EXPECT_NE(app::SynthesizeClip("ImpactMetal").samples, app::SynthesizeClip("ImpactWood").samples);
}

TEST(SoundSynth, MusicLoopsWithoutAJump) {
    const app::SoundClip m = app::SynthesizeClip("BattleMusic");
    ASSERT_TRUE(m.loop);
    // The last sample leads into the first as smoothly as neighbours inside the clip do.
    float biggestStep = 0;
    for (size_t i = 1; i < m.samples.size(); ++i)
        biggestStep = std::max(biggestStep, std::fabs(m.samples[i] - m.samples[i - 1]));
    EXPECT_LE(std::fabs(m.samples.front() - m.samples.back()), biggestStep * 1.5f);
}

TEST(SoundBank, MakesTheStandardSetOnceAndTheRestOnDemand) {
    app::SoundBank bank(8000);
    EXPECT_EQ(bank.size(), app::StandardClipNames().size());
    auto a = bank.Get("UIClick");
    EXPECT_EQ(bank.Get("UIClick"), a);  // the same clip, not made again
    auto custom = bank.Get("CrossBowShot");
    EXPECT_EQ(custom->recipe, "rifle");
    EXPECT_EQ(bank.size(), app::StandardClipNames().size() + 1);
}

TEST(Mixer, VolumePanAndEndOfClip) {
    app::Mixer mixer(1000);
    const uint64_t id = mixer.Play(Constant(0.5f, 100), 0.5f, 1.0f, false, -1.0f);
    ASSERT_NE(id, 0u);
    std::vector<float> out(2 * 150);
    mixer.Mix(out.data(), 150);
    // Hard left: all of it in the left channel, at volume times the sample (with equal-power
    // panning the side gets the centre's level times the square root of two).
    EXPECT_NEAR(out[0], 0.25f * 1.41421f, 1e-3f);
    EXPECT_NEAR(out[1], 0.0f, 1e-3f);
    // After its 100 samples the clip has ended and the voice is gone.
    EXPECT_NEAR(out[2 * 120], 0.0f, 1e-6f);
    EXPECT_FALSE(mixer.Playing(id));
    EXPECT_EQ(mixer.voiceCount(), 0u);
    // Nothing playing is silence.
    mixer.Mix(out.data(), 150);
    EXPECT_EQ(Rms(out.data(), 300), 0.0f);
    EXPECT_EQ(mixer.Play(nullptr), 0u);
}

TEST(Mixer, PitchChangesSpeedAndLoopsWrap) {
    app::Mixer mixer(1000);
    const uint64_t fast = mixer.Play(Constant(0.2f, 100), 1, 2.0f);
    std::vector<float> out(2 * 60);
    mixer.Mix(out.data(), 60);
    EXPECT_FALSE(mixer.Playing(fast)) << "100 samples at double speed last 50 frames";

    const uint64_t loop = mixer.Play(Sine(50, 0.2f, 1000, true), 1, 1, true);
    std::vector<float> longer(2 * 1000);
    mixer.Mix(longer.data(), 1000);  // five times round
    EXPECT_TRUE(mixer.Playing(loop));
    EXPECT_GT(Rms(longer.data() + 2 * 900, 100, 2), 0.2f);
    EXPECT_NEAR(mixer.Position(loop), 0.0f, 0.01f);
    mixer.SetPaused(loop, true);
    mixer.Mix(longer.data(), 100);
    EXPECT_EQ(Rms(longer.data(), 200), 0.0f);
    EXPECT_TRUE(mixer.Playing(loop));
    mixer.Stop(loop);
    EXPECT_FALSE(mixer.Playing(loop));
    EXPECT_FALSE(mixer.Set(loop, 1, 1));
}

TEST(Mixer, LoudSumsStayInRange) {
    app::Mixer mixer(1000);
    for (int i = 0; i < 8; ++i) mixer.Play(Constant(0.9f, 50), 1);
    std::vector<float> out(2 * 50);
    mixer.Mix(out.data(), 50);
    for (float v : out) {
        EXPECT_LE(v, 1.0f);
        EXPECT_GT(v, 0.9f);  // loud, but not clipped to silence or wrapped
    }
    // Quiet signals pass untouched.
    app::Mixer quiet(1000);
    quiet.Play(Constant(0.1f, 10), 1, 1, false, 0);
    quiet.Mix(out.data(), 10);
    EXPECT_NEAR(out[0], 0.1f, 1e-5f);
}
