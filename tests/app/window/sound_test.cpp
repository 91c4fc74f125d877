// Synthesized clips and the mixer (no sound card needed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/window/AmbienceSynth.hpp"
#include "app/window/Mixer.hpp"
#include "app/window/MusicSynth.hpp"
#include "app/window/SoundBank.hpp"
#include "app/window/SoundSynth.hpp"
#include "content/art/GameAudio.hpp"

namespace {
// Largest magnitude in the clip, 0 when it is empty. A NaN sample is passed over, because std::max
// keeps its first argument when the comparison fails, so a check on the peak alone does not prove
// that the samples are finite.
float Peak(const std::vector<float>& s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
}
// Root mean square of n samples taken every stride floats. n counts the samples read, not the span
// they cover: on interleaved stereo, a stride of 2 with n = 100 reads one channel over 100 frames.
// The sum is kept in double so that long clips lose no precision, and n = 0 gives 0.
float Rms(const float* s, size_t n, size_t stride = 1) {
    double e = 0;
    for (size_t i = 0; i < n; ++i) e += double(s[i * stride]) * s[i * stride];
    return n ? float(std::sqrt(e / double(n))) : 0.0f;
}
// A tone of amplitude 0.5, so its RMS is about 0.35. For a loop, choose hz and seconds to give
// whole periods, or the wrap itself has a jump: 50 Hz for 0.2 s at rate 1000 is 200 samples, ten
// periods of 20.
std::shared_ptr<const app::SoundClip> Sine(float hz, float seconds, int rate = 1000, bool loop = false) {
    auto c = std::make_shared<app::SoundClip>();
    c->sampleRate = rate;
    c->loop = loop;
    for (int i = 0; i < int(seconds * float(rate)); ++i)
        c->samples.push_back(0.5f * std::sin(6.2831853f * hz * float(i) / float(rate)));
    return c;
}
// A flat clip lets a test read volume, pan and limiter gain straight from one output frame, with
// no waveform to allow for.
std::shared_ptr<const app::SoundClip> Constant(float v, size_t n, int rate = 1000) {
    auto c = std::make_shared<app::SoundClip>();
    c->sampleRate = rate;
    c->samples.assign(n, v);
    return c;
}
}  // namespace

