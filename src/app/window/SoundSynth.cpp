#include "app/window/SoundSynth.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "platform/core/Random.hpp"

namespace app {
namespace {

constexpr float kTau = 6.28318530718f;

std::vector<std::string> Words(std::string_view name) {
    std::vector<std::string> out;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) out.push_back(cur);
        cur.clear();
    };
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (!std::isalpha(c)) {
            flush();
            continue;
        }
        // A capital starts a word after a small letter, and ends an acronym ("UIClick").
        const bool prevLower = i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]));
        const bool prevUpper = i > 0 && std::isupper(static_cast<unsigned char>(name[i - 1]));
        const bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
        if (std::isupper(c) && (prevLower || (prevUpper && nextLower))) flush();
        cur.push_back(static_cast<char>(std::tolower(c)));
    }
    flush();
    return out;
}

bool Has(const std::vector<std::string>& words, std::initializer_list<const char*> wanted) {
    for (const auto& w : words)
        for (const char* x : wanted)
            if (w == x || (w.size() > 1 && w.back() == 's' && w.substr(0, w.size() - 1) == x)) return true;
    return false;
}

uint64_t NameSeed(std::string_view s) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// A clip under construction, with the few tools the recipes share.
struct Builder {
    int rate;
    std::vector<float> s;
    sv::Random rng;
    Builder(int r, float seconds, uint64_t seed) : rate(r), s(size_t(float(r) * seconds), 0.0f), rng(seed) {}
    float Noise() { return rng.Range(-1.0f, 1.0f); }
    float T(size_t i) const { return float(i) / float(rate); }
    size_t At(float seconds) const {
        return std::min(s.size(), size_t(std::max(0.0f, seconds) * float(rate)));
    }

    // Noise with an exponential decay, through a one-pole low-pass.
    void NoiseBurst(float start, float decay, float gain, float cutoffHz) {
        const float a = 1.0f - std::exp(-kTau * cutoffHz / float(rate));
        float lp = 0;
        for (size_t i = At(start); i < s.size(); ++i) {
            const float t = T(i) - start;
            const float env = std::exp(-t / decay);
            if (env < 1e-4f) break;
            lp += a * (Noise() - lp);
            s[i] += gain * env * lp;
        }
    }
    // A decaying sine whose pitch glides from f0 to f1.
    void Tone(float start, float decay, float gain, float f0, float f1, float glide = 0.1f) {
        float phase = 0;
        for (size_t i = At(start); i < s.size(); ++i) {
            const float t = T(i) - start;
            const float env = std::exp(-t / decay) * std::min(1.0f, t * 2000.0f);
            if (t > 0.01f && env < 1e-4f) break;
            const float f = f1 + (f0 - f1) * std::exp(-t / glide);
            phase += kTau * f / float(rate);
            s[i] += gain * env * std::sin(phase);
        }
    }
    // A metallic click: a tick of bright noise and a short ring.
    void Click(float start, float ringHz, float gain) {
        NoiseBurst(start, 0.004f, gain, 6000);
        Tone(start, 0.02f, gain * 0.6f, ringHz, ringHz);
    }
    void Normalize(float peak) {
        float m = 0;
        for (float v : s) m = std::max(m, std::fabs(v));
        if (m > 0)
            for (float& v : s) v *= peak / m;
    }
    // Short ramps at both ends, so a clip starts and ends at rest instead of with a click.
    void FadeEdges(float seconds) {
        const size_t n = std::min(s.size() / 2, At(seconds));
        for (size_t i = 0; i < n; ++i) {
            const float k = float(i) / float(n);
            s[i] *= k;
            s[s.size() - 1 - i] *= k;
        }
    }
};

struct Surface {
    float thumpHz, brightHz, ringHz, ring;  // ring: 0 none, 1 strong
};
Surface SurfaceOf(const std::vector<std::string>& w) {
    if (Has(w, {"metal", "steel", "iron"})) return {180, 7000, 2300, 1.0f};
    if (Has(w, {"wood", "wooden", "crate"})) return {260, 2500, 520, 0.35f};
    if (Has(w, {"concrete", "stone", "rock", "brick"})) return {150, 5000, 0, 0};
    if (Has(w, {"body", "flesh", "blood", "player", "enemy"})) return {110, 900, 0, 0};
    if (Has(w, {"sand", "grass"})) return {120, 1800, 0, 0};
    return {130, 1500, 0, 0};  // dirt and the rest
}

void Gunshot(Builder& b, float body, float tail, float crackHz, float thumpHz) {
    b.NoiseBurst(0, 0.006f, 1.0f, crackHz);         // the crack
    b.NoiseBurst(0.002f, tail, 0.7f * body, 2200);  // the report and its room
    b.Tone(0, 0.07f * body, 0.9f, thumpHz * 2.0f, thumpHz, 0.03f);
}

