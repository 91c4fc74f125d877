#pragma once
// A sound: a name, a length and, optionally, its samples. Clips are shared, immutable assets
// (content/ makes them, synthesised or loaded); sources and the mixer hold them by pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sv {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
  public:
    // A clip known by its length only (the mixer synthesises or streams it).
    static AudioClipPtr Create(std::string name, float lengthSeconds, int frequency = 44100,
                               int channels = 1);
    // From interleaved samples in -1..1; the length follows from them.
    static AudioClipPtr FromSamples(std::string name, std::vector<float> samples, int frequency = 44100,
                                    int channels = 1);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Samples per channel (the clip's length in samples).
    int64_t sampleFrames() const { return frames_; }
    bool hasSamples() const { return !samples_.empty(); }
    const std::vector<float>& samples() const { return samples_; }

  private:
    AudioClip() = default;
    std::string name_;
    float length_ = 0;
    int frequency_ = 44100;
    int channels_ = 1;
    int64_t frames_ = 0;
    std::vector<float> samples_;
};

}  // namespace sv
