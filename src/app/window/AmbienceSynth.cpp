#include "app/window/AmbienceSynth.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/window/SynthTools.hpp"

namespace app {
namespace {
using namespace synth;

// A slow swell with a whole number of cycles in the loop, so it is the same at both ends.
float Lfo(float t, float cycles, float phase = 0) {
    return std::sin(kTau * cycles * t / kAmbienceSeconds + phase);
}

// A continuous bed around the ring: it runs one fade past the end and fades in over the
// start, so the overlap crossfades (equal power: the bed is noise) and nothing jumps.
template <typename Gen>
void Bed(Builder& b, Gen gen, float fadeSeconds = 1.0f) {
    const size_t n = b.s.size(), fade = std::min(n / 2, size_t(fadeSeconds * float(b.rate)));
    for (size_t i = 0; i < n + fade; ++i) {
        float g = 1.0f;
        if (i < fade)
            g = std::sqrt(float(i) / float(fade));
        else if (i >= n)
            g = std::sqrt(1.0f - float(i - n) / float(fade));
        b.Add(0, i, g * gen(b.T(i)));
    }
}

// Wind: noise through a band-pass whose centre and level follow the gusts.
void Wind(Builder& b, float level, float lowHz, float highHz, float q, float cycles, float phase) {
    BandPass bp;
    size_t k = 0;
    float gust = 0;
    Bed(b, [&](float t) {
        if (k++ % 64 == 0) {  // the gusts move slowly: retune every 64 samples
            gust =
                0.5f + 0.5f * (0.6f * Lfo(t, cycles, phase) + 0.4f * Lfo(t, cycles * 2.5f + 1.0f, phase * 2));
            bp.Tune(lowHz + (highHz - lowHz) * gust, q, b.rate);
        }
        return level * (0.35f + 0.65f * gust) * bp(b.Noise());
    });
}

// Low noise, for distant traffic, surf or a machine room.
void Rumble(Builder& b, float level, float hz, float cycles) {
    const float a = OnePole(hz, b.rate);
    float lp = 0, lp2 = 0, swell = 0;
    size_t k = 0;
    Bed(b, [&](float t) {
        if (k++ % 64 == 0) swell = 0.7f + 0.3f * Lfo(t, cycles);
        lp += a * (b.Noise() - lp);
        lp2 += a * (lp - lp2);
        return level * swell * lp2 * 4.0f;
    });
}

// A mains-like hum; the frequencies are whole cycles per loop, so the ring closes.
void Hum(Builder& b, float level, float hz) {
    // A turning phasor (kept exact by a fresh start every second): its square and cube give
    // the harmonics without a sine a sample.
    const double w = double(kTau) * hz / b.rate;
    const double cr = std::cos(w), sr = std::sin(w);
    double re = 1, im = 0;
    for (size_t i = 0; i < b.s.size(); ++i) {
        if (i % size_t(b.rate) == 0) {
            re = std::cos(double(i) * w);
            im = std::sin(double(i) * w);
        }
        const float c = float(re), sn = float(im);
        const float v = sn + 0.5f * (2.0f * sn * c) + 0.25f * sn * (3.0f - 4.0f * sn * sn);
        b.s[i] += level * v * (0.85f + 0.15f * Lfo(b.T(i & ~size_t(1023)), 3));
        const double nr = re * cr - im * sr;
        im = re * sr + im * cr;
        re = nr;
    }
}

// A sine sweep with a smooth swell: birds' chirps, drips.
void Chirp(Builder& b, float start, float length, float f0, float f1, float gain) {
    const size_t n = size_t(length * float(b.rate)), s0 = b.At(start);
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float x = float(i) / float(n);
        phase += kTau * (f0 + (f1 - f0) * x) / float(b.rate);
        b.Add(s0, i, gain * std::sin(kPi * x) * std::sin(kPi * x) * std::sin(phase));
    }
}

void Birds(Builder& b, int songs, float gain) {
    for (int k = 0; k < songs; ++k) {
        float t = b.rng.Range(0.0f, kAmbienceSeconds);
        const int notes = b.rng.Range(2, 6);
        const float base = b.rng.Range(2600.0f, 4200.0f), dir = b.rng.Value() < 0.5f ? 1.3f : 0.75f;
        const float g = gain * b.rng.Range(0.4f, 1.0f);  // near and far birds
        for (int i = 0; i < notes; ++i) {
            const float len = b.rng.Range(0.05f, 0.12f);
            Chirp(b, t, len, base, base * dir, g);
            t += len + b.rng.Range(0.03f, 0.09f);
        }
    }
}

// A cricket: a tone gated into pulses, three pulses a chirp, chirps in long trains.
void Crickets(Builder& b, float hz, float chirpsPerSecond, float gain, float cycles) {
    for (size_t i = 0; i < b.s.size(); ++i) {
        const float t = b.T(i);
        const float c = t * chirpsPerSecond;
        const float inChirp = c - std::floor(c);  // 0..1 through one chirp period
        if (inChirp > 0.3f) continue;
        const float pulse = std::sin(kPi * std::fmod(inChirp / 0.1f, 1.0f));
        const float train =
            std::max(0.0f, Lfo(b.T(i & ~size_t(255)), cycles, 0.7f));  // it pauses now and then
        if (train <= 0) continue;
        b.s[i] += gain * train * pulse * pulse * std::sin(kTau * hz * t);
    }
}

// A gull's cry: a falling, slightly rough tone, repeated.
void Gull(Builder& b, float start, float gain) {
    const int cries = b.rng.Range(2, 5);
    const float pitch = b.rng.Range(1100.0f, 1500.0f);
    float t0 = start;
    for (int c = 0; c < cries; ++c) {
        const float len = b.rng.Range(0.22f, 0.35f);
        const size_t n = size_t(len * float(b.rate)), s0 = b.At(t0);
        float phase = 0;
        for (size_t i = 0; i < n; ++i) {
            const float x = float(i) / float(n);
            const float f = pitch * (1.15f - 0.4f * x) * (1.0f + 0.02f * std::sin(kTau * 30.0f * b.T(i)));
            phase += kTau * f / float(b.rate);
            const float env = std::sin(kPi * std::sqrt(x));
            b.Add(s0, i,
                  gain * env * (std::sin(phase) + 0.45f * std::sin(2 * phase) + 0.2f * std::sin(3 * phase)));
        }
        t0 += len + b.rng.Range(0.08f, 0.2f);
    }
}

// A long low horn far away: slow in, slow out.
void Horn(Builder& b, float start, float length, float hz, float gain) {
    const size_t n = size_t(length * float(b.rate)), s0 = b.At(start);
    const float a = OnePole(500.0f, b.rate);
    float p = 0, lp = 0;
    for (size_t i = 0; i < n; ++i) {
        const float x = float(i) / float(n);
        p += hz / float(b.rate);
        p -= std::floor(p);
        lp += a * ((2.0f * p - 1.0f) - lp);
        b.Add(s0, i, gain * std::min(1.0f, x * 6.0f) * std::min(1.0f, (1.0f - x) * 4.0f) * lp);
    }
}

// Water against a quay: low noise swelling with the waves, the odd slap.
void Water(Builder& b, float gain) {
    const float a = OnePole(420.0f, b.rate);
    float lp = 0, w = 0;
    size_t k = 0;
    Bed(b, [&](float t) {
        if (k++ % 32 == 0) w = 0.55f * std::fabs(Lfo(t, 9)) + 0.45f * std::fabs(Lfo(t, 13, 0.8f));
        lp += a * (b.Noise() - lp);
        return gain * (0.25f + w * w) * lp * 3.0f;
    });
    for (int slap = 0; slap < 10; ++slap)
        b.NoiseBand(b.rng.Range(0.0f, kAmbienceSeconds), 0.09f, gain * 1.2f, 700.0f, 1.2f);
}

void Siren(Builder& b, float start, float length, float gain) {
    const size_t n = size_t(length * float(b.rate)), s0 = b.At(start);
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float x = float(i) / float(n), t = b.T(i);
        phase += kTau * (700.0f + 220.0f * std::sin(kTau * 0.45f * t)) / float(b.rate);
        b.Add(s0, i, gain * std::sin(kPi * x) * std::sin(phase));
    }
}