// Compares the recipe label only, not the samples. Several rows hold two keywords and pin down
// which one wins: ShotgunBlast is an explosion and not a shotgun shot, shot_empty_click is the
// empty click, and voice_reloading stays a voice.
TEST(SoundSynth, NamesPickRecipes) {
    struct Case {
        const char* name;
        const char* recipe;
    };
    // The names the scenes use, and a few plain ones.
    const Case cases[] = {
        {"PistolShot", "shot-pistol"},
        {"AK47_Fire", "shot-rifle"},
        {"ShotgunBlast", "explosion"},
        {"Shotgun_SPAS12_Shot", "shot-shotgun"},
        {"snniper_fire", "shot-sniper"},
        {"enemy_rifle_shot", "shot-rifle"},
        {"GrenadeBlast", "explosion"},
        {"RocketBlast", "explosion"},
        {"Reload", "reload"},
        {"reload_rifle_pickup", "reload"},
        {"M4A1_MagOut", "reload-out"},
        {"P_Pistol_MagIn", "reload-in"},
        {"DryFire", "empty"},
        {"shot_empty_click", "empty"},
        {"step_metal_1", "footstep-metal"},
        {"step_sand_2", "footstep-sand"},
        {"Impact_Stone_1", "impact-concrete"},
        {"BulletHitConcrete", "impact-concrete"},
        {"pain_2", "pain"},
        {"enemy_pain_1", "pain"},
        {"ui_click", "click"},
        {"ui_back", "click-back"},
        {"ui_whoosh", "whoosh"},
        {"ui_coin", "chime"},
        {"pickup_medkit_1", "chime"},
        {"music_menu", "music-menu"},
        {"music_battle", "music-battle"},
        {"music_tdm", "music-tdm"},
        {"ambience_4", "ambience-harbour"},
        {"voice_under_heavy_fire", "voice"},
        {"voice_reloading", "voice"},
        {"Headshot", "voice"},
        {"ui_weapon_click", "click"},
        {"ui_switch_weapon", "equip"},
        {"ui_weapon_equip", "equip"},
        {"ui_star_2", "chime"},
        {"ui_buy", "chime"},
        {"ui_combat", "click"},
        {"practice_respawn", "chime"},
        {"ui_progress_tick", "click"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::SynthesizeClip(c.name, 8000).recipe, c.recipe) << c.name;
}

TEST(SoundSynth, EveryStandardClipIsAudibleAndInRange) {
    app::SoundBank bank(11025);
    for (const std::string& name : app::StandardClipNames()) {
        SCOPED_TRACE(name);
        const app::SoundClip& c = *bank.Get(name);
        // Fatal, because front() and back() further down must not be called on an empty vector.
        ASSERT_FALSE(c.samples.empty());
        EXPECT_EQ(c.sampleRate, 11025);
        EXPECT_GT(c.seconds(), 0.03f);
        // Loops such as music and ambience may run to about half a minute, while a one-shot has to
        // be over within five seconds.
        EXPECT_LT(c.seconds(), c.loop ? 31.0f : 5.0f);
        const float peak = Peak(c.samples);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        // Needed beside the peak checks, since Peak steps over NaN samples.
        for (float v : c.samples) ASSERT_TRUE(std::isfinite(v));
        // One-shots start and end at rest (no click at either end).
        if (!c.loop) {
            EXPECT_LT(std::fabs(c.samples.front()), 0.05f);
            EXPECT_LT(std::fabs(c.samples.back()), 0.05f);
        }
    }
}

TEST(SoundSynth, SameNameSameSoundDifferentNamesDiffer) {
    // Whole sample vectors are compared with exact float equality, so any noise in a recipe has to
    // come out the same on each call with the same name and rate.
    EXPECT_EQ(app::SynthesizeClip("ImpactDirt").samples, app::SynthesizeClip("ImpactDirt").samples);
    EXPECT_NE(app::SynthesizeClip("VoiceHeadshot").samples, app::SynthesizeClip("VoiceEnemyDown").samples);
    // Surfaces sound different from each other.
    EXPECT_NE(app::SynthesizeClip("ImpactMetal").samples, app::SynthesizeClip("ImpactWood").samples);
}

TEST(SoundBank, MakesTheStandardSetOnceAndTheRestOnDemand) {
    app::SoundBank bank(8000);
    EXPECT_EQ(bank.size(), app::StandardClipNames().size());
    auto a = bank.Get("ui_click");
    // Compares the two shared pointers, so an equal copy made a second time would fail here.
    EXPECT_EQ(bank.Get("ui_click"), a);  // the same clip, not made again
    auto custom = bank.Get("CrossBowShot");
    EXPECT_EQ(custom->recipe, "shot-crossbow");
    // Grows by exactly one: ui_click was already in the standard set, and only CrossBowShot had to
    // be added.
    EXPECT_EQ(bank.size(), app::StandardClipNames().size() + 1);
}

TEST(Mixer, VolumePanAndEndOfClip) {
    app::Mixer mixer(1000);
    // The arguments after the clip are volume, pitch, loop and pan. At rate 1000 the clip lasts
    // 100 frames, and the 150 mixed below run past its end; the output holds two floats a frame,
    // left then right.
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
    // The buffer still held the first mix, so exact zeros over both channels also show that Mix
    // overwrites its output and does not add to it.
    EXPECT_EQ(Rms(out.data(), 300), 0.0f);
    // An id of 0 stands for no voice, which is what a null clip gets.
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
    // The clip is 200 samples long, so 1000 frames end exactly on a wrap. That is why the position
    // is expected back at the start.
    mixer.Mix(longer.data(), 1000);  // five times round
    EXPECT_TRUE(mixer.Playing(loop));
    // Left channel of the last 100 frames, in the fifth round. Five full periods of the tone have
    // an RMS near 0.35, so silence after the first round would be caught.
    EXPECT_GT(Rms(longer.data() + 2 * 900, 100, 2), 0.2f);
    EXPECT_NEAR(mixer.Position(loop), 0.0f, 0.01f);
    mixer.SetPaused(loop, true);
    mixer.Mix(longer.data(), 100);
    // Pausing silences the voice but keeps it alive with the same id; only Stop makes the id
    // invalid, after which Set reports false.
    EXPECT_EQ(Rms(longer.data(), 200), 0.0f);
    EXPECT_TRUE(mixer.Playing(loop));
    mixer.Stop(loop);
    EXPECT_FALSE(mixer.Playing(loop));
    EXPECT_FALSE(mixer.Set(loop, 1, 1));
}

namespace {
// A few numbers that tell sounds apart as an ear would: how long (when 90 % of the energy is
// out), how sharp the attack (the share of the energy in the first 20 ms), and how the energy
// spreads over four bands (below 300 Hz, to 1 kHz, to 3 kHz, above).
struct Character {
    float length, attack;
    float bands[4];
};
// Three one-pole low-passes run side by side over the clip, and the differences between neighbours
// give the bands. For each sample the four parts add up to x again. The filters overlap, so the
// band energies need not add up to the total, and the shares are taken from their own sum instead.
Character CharacterOf(const app::SoundClip& c) {
    double total = 0, first = 0, band[4] = {0, 0, 0, 0};
    const size_t early = size_t(0.02f * float(c.sampleRate));
    const float cut[3] = {300.0f, 1000.0f, 3000.0f};
    float a[3], lp[3] = {0, 0, 0};
    // Smoothing factor of a one-pole filter for each cutoff. For 300 Hz at rate 22050 the exponent
    // is about -0.085 and the factor about 0.082.
    for (int k = 0; k < 3; ++k) a[k] = 1.0f - std::exp(-6.2831853f * cut[k] / float(c.sampleRate));
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const float x = c.samples[i];
        for (int k = 0; k < 3; ++k) lp[k] += a[k] * (x - lp[k]);
        const float split[4] = {lp[0], lp[1] - lp[0], lp[2] - lp[1], x - lp[2]};
        for (int k = 0; k < 4; ++k) band[k] += double(split[k]) * split[k];
        total += double(x) * x;
        if (i < early) first += double(x) * x;
    }
    // A second pass, because 90 % of the energy is known only once the total is. A silent clip
    // never enters the loop and gets length 0, and the 1e-12 floors keep its shares from dividing
    // by zero.
    double run = 0;
    size_t at = 0;
    for (; at < c.samples.size() && run < 0.9 * total; ++at) run += double(c.samples[at]) * c.samples[at];
    const double bandSum = std::max(band[0] + band[1] + band[2] + band[3], 1e-12);
    Character out{float(at) / float(c.sampleRate), float(first / std::max(total, 1e-12)), {}};
    for (int k = 0; k < 4; ++k) out.bands[k] = float(band[k] / bandSum);
    return out;
}
std::string Describe(const Character& c) {
    std::string s = std::to_string(c.length) + " s, attack " + std::to_string(c.attack) + ", bands";
    for (float b : c.bands) s += " " + std::to_string(b);
    return s;
}
// The gap is measured against the larger value, so the order of the arguments does not matter.
// 0.50 and 0.40 differ (0.10 against a limit of 0.075), 0.50 and 0.45 do not. The 1e-3 floor stops
// two values near zero from counting as different.
bool Differ(float a, float b) {
    return std::fabs(a - b) > 0.15f * std::max({std::fabs(a), std::fabs(b), 1e-3f});
}
// Every pair of the named clips sounds different in at least one way.
void ExpectAllDistinct(const std::vector<std::pair<std::string, app::SoundClip>>& clips) {
    for (size_t i = 0; i < clips.size(); ++i)
        for (size_t j = i + 1; j < clips.size(); ++j) {
            const Character a = CharacterOf(clips[i].second), b = CharacterOf(clips[j].second);
            // The labels must differ as well as the sound, so two names that fall into one recipe
            // fail even if their samples vary.
            EXPECT_NE(clips[i].second.recipe, clips[j].second.recipe);
            bool differ = Differ(a.length, b.length) || Differ(a.attack, b.attack);
            // Band shares already lie between 0 and 1, so a plain difference is used here: eight
            // hundredths of the energy moved into or out of one band is enough.
            for (int k = 0; k < 4; ++k) differ = differ || std::fabs(a.bands[k] - b.bands[k]) > 0.08f;
            EXPECT_TRUE(differ) << clips[i].first << " (" << Describe(a) << ") and " << clips[j].first << " ("
                                << Describe(b) << ") sound alike";
        }
}
// How smoothly a loop's end runs into its start, against the steps inside it.
void ExpectSeamless(const app::SoundClip& c, bool steadyLevel) {
    // A failed ASSERT leaves only this helper; the calling test goes on with its next check.
    ASSERT_TRUE(c.loop);
    ASSERT_GT(c.samples.size(), 100u);
    std::vector<float> steps;
    for (size_t i = 1; i < c.samples.size(); ++i) steps.push_back(std::fabs(c.samples[i] - c.samples[i - 1]));
    // Puts the 99th percentile step in its sorted place without sorting the rest. The size check
    // above keeps the index in range: 101 samples give 100 steps and index 99, the largest.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const float typicalBig = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(c.samples.front() - c.samples.back()), typicalBig) << c.name;
    if (!steadyLevel) return;  // music has its beats; a bed must not swell or drop at the seam
    // And the level does not jump either: the last and first 50 ms are alike in loudness.
    const size_t n = size_t(0.05f * float(c.sampleRate));
    const float head = Rms(c.samples.data(), n), tail = Rms(c.samples.data() + c.samples.size() - n, n);
    // With a head of 0.20 the limit is 0.11, so a tail of 0.10 passes and one of 0.08 fails. The
    // added 0.01 keeps nearly silent ends from failing over tiny differences.
    EXPECT_LT(std::fabs(head - tail), 0.5f * std::max(head, tail) + 0.01f) << c.name;
}
}  // namespace