void Voice(Builder& b, uint64_t seed) {
    // A few syllables of a buzzy source through two vowel resonances.
    sv::Random r(seed);
    const int syllables = r.Range(2, 4);
    const float basePitch = r.Range(95.0f, 150.0f);
    static const float kVowels[5][2] = {{730, 1090}, {530, 1840}, {270, 2290}, {570, 840}, {440, 1020}};
    float t0 = 0.03f, phase = 0;
    float y1[2] = {0, 0}, y2[2] = {0, 0};
    for (int syl = 0; syl < syllables; ++syl) {
        const float len = r.Range(0.12f, 0.22f);
        const int v = r.Range(0, 5);
        const float pitch = basePitch * r.Range(0.9f, 1.2f);
        for (size_t i = b.At(t0); i < b.At(t0 + len); ++i) {
            const float t = b.T(i) - t0;
            const float env = std::sin(3.14159f * t / len);
            const float f = pitch * (1.0f + 0.15f * (0.5f - t / len));
            phase += f / float(b.rate);
            phase -= std::floor(phase);
            const float src = (2.0f * phase - 1.0f) + 0.1f * b.Noise();
            float out = 0;
            for (int k = 0; k < 2; ++k) {
                // Two-pole resonator at the formant.
                const float fr = kVowels[v][k], bw = 90.0f + 40.0f * float(k);
                const float rr = std::exp(-3.14159f * bw / float(b.rate));
                const float c1 = 2 * rr * std::cos(kTau * fr / float(b.rate)), c2 = -rr * rr;
                const float y = (1 - rr) * src + c1 * y1[k] + c2 * y2[k];
                y2[k] = y1[k];
                y1[k] = y;
                out += y * (k == 0 ? 1.0f : 0.6f);
            }
            b.s[i] += env * out;
        }
        t0 += len + r.Range(0.02f, 0.06f);
    }
}

void Music(Builder& b) {
    // Frequencies with a whole number of cycles in the loop, so its end meets its start.
    const float loop = b.T(b.s.size());
    const float chord[] = {110.0f, 130.81f, 164.81f, 220.0f};
    for (float f0 : chord) {
        const float f = std::round(f0 * loop) / loop;
        for (size_t i = 0; i < b.s.size(); ++i) {
            const float t = b.T(i);
            const float trem = 0.75f + 0.25f * std::sin(kTau * (2.0f / loop) * t);
            b.s[i] += 0.2f * trem * (std::sin(kTau * f * t) + 0.3f * std::sin(kTau * 2 * f * t));
        }
    }
}

}  // namespace

