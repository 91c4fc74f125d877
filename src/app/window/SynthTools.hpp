#pragma once
// The small toolkit the sound recipes share: a buffer of samples with seeded noise, decaying
// tones and noise bursts, plus the pieces for loops (writes that wrap around the end, so a
// note ringing past the end sounds again at the start and the loop joins without a seam).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Random.hpp"

namespace app::synth {

constexpr float kTau = 6.28318530718f;
constexpr float kPi = 3.14159265359f;

inline uint64_t NameSeed(std::string_view s) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// Equal temperament, A4 = 440 Hz.
inline float Midi(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// One-pole low-pass coefficient for a cut-off in Hz.
inline float OnePole(float hz, int rate) {
    return 1.0f - std::exp(-kTau * hz / float(rate));
}

// A two-pole resonant band-pass (constant peak gain), cheap enough for long noise beds.
struct BandPass {
    float b0 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void Tune(float hz, float q, int rate) {
        const float w = kTau * hz / float(rate), alpha = std::sin(w) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        b0 = alpha / a0;
        a1 = -2.0f * std::cos(w) / a0;
        a2 = (1.0f - alpha) / a0;
    }
    float operator()(float x) {
        const float y = b0 * (x - x2) - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A clip under construction.
struct Builder {
    int rate;
    std::vector<float> s;
    sv::Random rng;
    bool wrap = false;  // loops: writes past the end continue at the start
    Builder(int r, float seconds, uint64_t seed) : rate(r), s(size_t(float(r) * seconds), 0.0f), rng(seed) {}
    float Noise() { return rng.Range(-1.0f, 1.0f); }
    float T(size_t i) const { return float(i) / float(rate); }
    size_t At(float seconds) const {
        return std::min(s.size(), size_t(std::max(0.0f, seconds) * float(rate)));
    }
    // Adds v at sample i counted from start; false once past the end of a one-shot clip.
    bool Add(size_t start, size_t i, float v) {
        size_t k = start + i;
        if (k >= s.size()) {
            if (!wrap || s.empty()) return false;
            k %= s.size();
        }
        s[k] += v;
        return true;
    }
    size_t Limit(float seconds) const {  // how many samples a sound may run
        return wrap ? s.size() : s.size() - std::min(s.size(), At(seconds));
    }

    // Noise with an exponential decay, through a one-pole low-pass. Envelopes are stepped by
    // multiplication (one exp per sound, not per sample): clips are made at start-up.
    void NoiseBurst(float start, float decay, float gain, float cutoffHz, float attack = 0.0f) {
        const float a = OnePole(cutoffHz, rate), k = std::exp(-1.0f / (decay * float(rate)));
        const size_t s0 = At(start), n = Limit(start), rise = size_t(attack * float(rate));
        float lp = 0, env = 1;
        for (size_t i = 0; i < n; ++i, env *= k) {
            if (i > rise && env < 1e-4f) break;
            lp += a * (Noise() - lp);
            Add(s0, i, gain * env * (i < rise ? float(i) / float(rise) : 1.0f) * lp);
        }
    }
    // Noise through a band-pass, decaying.
    void NoiseBand(float start, float decay, float gain, float hz, float q) {
        BandPass bp;
        bp.Tune(hz, q, rate);
        const float k = std::exp(-1.0f / (decay * float(rate)));
        const size_t s0 = At(start), n = Limit(start);
        float env = 1;
        for (size_t i = 0; i < n && env >= 1e-4f; ++i, env *= k) Add(s0, i, gain * env * bp(Noise()));
    }
    // A decaying sine whose pitch glides from f0 to f1.
    void Tone(float start, float decay, float gain, float f0, float f1, float glide = 0.1f) {
        const float k = std::exp(-1.0f / (decay * float(rate))), kg = std::exp(-1.0f / (glide * float(rate)));
        const size_t s0 = At(start), n = Limit(start), rise = std::max<size_t>(1, size_t(rate / 2000));
        float phase = 0, env = 1, g = 1;
        for (size_t i = 0; i < n; ++i, env *= k, g *= kg) {
            if (i > rise && env < 1e-4f) break;
            phase += kTau * (f1 + (f0 - f1) * g) / float(rate);
            if (phase > kTau) phase -= kTau;
            Add(s0, i, gain * env * std::min(1.0f, float(i) / float(rise)) * std::sin(phase));
        }
    }
    // A metallic click: a tick of bright noise and a short ring.
    void Click(float start, float ringHz, float gain) {
        NoiseBurst(start, 0.004f, gain, 6000);
        Tone(start, 0.02f, gain * 0.6f, ringHz, ringHz);
    }
    float Peak() const {
        float m = 0;
        for (float v : s) m = std::max(m, std::fabs(v));
        return m;
    }
    void Normalize(float peak) {
        const float m = Peak();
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

}  // namespace app::synth
