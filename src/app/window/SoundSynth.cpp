#include "app/window/SoundSynth.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "app/window/AmbienceSynth.hpp"
#include "app/window/MusicSynth.hpp"
#include "app/window/SynthTools.hpp"

namespace app {
namespace {
using namespace synth;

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

// A lower-case copy, for the weapon names that carry digits ("MP5", "M4A1", "HMG_M249").
std::string Lower(std::string_view name) {
    std::string out;
    for (char c : name) out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    return out;
}
bool Contains(const std::string& lower, std::initializer_list<const char*> parts) {
    for (const char* p : parts)
        if (lower.find(p) != std::string::npos) return true;
    return false;
}

// The gun a shot's name is of, by the model names the armoury uses and the class words.
std::string WeaponClassFor(const std::vector<std::string>& w, const std::string& lower) {
    if (Contains(lower, {"crossbow"}) || Has(w, {"bow"})) return "crossbow";
    if (Contains(lower, {"launcher", "rpg"}) || Has(w, {"rocket"})) return "launcher";
    if (Has(w, {"grenade", "throw", "toss"})) return "throw";
    if (Contains(lower, {"sniper", "snniper", "awm", "srs"})) return "sniper";
    if (Contains(lower, {"shotgun", "spas"})) return "shotgun";
    if (Contains(lower, {"hmg", "m249", "lmg", "minigun"}) || Has(w, {"heavy", "machine"})) return "heavy";
    if (Contains(lower, {"mp5", "uzi", "smg"})) return "smg";
    if (Contains(lower, {"revolver", "magnum", "357"})) return "revolver";
    if (Contains(lower, {"pistol", "handgun", "eagle", "glock"})) return "pistol";
    if (Has(w, {"shot", "shoot", "fire", "gun", "rifle", "weapon", "ak", "scar", "carbine"}) ||
        Contains(lower, {"m4a1", "g36", "ak_47", "ak47"}))
        return "rifle";
    return "";
}

// The crack of the muzzle blast, its body and the room it rings in, and the low thump.
struct ShotShape {
    float crackHz, crackDecay, crack, body, bodyHz, bodyDecay, thump, thump0, thump1, thumpDecay, echoHz,
        echo, echoDelay;
};
void Shot(Builder& b, const ShotShape& p) {
    b.NoiseBurst(0, p.crackDecay, p.crack, p.crackHz);
    b.NoiseBurst(0.001f, p.bodyDecay, p.body, p.bodyHz);
    b.Tone(0, p.thumpDecay, p.thump, p.thump0, p.thump1, 0.02f);
    if (p.echo > 0) b.NoiseBand(p.echoDelay, 0.12f, p.echo, p.echoHz, 0.6f);
}

void WeaponShot(Builder& b, const std::string& kind) {
    if (kind == "pistol") {  // short and snappy
        Shot(b, {8000, 0.005f, 1.0f, 0.6f, 3000, 0.05f, 0.7f, 190, 95, 0.035f, 1200, 0.25f, 0.06f});
    } else if (kind == "revolver") {  // one big boom, slow to die
        Shot(b, {5500, 0.008f, 0.8f, 0.9f, 1600, 0.13f, 1.0f, 110, 52, 0.1f, 700, 0.5f, 0.1f});
    } else if (kind == "smg") {  // tight and high, the bolt clacking
        Shot(b, {9500, 0.003f, 1.0f, 0.45f, 4000, 0.03f, 0.5f, 240, 130, 0.025f, 1500, 0.15f, 0.04f});
        b.Click(0.035f, 2800, 0.3f);
    } else if (kind == "rifle") {  // a sharp supersonic crack over a lighter thump
        Shot(b, {7000, 0.006f, 1.4f, 0.9f, 3600, 0.07f, 0.45f, 160, 80, 0.04f, 1100, 0.45f, 0.07f});
    } else if (kind == "heavy") {  // deep and long, with the belt's clank
        // Heavy but short: it fires fifteen a second, so each shot must get out of the way.
        Shot(b, {6000, 0.006f, 1.3f, 1.0f, 2400, 0.06f, 0.6f, 100, 50, 0.05f, 700, 0.35f, 0.05f});
        b.Click(0.045f, 1700, 0.4f);  // the belt's clank
    } else if (kind == "sniper") {
        Shot(b, {11000, 0.004f, 1.0f, 0.9f, 3800, 0.1f, 0.9f, 95, 48, 0.09f, 650, 0.6f, 0.11f});
        b.NoiseBand(0.2f, 0.15f, 0.3f, 450, 0.6f);  // the shot coming back off the far side
    } else if (kind == "crossbow") {
        // The string's twang and the limbs' thunk; no powder, no crack.
        b.NoiseBurst(0, 0.004f, 0.5f, 5000);
        for (int h = 1; h <= 4; ++h)
            b.Tone(0.002f, 0.12f / float(h), 0.6f / float(h), 170.0f * float(h), 160.0f * float(h), 0.05f);
        b.Tone(0.004f, 0.04f, 0.5f, 260, 120, 0.02f);
    } else if (kind == "launcher") {
        // A thud out of the tube and the rocket's hiss going away.
        b.Tone(0, 0.08f, 0.5f, 90, 42, 0.05f);
        b.NoiseBurst(0, 0.04f, 0.5f, 1200);
        b.NoiseBurst(0.01f, 0.35f, 1.2f, 3500, 0.05f);
    } else {  // throw: a swish of air, the grenade leaving the hand
        b.NoiseBurst(0.0f, 0.1f, 1.0f, 2500, 0.07f);
        b.NoiseBand(0.06f, 0.06f, 0.4f, 900, 0.9f);
    }
}

// What the ground or a hit thing is made of.
std::string SurfaceFor(const std::vector<std::string>& w) {
    if (Has(w, {"metal", "steel", "iron", "tin"})) return "metal";
    if (Has(w, {"wood", "wooden", "crate", "plank", "timber"})) return "wood";
    if (Has(w, {"concrete", "stone", "rock", "brick", "tile", "asphalt"})) return "concrete";
    if (Has(w, {"body", "flesh", "blood", "player", "enemy"})) return "body";
    if (Has(w, {"sand"})) return "sand";
    if (Has(w, {"grass", "leaves", "foliage"})) return "grass";
    if (Has(w, {"snow", "ice"})) return "snow";
    if (Has(w, {"water", "puddle", "mud"})) return "water";
    return "dirt";  // dirt and anything not named
}

// Many tiny ticks: grains of sand or snow giving way.
void Grains(Builder& b, float start, float length, int count, float hz, float gain) {
    for (int i = 0; i < count; ++i) {
        const float t = start + length * std::sqrt(b.rng.Value());
        b.NoiseBurst(t, b.rng.Range(0.002f, 0.006f), gain * b.rng.Range(0.3f, 1.0f), hz);
    }
}

void Footstep(Builder& b, const std::string& s) {
    const float t = 0.002f;
    if (s == "concrete") {
        b.NoiseBurst(t, 0.012f, 1.0f, 4500);
        b.Tone(t, 0.03f, 0.5f, 200, 140, 0.01f);
        b.NoiseBurst(t + 0.02f, 0.03f, 0.25f, 2200);  // the sole's scuff
    } else if (s == "sand") {
        b.NoiseBurst(t, 0.05f, 0.35f, 2500, 0.01f);
        Grains(b, t, 0.08f, 30, 5000, 0.45f);
        b.Tone(t, 0.03f, 0.3f, 120, 90, 0.01f);
    } else if (s == "wood") {
        b.Tone(t, 0.06f, 0.8f, 240, 200, 0.01f);
        b.Tone(t, 0.03f, 0.4f, 520, 470, 0.01f);
        b.NoiseBurst(t, 0.01f, 0.5f, 2500);
    } else if (s == "metal") {
        b.NoiseBurst(t, 0.008f, 0.7f, 7000);
        b.Tone(t, 0.03f, 0.5f, 180, 140, 0.01f);
        b.Tone(t, 0.09f, 0.35f, 2300, 2300);
        b.Tone(t, 0.06f, 0.25f, 3170, 3170);
    } else if (s == "grass") {
        b.NoiseBand(t, 0.06f, 0.9f, 2800, 0.6f);
        b.NoiseBand(t + 0.03f, 0.05f, 0.5f, 4200, 0.7f);
        b.Tone(t, 0.025f, 0.3f, 100, 80, 0.01f);
    } else if (s == "snow") {
        Grains(b, t, 0.12f, 45, 2500, 0.6f);
        b.NoiseBand(t + 0.01f, 0.06f, 0.4f, 900, 1.5f);  // the squeak of packed snow
        b.Tone(t, 0.03f, 0.25f, 110, 80, 0.01f);
    } else if (s == "water") {
        b.NoiseBand(t, 0.1f, 1.0f, 1000, 0.5f);
        for (int i = 0; i < 3; ++i)
            b.Tone(t + 0.02f + 0.03f * float(i), 0.02f, 0.25f, 600.0f + 250.0f * float(i), 1300, 0.015f);
    } else {  // dirt
        b.NoiseBurst(t, 0.03f, 1.0f, 900);
        b.Tone(t, 0.04f, 0.6f, 165, 110, 0.02f);
    }
}

// A voice's two formants: two-pole resonators at the vowel's frequencies (the first `bw0` Hz
// wide, the second `bwStep` wider and `second` as loud) over the source sample, with their state.
float Formants(const float (&vowel)[2], float src, float bw0, float bwStep, float second, float rate, float (&y1)[2],
               float (&y2)[2]) {
    float out = 0;
    for (int k = 0; k < 2; ++k) {
        const float rr = std::exp(-kPi * (bw0 + bwStep * float(k)) / rate);
        const float c1 = 2 * rr * std::cos(kTau * vowel[k] / rate), c2 = -rr * rr;
        const float y = (1 - rr) * src + c1 * y1[k] + c2 * y2[k];
        y2[k] = y1[k];
        y1[k] = y;
        out += y * (k == 0 ? 1.0f : second);
    }
    return out;
}

void Impact(Builder& b, const std::string& s) {
    if (s == "concrete") {
        b.NoiseBurst(0, 0.02f, 1.0f, 5000);
        b.Tone(0, 0.04f, 0.5f, 300, 150, 0.02f);
        Grains(b, 0.02f, 0.15f, 8, 4000, 0.3f);  // chips falling
    } else if (s == "metal") {
        b.NoiseBurst(0, 0.01f, 0.8f, 7000);
        b.Tone(0, 0.15f, 0.5f, 2300, 2300);
        b.Tone(0, 0.1f, 0.35f, 3150, 3150);
        b.Tone(0, 0.07f, 0.2f, 4700, 4700);
    } else if (s == "wood") {
        b.Tone(0, 0.05f, 0.8f, 320, 260, 0.02f);
        b.Tone(0, 0.03f, 0.4f, 680, 640, 0.02f);
        b.NoiseBurst(0, 0.03f, 0.6f, 3500);  // splinters
    } else if (s == "sand") {
        b.NoiseBurst(0, 0.04f, 0.6f, 1500);
        b.NoiseBurst(0.003f, 0.08f, 0.5f, 4000, 0.005f);  // the spray
    } else if (s == "grass") {
        b.NoiseBurst(0, 0.04f, 0.7f, 1000);
        b.NoiseBand(0.003f, 0.06f, 0.5f, 3000, 0.6f);
    } else if (s == "snow") {  // muffled: snow swallows the hit
        b.NoiseBurst(0, 0.06f, 1.0f, 600);
        b.Tone(0, 0.04f, 0.4f, 160, 100, 0.02f);
        b.NoiseBand(0.01f, 0.1f, 0.12f, 2500, 0.6f);  // powder settling
    } else if (s == "water") {
        b.NoiseBand(0, 0.08f, 1.0f, 1300, 0.5f);
        for (int i = 0; i < 4; ++i)
            b.Tone(0.03f + 0.035f * float(i), 0.02f, 0.25f, 700.0f + 200.0f * float(i), 1500, 0.015f);
    } else if (s == "body") {
        b.NoiseBurst(0, 0.04f, 0.8f, 900);
        b.Tone(0, 0.05f, 0.7f, 150, 90, 0.02f);
    } else {  // dirt: a thud and a spray of grit
        b.NoiseBurst(0, 0.04f, 0.8f, 1400);
        b.Tone(0, 0.04f, 0.4f, 220, 110, 0.02f);
        b.NoiseBurst(0.005f, 0.06f, 0.6f, 3000);
    }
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
            const float env = std::sin(kPi * t / len);
            const float f = pitch * (1.0f + 0.15f * (0.5f - t / len));
            phase += f / float(b.rate);
            phase -= std::floor(phase);
            const float src = (2.0f * phase - 1.0f) + 0.1f * b.Noise();
            b.s[i] += env * Formants(kVowels[v], src, 90.0f, 40.0f, 0.6f, float(b.rate), y1, y2);
        }
        t0 += len + r.Range(0.02f, 0.06f);
    }
}