TEST(SoundSynth, EveryGunInTheArmouryFiresItsClassesShot) {
    std::ifstream in(std::string(SV_SOURCE_DIR) + "/data/weapons.json");
    ASSERT_TRUE(in) << "the weapons table";
    const nlohmann::json table = nlohmann::json::parse(in);
    // The table's clip sets by the shot they should make.
    const std::map<std::string, std::string> shotOf = {
        {"pistol", "pistol"},     {"revolver", "revolver"}, {"smg", "smg"},         {"twin", "smg"},
        {"rifle", "rifle"},       {"heavy", "heavy"},       {"shotgun", "shotgun"}, {"sniper", "sniper"},
        {"crossbow", "crossbow"}, {"launcher", "launcher"}, {"grenade", "throw"}};
    for (const auto& w : table.at("weapons")) {
        const std::string object = w.at("object"), set = w.at("motion").at("clips");
        // Stops on a clip set that the map lacks, since shotOf.at below would throw without naming
        // the weapon. A new set in the table needs a row in the map.
        ASSERT_TRUE(shotOf.count(set)) << object << ": clip set " << set << " has no shot here";
        EXPECT_EQ(app::SynthesizeClip(object + "_Shot", 8000).recipe, "shot-" + shotOf.at(set)) << object;
    }
    // The loop above checks labels only. Here one shot of each class is made at a higher rate and
    // the sounds themselves are compared.
    std::vector<std::pair<std::string, app::SoundClip>> shots;
    for (const std::string& kind : app::WeaponSoundClasses())
        shots.emplace_back(kind, app::SynthesizeClip(kind + "_shot", 22050));
    ExpectAllDistinct(shots);
}