void Drips(Builder& b, int count, float gain) {
    for (int k = 0; k < count; ++k) {
        const float f = b.rng.Range(900.0f, 1500.0f);
        Chirp(b, b.rng.Range(0.0f, kAmbienceSeconds), 0.035f, f, f * 1.8f, gain * b.rng.Range(0.5f, 1.0f));
    }
}

void Render(std::string_view theme, Builder& b) {
    if (theme == "desert") {  // hot wind low over the ground, sand hissing along it
        Wind(b, 0.5f, 150.0f, 450.0f, 0.7f, 2, 0.3f);
        Wind(b, 0.14f, 3000.0f, 5000.0f, 0.8f, 2, 0.5f);
        Rumble(b, 0.15f, 150.0f, 4);
    } else if (theme == "forest") {  // a soft breeze in the pines, birds going quiet, first crickets
        Wind(b, 0.22f, 350.0f, 900.0f, 0.6f, 3, 1.1f);
        Birds(b, 14, 0.22f);
        Crickets(b, 4400.0f, 2.25f, 0.05f, 5);
    } else if (theme == "snow") {  // a cold howl, a generator by the huts
        Wind(b, 0.5f, 380.0f, 850.0f, 5.0f, 2, 0.0f);
        Wind(b, 0.22f, 600.0f, 1400.0f, 1.2f, 3, 1.7f);
        Hum(b, 0.04f, 60.0f);
    } else if (theme == "harbour") {  // water at the quay, gulls, a ship's horn far out
        Water(b, 0.4f);
        for (int k = 0; k < 4; ++k) Gull(b, b.rng.Range(0.0f, kAmbienceSeconds), 0.12f);
        Horn(b, 15.0f, 2.8f, 98.0f, 0.12f);
        Wind(b, 0.08f, 300.0f, 700.0f, 0.7f, 2, 0.5f);
    } else {  // a ruined city at night: far traffic, a hum, drips, a siren, a few crickets
        Rumble(b, 0.3f, 110.0f, 3);
        Hum(b, 0.05f, 50.0f);
        Drips(b, 12, 0.15f);
        Siren(b, 5.0f, 7.0f, 0.05f);
        Crickets(b, 3800.0f, 1.5f, 0.03f, 4);
    }
}

}  // namespace