// A hurt grunt: one short syllable, falling in pitch, rough, with breath.
void Grunt(Builder& b, uint64_t seed, bool enemy) {
    sv::Random r(seed);
    const float len = r.Range(0.2f, 0.32f), pitch = r.Range(enemy ? 90.0f : 115.0f, enemy ? 120.0f : 150.0f);
    static const float kVowels[3][2] = {{640, 1190}, {570, 840}, {500, 1500}};  // "uh", "aw", "eh"
    const int v = r.Range(0, 3);
    float phase = 0, y1[2] = {0, 0}, y2[2] = {0, 0};
    const size_t n = std::min(b.s.size(), b.At(len + 0.02f));
    for (size_t i = b.At(0.01f); i < n; ++i) {
        const float t = b.T(i) - 0.01f;
        const float x = t / len;
        const float env = std::min(1.0f, t * 60.0f) * std::max(0.0f, 1.0f - x) * (1.0f - 0.5f * x);
        const float f = pitch * (1.15f - 0.3f * x) * (1.0f + 0.03f * r.Range(-1.0f, 1.0f));
        phase += f / float(b.rate);
        phase -= std::floor(phase);
        const float src = (2.0f * phase - 1.0f) + 0.35f * b.Noise();
        b.s[i] += env * Formants(kVowels[v], src, 110.0f, 60.0f, 0.5f, float(b.rate), y1, y2);
    }
    b.NoiseBurst(0.005f, 0.05f, 0.05f, 2500);  // the breath pushed out
}

}  // namespace