TEST(SoundSynth, EverySurfaceHasItsOwnFootstepAndImpact) {
    for (const char* what : {"step", "impact"}) {
        std::vector<std::pair<std::string, app::SoundClip>> clips;
        for (const std::string& s : app::SoundSurfaces()) {
            if (s == "body" && std::string(what) == "step") continue;  // nobody walks on bodies
            clips.emplace_back(s, app::SynthesizeClip(std::string(what) + "_" + s + "_1", 22050));
            // The number at the end of the name picks no other recipe: step_metal_1 is still
            // footstep-metal.
            EXPECT_EQ(clips.back().second.recipe,
                      std::string(what == std::string("step") ? "footstep-" : "impact-") + s);
        }
        SCOPED_TRACE(what);
        ExpectAllDistinct(clips);
    }
}

TEST(SoundSynth, MusicLoopsSeamlesslyAndFitsTheGamesClip) {
    std::vector<std::pair<std::string, app::SoundClip>> pieces;
    const int rate = 11025;
    for (const std::string& style : app::MusicStyles()) {
        app::SoundClip c = app::SynthesizeClip("music_" + style, rate);
        ExpectSeamless(c, false);
        // The game's clip holds a whole number of loops, so its own wrap is seamless too.
        const size_t clipSamples = size_t(std::lround(content::GameClip("music_" + style)->length() * rate));
        // For instance, a 10 s loop at this rate is 110250 samples, and a 30 s game clip is
        // 330750, which leaves no remainder. One sample more or less in either would fail.
        EXPECT_EQ(clipSamples % c.samples.size(), 0u) << style;
        EXPECT_GT(Rms(c.samples.data(), c.samples.size()), 0.05f) << style << " is hardly there";
        pieces.emplace_back(style, std::move(c));
    }
    EXPECT_GE(pieces.size(), 3u);
    ExpectAllDistinct(pieces);
}

