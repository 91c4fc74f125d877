#include "app/window/AudioFeed.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Transform.hpp"

namespace app {

std::shared_ptr<const SoundClip> FitToLength(const std::shared_ptr<const SoundClip>& clip, float seconds,
                                             bool loop) {
    if (!clip || clip->samples.empty() || seconds <= 0) return clip;
    const size_t want = size_t(std::lround(double(seconds) * clip->sampleRate));
    if (want == clip->samples.size() || want == 0) return clip;
    // A loop that fits a whole number of times plays as it is: the mixer repeats it, and the
    // clip's own loop point falls where the made loop's does.
    if (loop && want % clip->samples.size() == 0) return clip;
    auto fitted = std::make_shared<SoundClip>(*clip);
    std::vector<float>& s = fitted->samples;
    if (loop) {
        s.resize(want);
        for (size_t i = clip->samples.size(); i < want; ++i) s[i] = clip->samples[i % clip->samples.size()];
    } else if (want < s.size()) {
        s.resize(want);
        const size_t fade = std::min(want, size_t(clip->sampleRate / 200));  // 5 ms
        for (size_t i = 0; i < fade; ++i) s[want - 1 - i] *= float(i) / float(fade);
    } else {
        s.resize(want, 0.0f);
    }
    return fitted;
}

std::shared_ptr<const SoundClip> AudioFeed::ClipFor(const sv::AudioClipPtr& clip) {
    auto it = clips_.find(clip.get());
    if (it != clips_.end()) return it->second.sound;
    std::shared_ptr<const SoundClip> sound;
    if (clip->hasSamples()) {
        // Interleaved channels are mixed down: the mixer places voices itself.
        auto c = std::make_shared<SoundClip>();
        c->name = clip->name();
        c->recipe = "samples";
        c->sampleRate = clip->frequency();
        const int ch = std::max(1, clip->channels());
        const auto& in = clip->samples();
        c->samples.resize(in.size() / size_t(ch));
        for (size_t f = 0; f < c->samples.size(); ++f) {
            float sum = 0;
            for (int k = 0; k < ch; ++k) sum += in[f * size_t(ch) + size_t(k)];
            c->samples[f] = sum / float(ch);
        }
        sound = c;
    } else {
        const auto made = bank_.Get(clip->name());
        sound = FitToLength(made, clip->length(), made->loop);
    }
    clips_[clip.get()] = {clip, sound};
    return sound;
}

void AudioFeed::Sync(sv::AudioSystem& audio, const sv::Transform* listener) {
    mixer_.masterVolume = std::clamp(audio.masterVolume, 0.0f, 1.0f);
    std::set<Key> seen;
    if (!audio.paused) {
        const sv::Vector3 ear = listener ? listener->position() : sv::Vector3(0);
        const sv::Vector3 right = listener ? listener->right() : sv::Vector3(1, 0, 0);
        for (sv::AudioSource* src : audio.PlayingSources()) {
            float pan = 0;
            if (listener && src->spatialBlend > 0) {
                const sv::Vector3 to = sv::math::Normalized(src->transform().position() - ear);
                pan = std::clamp(glm::dot(to, right), -1.0f, 1.0f) *
                      std::clamp(src->spatialBlend, 0.0f, 1.0f) * 0.8f;
            }
            // Backwards playback is not mixed; a negative pitch holds the sound still.
            const float pitch = std::max(0.0f, src->pitch());
            auto play = [&](const sv::AudioVoice& v, bool loop) {
                if (!v.clip) return;
                const Key key{src->handleIndex(), src->handleGeneration(), v.oneShot, v.startFrame,
                              v.clip.get()};
                seen.insert(key);
                const float gain = src->Gain(v);
                auto found = voices_.find(key);
                if (found != voices_.end()) {
                    // A voice the mixer already finished (it runs a little ahead) stays finished.
                    if (!mixer_.Set(found->second.id, gain, pitch, pan)) return;
                    // Follow the source when it was moved (a seek), not for small drifts.
                    // A loop may be shorter than the game's clip (repeated to fill it): compare
                    // within one turn of what the mixer plays.
                    const float len = found->second.seconds;
                    const float want = loop && len > 0 ? std::fmod(v.position, len) : v.position;
                    const float at = mixer_.Position(found->second.id);
                    float gap = std::fabs(at - want);
                    if (loop && len > 0) gap = std::min(gap, len - gap);
                    if (gap > 0.25f) mixer_.Seek(found->second.id, want);
                    return;
                }
                const auto sound = ClipFor(v.clip);
                const uint64_t id = mixer_.Play(sound, gain, pitch, loop, pan);
                if (id == 0) return;
                const float len = sound->seconds();
                mixer_.Seek(id, loop && len > 0 ? std::fmod(v.position, len) : v.position);
                voices_[key] = {id, len};
            };
            if (const sv::AudioVoice* main = src->mainVoice()) play(*main, src->loop);
            for (const sv::AudioVoice& v : src->oneShots()) play(v, false);
        }
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!seen.count(it->first)) {
            mixer_.Stop(it->second.id);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace app
