/*
 * Keeps a list of playing voices and renders them, block by block, into one interleaved stereo
 * buffer. Play adds a voice and hands out an id; the controls for a single voice look it up by
 * that id and change nothing once it has ended. Mix adds the voices up, drops the finished ones
 * and runs Limit over the sum. Voice positions and the limiter's gain and hold carry over between
 * Mix calls, so blocks continue one another; nothing here locks, so calls must not overlap.
 */
#include "app/window/Mixer.hpp"

#include <algorithm>
#include <cmath>

namespace app {

void Mixer::Limit(float* out, size_t frames) {
    // A fast-attack peak limiter on the stereo pair: the gain drops at once to what keeps this
    // frame under the ceiling, holds a little (so a bass note's own waveform does not modulate
    // it), then recovers smoothly. Below the ceiling nothing is touched.
    const float ceilingNow = std::clamp(ceiling, 0.05f, 1.0f);
    const int holdFrames = rate_ / 40;                                      // 25 ms
    const float release = 1.0f - std::exp(-1.0f / (0.12f * float(rate_)));  // 120 ms
    for (size_t f = 0; f < frames; ++f) {
        float& l = out[2 * f];
        float& r = out[2 * f + 1];
        l *= masterVolume;
        r *= masterVolume;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        // peak is taken before the gain, so a peak of 1.78 under a ceiling of 0.89 sets the gain
        // to 0.5. Both channels share it, which keeps the stereo balance.
        if (peak * gain_ > ceilingNow) {
            gain_ = ceilingNow / peak;
            hold_ = holdFrames;
        } else if (hold_ > 0) {
            --hold_;
        } else if (gain_ < 1.0f) {
            // The exponential part only shrinks the gap to 1; the tiny constant closes it. The
            // raised gain may be too much for this very frame, hence the check after it.
            gain_ = std::min(1.0f, gain_ + (1.0f - gain_) * release + 1e-6f);
            if (peak * gain_ > ceilingNow) gain_ = ceilingNow / peak;
        }
        l = std::clamp(l * gain_, -ceilingNow, ceilingNow);  // the clamp only catches rounding
        r = std::clamp(r * gain_, -ceilingNow, ceilingNow);
    }
}

uint64_t Mixer::Play(std::shared_ptr<const SoundClip> clip, float volume, float pitch, bool loop, float pan) {
    // An empty clip must not get in: Mix would take fmod by zero for a loop. Id 0 means no voice.
    if (!clip || clip->samples.empty()) return 0;
    Voice v;
    v.id = nextId_++;
    v.clip = std::move(clip);
    v.volume = std::max(0.0f, volume);
    v.pitch = std::clamp(pitch, 0.0f, 4.0f);
    v.pan = std::clamp(pan, -1.0f, 1.0f);
    v.loop = loop;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

Mixer::Voice* Mixer::Find(uint64_t id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
const Mixer::Voice* Mixer::Find(uint64_t id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

bool Mixer::Set(uint64_t id, float volume, float pitch, float pan) {
    Voice* v = Find(id);
    if (!v) return false;
    v->volume = std::max(0.0f, volume);
    v->pitch = std::clamp(pitch, 0.0f, 4.0f);
    v->pan = std::clamp(pan, -1.0f, 1.0f);
    return true;
}

void Mixer::SetPaused(uint64_t id, bool paused) {
    if (Voice* v = Find(id)) v->paused = paused;
}

void Mixer::Stop(uint64_t id) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == id; });
}

bool Mixer::Playing(uint64_t id) const {
    return Find(id) != nullptr;
}

float Mixer::Position(uint64_t id) const {
    const Voice* v = Find(id);
    return v ? float(v->position / double(v->clip->sampleRate)) : 0.0f;
}

void Mixer::Seek(uint64_t id, float seconds) {
    // Seeking past the end is allowed: the next Mix drops a one-shot, and a loop wraps once it
    // sounds.
    if (Voice* v = Find(id)) v->position = std::max(0.0, double(seconds) * v->clip->sampleRate);
}

void Mixer::Mix(float* out, size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    for (Voice& v : voices_) {
        if (v.paused || v.volume <= 0) {
            // A silent voice still keeps time, so turning it up later finds it where it would have
            // been; a paused one stands still.
            if (!v.paused) v.position += double(frames) * v.pitch * v.clip->sampleRate / rate_;
            continue;
        }
        const std::vector<float>& s = v.clip->samples;
        const double n = double(s.size());
        // Clip samples per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output steps by
        // 0.5.
        const double step = double(v.pitch) * v.clip->sampleRate / rate_;
        // Equal-power pan.
        const float angle = (v.pan + 1.0f) * 0.25f * 3.14159265f;
        // The factor of root two makes the centre unity: cos(45 degrees) * 1.414 = 1 on both
        // sides, and 1.414 on one side at full pan.
        const float gl = v.volume * std::cos(angle) * 1.41421356f,
                    gr = v.volume * std::sin(angle) * 1.41421356f;
        for (size_t f = 0; f < frames; ++f) {
            if (v.position >= n) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, n);
            }
            const size_t i = size_t(v.position);
            const float frac = float(v.position - double(i));
            // The last sample blends into the first one in a loop, or into itself in a one-shot,
            // so the read stays in range.
            const size_t j = i + 1 < s.size() ? i + 1 : (v.loop ? 0 : i);
            const float x = s[i] + (s[j] - s[i]) * frac;
            out[2 * f] += x * gl;
            out[2 * f + 1] += x * gr;
            v.position += step;
        }
        if (v.loop && v.position >= n) v.position = std::fmod(v.position, n);
    }
    std::erase_if(voices_,
                  [](const Voice& v) { return !v.loop && v.position >= double(v.clip->samples.size()); });
    Limit(out, frames);
}

}  // namespace app