TEST(SoundSynth, EachArenaHasItsOwnSeamlessAmbience) {
    std::vector<std::pair<std::string, app::SoundClip>> beds;
    for (int arena = 1; arena <= 5; ++arena) {
        const std::string name = "ambience_" + std::to_string(arena);
        app::SoundClip c = app::SynthesizeClip(name, 11025);
        // Arena names count from 1 and the themes from 0, so ambience_4 takes the theme at index
        // 3.
        EXPECT_EQ(c.recipe, "ambience-" + app::AmbienceThemes()[size_t(arena - 1)]);
        ExpectSeamless(c, true);
        // A bed is as long as the game's clip itself, where music may fit into its clip several
        // times.
        EXPECT_NEAR(c.seconds(), content::GameClip(name)->length(), 1e-3f);
        beds.emplace_back(name, std::move(c));
    }
    ExpectAllDistinct(beds);
    EXPECT_EQ(app::AmbienceThemeFor("ambience_9"), app::AmbienceThemes().front())
        << "an arena with no theme yet";
    EXPECT_EQ(app::AmbienceThemeFor("ambience_snow"), "snow");
}

TEST(Mixer, TheLimiterKeepsLoudSumsUnderTheCeilingAndLetsQuietOnesBe) {
    app::SoundBank bank(8000, false);
    app::Mixer mixer(8000);
    // Everything at once at full volume: music, the harbour, a burst of fire and two blasts.
    mixer.Play(bank.Get("music_battle"), 1, 1, true);
    mixer.Play(bank.Get("ambience_4"), 1, 1, true);
    // Six copies of one shot, with pitch rising from 1.0 to 1.25 and pan from -0.5 to 0.5, so they
    // overlap without being identical.
    for (int i = 0; i < 6; ++i)
        mixer.Play(bank.Get("M4A1_Shot"), 1, 1.0f + 0.05f * float(i), false, -0.5f + 0.2f * float(i));
    mixer.Play(bank.Get("GrenadeBlast"), 1, 1, false, 1);
    mixer.Play(bank.Get("RocketBlast"), 1, 0.9f, false, -1);
    std::vector<float> out(2 * 8000);
    float peak = 0;
    // One second in four calls of 2000 frames, so the ceiling must also hold across the borders
    // between blocks, where the limiter carries its state over.
    for (int block = 0; block < 4; ++block) {
        mixer.Mix(out.data() + 2 * 2000 * block, 2000);
    }
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, mixer.ceiling);
    EXPECT_GT(peak, 0.8f * mixer.ceiling) << "loud stays loud";
    // Once the loud part has passed the limiter lets go: a quiet tone comes out as it went in.
    app::Mixer quiet(1000);
    quiet.Play(Constant(1.0f, 50), 1);  // one loud moment
    std::vector<float> after(2 * 1000);
    // The loud clip ends after 50 frames, which leaves 950 silent ones for the gain to recover
    // before the quiet tone starts.
    quiet.Mix(after.data(), 1000);
    EXPECT_LE(after[0], quiet.ceiling);
    quiet.Play(Constant(0.1f, 100), 1, 1, false, 0);
    quiet.Mix(after.data(), 100);
    EXPECT_NEAR(after[0], 0.1f, 1e-3f);
    EXPECT_NEAR(quiet.limiterGain(), 1.0f, 1e-3f);
}
