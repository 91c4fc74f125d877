#pragma once
// Mixes playing clips into stereo sample frames: each voice with its own volume, pitch
// (resampled, so pitch also changes speed, as a tape would) and pan; loops wrap seamlessly.
// A master limiter keeps the sum under a ceiling. Plain code on the main thread; the audio
// device only receives finished samples.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/window/SoundSynth.hpp"

namespace app {

class Mixer {
  public:
    explicit Mixer(int outputRate = 44100) : rate_(outputRate) {}

    // Starts a voice and returns its id (never 0).
    uint64_t Play(std::shared_ptr<const SoundClip> clip, float volume = 1, float pitch = 1, bool loop = false,
                  float pan = 0);
    // Changes a playing voice; false when it has ended.
    bool Set(uint64_t id, float volume, float pitch, float pan = 0);
    void SetPaused(uint64_t id, bool paused);
    void Stop(uint64_t id);
    void StopAll() { voices_.clear(); }
    bool Playing(uint64_t id) const;
    // Seconds into the clip.
    float Position(uint64_t id) const;
    void Seek(uint64_t id, float seconds);
    size_t voiceCount() const { return voices_.size(); }

    float masterVolume = 1;
    // The mix never goes past this (full scale is 1): a limiter pulls loud sums under it.
    float ceiling = 0.89f;
    // How far the limiter is pulling the mix down now (1: not at all).
    float limiterGain() const { return gain_; }

    // Writes frames stereo frames (left, right interleaved) to out; voices that reach their
    // end are dropped.
    void Mix(float* out, size_t frames);
    int rate() const { return rate_; }

  private:
    struct Voice {
        uint64_t id;
        std::shared_ptr<const SoundClip> clip;
        double position = 0;  // in the clip's samples
        float volume = 1, pitch = 1, pan = 0;
        bool loop = false, paused = false;
    };
    void Limit(float* out, size_t frames);
    Voice* Find(uint64_t id);
    const Voice* Find(uint64_t id) const;

    int rate_;
    uint64_t nextId_ = 1;
    std::vector<Voice> voices_;
    float gain_ = 1;
    int hold_ = 0;
};

}  // namespace app