std::vector<std::string> WeaponSoundClasses() {
    return {"pistol",  "revolver", "smg",      "rifle",    "heavy",
            "shotgun", "sniper",   "crossbow", "launcher", "throw"};
}
std::vector<std::string> SoundSurfaces() {
    return {"concrete", "sand", "dirt", "wood", "metal", "grass", "snow", "water", "body"};
}

SoundClip SynthesizeClip(std::string_view name, int rate) {
    const std::vector<std::string> w = Words(name);
    const std::string lower = Lower(name);
    const uint64_t seed = NameSeed(name);
    SoundClip clip;
    clip.name = std::string(name);
    clip.sampleRate = rate;
    auto finish = [&](Builder& b, const std::string& recipe, float peak = 0.9f) {
        b.Normalize(peak);
        if (!clip.loop) b.FadeEdges(0.001f);
        clip.recipe = recipe;
        clip.samples = std::move(b.s);
        return clip;
    };
    auto made = [&](SoundClip c) {
        c.name = std::string(name);
        return c;
    };

    if (Has(w, {"music", "theme", "song"})) return made(SynthesizeMusic(MusicStyleFor(name), rate, seed));
    if (Has(w, {"ambience", "ambient", "atmosphere"}))
        return made(SynthesizeAmbience(AmbienceThemeFor(name), rate, seed));
    if (Has(w, {"voice", "cue", "announce", "announcer", "speech", "say"})) {
        Builder b(rate, 0.9f, seed);
        Voice(b, seed);
        return finish(b, "voice", 0.8f);
    }
    if (Has(w, {"reload", "reloading", "magazine", "mag", "clip"})) {
        // Small guns sound higher and lighter than long ones.
        const std::string kind = WeaponClassFor(w, lower);
        const float k = (kind == "pistol" || kind == "revolver" || kind == "smg")
                            ? 1.25f
                            : (kind == "heavy" ? 0.8f : 1.0f);
        if (Has(w, {"out"})) {  // the release, the magazine sliding out
            Builder b(rate, 0.25f, seed);
            b.Click(0.01f, 1900 * k, 0.8f);
            b.NoiseBurst(0.03f, 0.06f, 0.25f, 1500, 0.02f);
            return finish(b, "reload-out");
        }
        if (Has(w, {"in"})) {  // the magazine seated, then the bolt
            Builder b(rate, 0.25f, seed);
            b.Click(0.01f, 1500 * k, 1.0f);
            b.Tone(0.01f, 0.03f, 0.4f, 300 * k, 250 * k, 0.02f);
            b.Click(0.14f, 2600 * k, 0.8f);
            b.Click(0.18f, 2100 * k, 0.6f);
            return finish(b, "reload-in");
        }
        Builder b(rate, 1.0f, seed);
        b.Click(0.05f, 1900 * k, 0.8f);  // magazine out
        b.NoiseBurst(0.12f, 0.05f, 0.15f, 900);
        b.Click(0.48f, 1500 * k, 1.0f);  // magazine in
        b.Click(0.78f, 2600 * k, 0.9f);  // bolt
        b.Click(0.84f, 2100 * k, 0.7f);
        return finish(b, "reload");
    }
    if (Has(w, {"explosion", "explode", "blast", "bomb", "barrel", "boom"})) {
        Builder b(rate, 1.6f, seed);
        b.NoiseBurst(0, 0.05f, 0.7f, 3000);          // the crack of the charge
        b.NoiseBurst(0, 0.35f, 1.0f, 450);           // the blast
        b.Tone(0, 0.45f, 1.0f, 85, 30, 0.2f);        // the pressure wave
        b.NoiseBand(0.08f, 0.5f, 0.25f, 250, 0.7f);  // rolling off the walls
        Grains(b, 0.25f, 0.8f, 14, 3000, 0.12f);     // debris coming down
        return finish(b, "explosion");
    }
    if (Has(w, {"empty", "dry"})) {
        Builder b(rate, 0.08f, seed);
        b.Click(0.002f, 3000, 1.0f);
        return finish(b, "empty", 0.5f);
    }
    if (Has(w, {"weapon", "gun"}) && Has(w, {"switch", "equip", "draw", "swap"})) {
        // Taking a gun in hand: a rustle and the catch of the sling, then a latch.
        Builder b(rate, 0.3f, seed);
        b.NoiseBurst(0.0f, 0.05f, 0.3f, 1800, 0.03f);
        b.Click(0.08f, 1700, 0.8f);
        b.Click(0.16f, 2400, 0.6f);
        return finish(b, "equip", 0.5f);
    }
    // Interface names mentioning a weapon ("ui_weapon_click") are interface sounds, not shots.
    if (!Has(w, {"step",   "footstep", "foot",   "walk",     "run",   "land",   "jump",
                 "impact", "hit",      "bullet", "ricochet", "decal", "pickup", "pain",
                 "hurt",   "ui",       "click",  "button",   "menu",  "select"})) {
        const std::string kind = WeaponClassFor(w, lower);
        if (!kind.empty()) {
            Builder b(rate, kind == "sniper" || kind == "launcher" ? 0.9f : 0.6f, seed);
            WeaponShot(b, kind);
            return finish(b, "shot-" + kind);
        }
    }
    if (Has(w, {"step", "footstep", "foot", "walk", "run", "land", "jump"})) {
        const std::string s = SurfaceFor(w);
        Builder b(rate, 0.2f, seed);
        Footstep(b, s);
        return finish(b, "footstep-" + s, 0.6f);
    }
    if (Has(w, {"impact", "hit", "bullet", "ricochet", "decal"})) {
        const std::string s = SurfaceFor(w);
        Builder b(rate, 0.3f, seed);
        Impact(b, s);
        return finish(b, "impact-" + s, 0.7f);
    }
    if (Has(w, {"pain", "hurt", "grunt", "death", "die", "dead", "damage"})) {
        Builder b(rate, 0.4f, seed);
        Grunt(b, seed, Has(w, {"enemy", "zombie", "bot"}));
        return finish(b, "pain", 0.7f);
    }
    if (Has(w, {"back", "cancel", "close"})) {
        Builder b(rate, 0.06f, seed);
        b.Tone(0.001f, 0.012f, 1.0f, 900, 700, 0.01f);
        return finish(b, "click-back", 0.5f);
    }
    if (Has(w, {"whoosh", "woosh", "swish"})) {
        Builder b(rate, 0.3f, seed);
        b.NoiseBand(0.0f, 0.08f, 0.7f, 1800, 0.8f);
        b.NoiseBand(0.04f, 0.1f, 0.5f, 900, 0.8f);
        return finish(b, "whoosh", 0.4f);
    }
    if (Has(w, {"coin", "coins", "pickup", "reward", "buy", "purchase", "star", "level", "win", "victory",
                "medkit", "ammo", "respawn"})) {
        // Numbered stars climb: the second a whole tone above the first, the third a major third.
        const size_t digit = lower.find_last_of("123456789");
        const int step = Has(w, {"star"}) && digit != std::string::npos ? lower[digit] - '1' : 0;
        const float k = std::pow(2.0f, 2.0f * float(std::min(step, 6)) / 12.0f);
        Builder b(rate, 0.5f, seed);
        b.Tone(0.001f, 0.12f, 0.8f, 880 * k, 880 * k);
        b.Tone(0.09f, 0.2f, 0.8f, 1320 * k, 1320 * k);
        return finish(b, "chime", 0.6f);
    }
    if (Has(w, {"click", "button", "tap", "ui", "select", "switch", "menu", "tick", "progress"})) {
        Builder b(rate, 0.05f, seed);
        b.Tone(0.001f, 0.01f, 1.0f, 1700, 1400, 0.01f);
        b.NoiseBurst(0.001f, 0.002f, 0.3f, 8000);
        return finish(b, "click", 0.5f);
    }
    // Everything else is taken for a spoken cue ("headshot", "enemy down", "low ammo" ...).
    Builder b(rate, 0.9f, seed);
    Voice(b, seed);
    return finish(b, "voice", 0.8f);
}

