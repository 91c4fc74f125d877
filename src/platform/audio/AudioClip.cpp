/*
 * Builds immutable clips by two routes: from a stated length, which leaves the sample buffer
 * empty, or from interleaved samples, whose count sets the length. Both replace a non-positive
 * frequency or channel count with 44100 or 1, so the divisions by them are sound.
 */
#include "platform/audio/AudioClip.hpp"

#include <cmath>

#include "platform/core/Log.hpp"

namespace sv {

AudioClipPtr AudioClip::Create(std::string name, float lengthSeconds, int frequency, int channels) {
    std::shared_ptr<AudioClip> c(new AudioClip());
    // Written as a negated comparison so that NaN, which fails it, is caught along with negative
    // lengths.
    if (!(lengthSeconds >= 0) || std::isinf(lengthSeconds)) {
        Log::Warning("audio clip '" + name + "': length must be a number of seconds, 0 or more; using 0");
        lengthSeconds = 0;
    }
    c->name_ = std::move(name);
    c->frequency_ = frequency > 0 ? frequency : 44100;
    c->channels_ = channels > 0 ? channels : 1;
    c->length_ = lengthSeconds;
    c->frames_ = static_cast<int64_t>(std::llround(static_cast<double>(lengthSeconds) * c->frequency_));
    return c;
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> samples, int frequency,
                                    int channels) {
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->name_ = std::move(name);
    c->frequency_ = frequency > 0 ? frequency : 44100;
    c->channels_ = channels > 0 ? channels : 1;
    // Samples are interleaved, so a frame needs one per channel: 7 samples in 2 channels leave 7 -
    // 7 % 2 = 6, or 3 frames.
    const size_t whole = samples.size() - samples.size() % static_cast<size_t>(c->channels_);
    if (whole != samples.size()) {
        Log::Warning("audio clip '" + c->name_ + "': " + std::to_string(samples.size()) +
                     " samples do not fill whole frames of " + std::to_string(c->channels_) +
                     " channels; the last partial frame is dropped");
        samples.resize(whole);
    }
    for (float& s : samples)
        if (!std::isfinite(s)) s = 0;
    c->frames_ = static_cast<int64_t>(samples.size()) / c->channels_;
    c->length_ = static_cast<float>(static_cast<double>(c->frames_) / c->frequency_);
    c->samples_ = std::move(samples);
    return c;
}

}  // namespace sv