const std::vector<std::string>& AmbienceThemes() {
    static const std::vector<std::string> themes = {"desert", "forest", "snow", "harbour", "city"};
    return themes;
}

std::string AmbienceThemeFor(std::string_view name) {
    std::string lower;
    for (char c : name) lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    for (const std::string& t : AmbienceThemes())
        if (lower.find(t) != std::string::npos) return t;
    // The arena's number, the last digits in the name.
    size_t end = lower.find_last_of("0123456789");
    if (end != std::string::npos) {
        size_t start = end;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(lower[start - 1]))) --start;
        const int index = std::atoi(lower.substr(start, end - start + 1).c_str());
        if (index >= 1 && index <= int(AmbienceThemes().size())) return AmbienceThemes()[size_t(index - 1)];
    }
    return AmbienceThemes().front();
}

SoundClip SynthesizeAmbience(std::string_view theme, int rate, uint64_t seed) {
    Builder b(rate, kAmbienceSeconds, seed);
    b.wrap = true;
    Render(theme, b);
    b.Normalize(0.5f);
    SoundClip clip;
    clip.name = std::string(theme);
    clip.recipe = "ambience-" + std::string(theme);
    clip.sampleRate = rate;
    clip.loop = true;
    clip.samples = std::move(b.s);
    return clip;
}

}  // namespace app