std::vector<std::string> StandardClipNames() {
    // The names the scenes ask for, so none is made in the middle of a match.
    // The long loops first, so that the bank's workers share them out.
    std::vector<std::string> names = {"music_menu", "music_battle", "music_tdm"};
    for (int i = 1; i <= 5; ++i) names.push_back("ambience_" + std::to_string(i));
    for (const char* n :
         {"ui_click", "ui_back", "ui_switch_weapon", "ui_coin", "ui_whoosh", "ui_progress_tick",
          "shot_empty_click", "DryFire", "GrenadeBlast", "RocketBlast", "enemy_rifle_shot"})
        names.push_back(n);
    for (const char* s : {"pain", "enemy_pain"})
        for (int i = 1; i <= 3; ++i) names.push_back(std::string(s) + "_" + std::to_string(i));
    for (const char* s : {"dirt", "wood", "concrete", "metal", "sand", "grass", "snow", "water"})
        for (int i = 1; i <= 2; ++i) names.push_back(std::string("step_") + s + "_" + std::to_string(i));
    for (const char* s : {"Wood", "Sand", "Stone", "Metal"})
        for (int i = 1; i <= 2; ++i) names.push_back(std::string("Impact_") + s + "_" + std::to_string(i));
    return names;
}

}  // namespace app