SoundClip SynthesizeClip(std::string_view name, int rate) {
    const std::vector<std::string> w = Words(name);
    const uint64_t seed = NameSeed(name);
    SoundClip clip;
    clip.name = std::string(name);
    clip.sampleRate = rate;
    auto finish = [&](Builder& b, const char* recipe, float peak = 0.9f) {
        b.Normalize(peak);
        if (!clip.loop) b.FadeEdges(0.001f);
        clip.recipe = recipe;
        clip.samples = std::move(b.s);
        return clip;
    };

    if (Has(w, {"music", "theme", "ambience", "ambient"})) {
        Builder b(rate, 4.0f, seed);
        Music(b);
        clip.loop = true;
        return finish(b, "music", 0.5f);
    }
    if (Has(w, {"voice", "cue", "announce", "announcer", "speech", "say"})) {
        Builder b(rate, 0.9f, seed);
        Voice(b, seed);
        return finish(b, "voice", 0.8f);
    }
    if (Has(w, {"reload", "reloading", "magazine", "mag", "clip"})) {
        Builder b(rate, 1.0f, seed);
        b.Click(0.05f, 1900, 0.8f);  // magazine out
        b.NoiseBurst(0.12f, 0.05f, 0.15f, 900);
        b.Click(0.48f, 1500, 1.0f);  // magazine in
        b.Click(0.78f, 2600, 0.9f);  // bolt
        b.Click(0.84f, 2100, 0.7f);
        return finish(b, "reload");
    }
    if (Has(w, {"shotgun", "double"})) {
        Builder b(rate, 0.9f, seed);
        Gunshot(b, 1.4f, 0.18f, 4500, 55);
        return finish(b, "shotgun");
    }
    if (Has(w, {"explosion", "explode", "blast", "launcher", "rocket", "grenade", "bomb", "barrel"})) {
        Builder b(rate, 1.6f, seed);
        b.NoiseBurst(0, 0.35f, 1.0f, 500);
        b.NoiseBurst(0, 0.05f, 0.6f, 3000);
        b.Tone(0, 0.4f, 0.9f, 90, 35, 0.2f);
        return finish(b, "explosion");
    }
    if (Has(w, {"empty", "dry"})) {
        Builder b(rate, 0.08f, seed);
        b.Click(0.002f, 3000, 1.0f);
        return finish(b, "empty", 0.5f);
    }
    if (Has(w, {"sniper", "snniper", "srs", "hmg"})) {
        Builder b(rate, 1.2f, seed);
        Gunshot(b, 1.3f, 0.28f, 9000, 60);
        return finish(b, "sniper");
    }
    if (Has(w, {"pistol", "revolver", "handgun"})) {
        Builder b(rate, 0.45f, seed);
        Gunshot(b, 0.8f, 0.07f, 8000, 90);
        return finish(b, "pistol");
    }
    if (Has(w, {"shot", "shoot", "fire", "gun", "rifle", "weapon", "ak", "scar", "carbine", "smg", "crossbow",
                "bow"})) {
        Builder b(rate, 0.6f, seed);
        Gunshot(b, 1.0f, 0.1f, 7000, 75);
        return finish(b, "rifle");
    }
    if (Has(w, {"step", "footstep", "foot", "walk", "run", "land", "jump"})) {
        const Surface s = SurfaceOf(w);
        Builder b(rate, 0.18f, seed);
        b.NoiseBurst(0.002f, 0.03f, 1.0f, s.brightHz * 0.5f);
        b.Tone(0.002f, 0.04f, 0.6f, s.thumpHz * 1.5f, s.thumpHz, 0.02f);
        if (s.ring > 0) b.Tone(0.002f, 0.05f, 0.3f * s.ring, s.ringHz, s.ringHz);
        return finish(b, "footstep", 0.6f);
    }
    if (Has(w, {"impact", "hit", "bullet", "ricochet", "decal"})) {
        const Surface s = SurfaceOf(w);
        Builder b(rate, 0.35f, seed);
        b.NoiseBurst(0, 0.02f, 1.0f, s.brightHz);
        b.Tone(0, 0.05f, 0.7f, s.thumpHz * 2, s.thumpHz, 0.02f);
        if (s.ring > 0) {
            b.Tone(0, 0.12f, 0.5f * s.ring, s.ringHz, s.ringHz);
            b.Tone(0, 0.09f, 0.3f * s.ring, s.ringHz * 1.37f, s.ringHz * 1.37f);
        }
        return finish(b, "impact", 0.7f);
    }
    if (Has(w, {"pain", "hurt", "grunt", "death", "die", "dead", "damage"})) {
        Builder b(rate, 0.4f, seed);
        Voice(b, seed);
        return finish(b, "pain", 0.7f);
    }
    if (Has(w, {"back", "cancel", "close"})) {
        Builder b(rate, 0.06f, seed);
        b.Tone(0.001f, 0.012f, 1.0f, 900, 700, 0.01f);
        return finish(b, "click-back", 0.5f);
    }
    if (Has(w, {"click", "button", "tap", "ui", "select", "switch", "menu"})) {
        Builder b(rate, 0.05f, seed);
        b.Tone(0.001f, 0.01f, 1.0f, 1700, 1400, 0.01f);
        b.NoiseBurst(0.001f, 0.002f, 0.3f, 8000);
        return finish(b, "click", 0.5f);
    }
    if (Has(w, {"coin", "coins", "pickup", "reward", "buy", "purchase", "star", "level", "win", "victory"})) {
        Builder b(rate, 0.5f, seed);
        b.Tone(0.001f, 0.12f, 0.8f, 880, 880);
        b.Tone(0.09f, 0.2f, 0.8f, 1320, 1320);
        return finish(b, "chime", 0.6f);
    }
    // Everything else is taken for a spoken cue ("headshot", "enemy down", "low ammo" ...).
    Builder b(rate, 0.9f, seed);
    Voice(b, seed);
    return finish(b, "voice", 0.8f);
}

std::vector<std::string> StandardClipNames() {
    return {"UIClick",       "UIBackClick",    "PistolShot",       "RifleShot",     "ShotgunShot",
            "SniperShot",    "LauncherShot",   "Explosion",        "EmptyClick",    "Reload",
            "ImpactDirt",    "ImpactWood",     "ImpactConcrete",   "ImpactMetal",   "ImpactBody",
            "FootstepDirt",  "FootstepWood",   "FootstepConcrete", "FootstepMetal", "PlayerPain",
            "VoiceHeadshot", "VoiceEnemyDown", "VoiceReloading",   "VoiceLowAmmo",  "VoiceHeavyFire",
            "CoinPickup",    "MenuMusic",      "BattleMusic"};
}

}  // namespace app
