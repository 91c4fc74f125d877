/*
 * Keeps the playback state of a source: one main voice and a list of one-shots. Play and PlayOnce
 * set a voice up, record it with the audio system and register the source there; the system then
 * calls Advance, which moves the voices and drops the finished ones. Until the main voice starts,
 * the chosen time waits in seek_, which Play uses up.
 */
#include "platform/audio/AudioSource.hpp"

#include <cmath>

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Log.hpp"

namespace sv {

namespace {

// Moves a voice on; false once a voice that does not loop has reached its end.
bool Step(AudioVoice& v, float delta, bool loop) {
    const float len = v.clip ? v.clip->length() : 0;
    // A missing or zero-length clip ends the voice even when looping, which also keeps a zero
    // divisor out of fmod.
    if (len <= 0) return false;
    v.position += delta;
    if (v.position >= len) {
        if (!loop) return false;
        // Keeps the overshoot so the loop stays in time: 2.3 in a 2 second clip becomes 0.3.
        v.position = std::fmod(v.position, len);
    } else if (v.position < 0) {  // backwards past the start
        if (!loop) return false;
        // fmod keeps the sign of the position: -0.5 in a 2 second clip gives 2 - 0.5 = 1.5. At
        // exactly -2 the sum is 2, which the next line turns into 0 to stay below the length.
        v.position = len + std::fmod(v.position, len);
        if (v.position >= len) v.position = 0;
    }
    return true;
}

}  // namespace

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    // One-shots play on; just the main voice and the pending time belong to the old clip.
    mainActive_ = false;
    seek_ = 0;
}

void AudioSource::SetVolume(float v) {
    if (!std::isnan(v)) volume_ = math::Clamp01(v);
}

void AudioSource::SetPitch(float p) {
    if (!std::isnan(p)) pitch_ = math::Clamp(p, -3.0f, 3.0f);
}

float AudioSource::time() const {
    return mainActive_ ? main_.position : seek_;
}

void AudioSource::SetTime(float t) {
    if (std::isnan(t)) return;
    // With no clip the range is 0 to 0, so the clip has to be set before the time.
    const float len = clip_ ? clip_->length() : 0;
    t = math::Clamp(t, 0.0f, len);
    if (mainActive_)
        main_.position = t;
    else
        seek_ = t;
}

bool AudioSource::isPlaying() const {
    return !paused_ && hasVoices();
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("audio: '") + name() + "' cannot " + what +
                 " while its source is disabled or hidden");
    return false;
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay("play")) return;
    AudioSystem& audio = Audio();
    main_ = AudioVoice();
    main_.clip = clip_;
    // Backwards playback with no time chosen begins at the end, since from 0 the first step would
    // already pass the start.
    main_.position = (pitch_ < 0 && seek_ == 0) ? clip_->length() : seek_;
    main_.startFrame = Engine::Current().clock.FrameCount();
    // A zero-length clip is still recorded below but gets no active voice.
    mainActive_ = clip_->length() > 0;
    seek_ = 0;
    paused_ = false;
    audio.Record(*this, *clip_, volume_, false);
    if (mainActive_) audio.Activate(*this);
}

void AudioSource::PlayOnce(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::Debug("audio: '" + name() + "' was asked to play a missing clip once");
        return;
    }
    if (!CanPlay("play a one-shot")) return;
    if (std::isnan(volumeScale) || volumeScale < 0) volumeScale = 0;
    AudioSystem& audio = Audio();
    audio.Record(*this, *clip, volume_ * volumeScale, true);
    if (clip->length() <= 0) return;
    // New voices are appended, so the front one is the oldest.
    if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    AudioVoice v;
    v.clip = clip;
    v.volumeScale = volumeScale;
    v.oneShot = true;
    v.position = pitch_ < 0 ? clip->length() : 0;
    v.startFrame = Engine::Current().clock.FrameCount();
    oneShots_.push_back(std::move(v));
    audio.Activate(*this);
}

void AudioSource::Pause() {
    paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::Stop() {
    mainActive_ = false;
    oneShots_.clear();
    paused_ = false;
    seek_ = 0;
}

void AudioSource::Advance(float dt, uint64_t frame) {
    if (paused_) return;
    const float delta = dt * pitch_;
    // A voice started this frame begins to move in the next one.
    if (mainActive_ && main_.startFrame != frame && !Step(main_, delta, loop)) mainActive_ = false;
    // Passes false for looping, so a looping source still lets its one-shots end.
    std::erase_if(oneShots_, [&](AudioVoice& v) { return v.startFrame != frame && !Step(v, delta, false); });
}

void AudioSource::OnEnabled() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisabled() {
    Stop();
}

}  // namespace sv
