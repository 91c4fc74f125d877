#pragma once
// A sound source on an object: one clip it plays (looping or not) plus any number of
// overlapping one-shots. Playback advances with real time - a paused game (time scale 0)
// still plays its menu sounds - at the pitch's speed, and a clip that is not looping stops
// at its end. The window's mixer reads the voices; headless runs keep only the state.
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Object.hpp"

namespace sv {

struct AudioVoice {
    AudioClipPtr clip;
    float position = 0;     // seconds into the clip
    float volumeScale = 1;  // one-shots: the scale they were played with
    bool oneShot = false;
    uint64_t startFrame = 0;
};

class AudioSource : public Component {
  public:
    bool loop = false;
    // Silent, but still playing and advancing.
    bool mute = false;
    // Plays its clip when the object wakes and whenever it is shown again.
    bool playOnAwake = true;
    // Heard from 0 (flat, the interface) to 1 (placed in the world, by the mixer).
    float spatialBlend = 0;

    const AudioClipPtr& clip() const { return clip_; }
    // A new clip stops the old one.
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void SetVolume(float v);  // 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // -3..3; negative plays backwards, 0 holds still
    // Position in the clip, seconds. Set before Play() it is where playback starts.
    float time() const;
    void SetTime(float t);

    // Something is playing (the clip or a one-shot) and not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_ && hasVoices(); }

    // Plays the clip from the start (or from the time set before).
    void Play();
    // Plays a clip once over whatever else plays, at volume times volumeScale.
    void PlayOnce(const AudioClipPtr& clip, float volumeScale = 1);
    void Pause();
    void UnPause();
    // Stops everything; the time goes back to 0.
    void Stop();

    // What the mixer reads.
    const AudioVoice* mainVoice() const { return mainActive_ ? &main_ : nullptr; }
    const std::vector<AudioVoice>& oneShots() const { return oneShots_; }
    // The loudness of a voice: volume, its scale, mute.
    float Gain(const AudioVoice& v) const { return mute ? 0.0f : volume_ * v.volumeScale; }

    // Engine side.
    bool hasVoices() const { return mainActive_ || !oneShots_.empty(); }
    void Advance(float realDelta, uint64_t frame);
    void OnEnabled() override;
    void OnDisabled() override;

    // Most one-shots a source plays at once; a new one beyond that replaces the oldest.
    static constexpr size_t kMaxOneShots = 32;

  private:
    bool CanPlay(const char* what) const;

    AudioClipPtr clip_;
    float volume_ = 1, pitch_ = 1;
    float seek_ = 0;
    bool paused_ = false;
    bool mainActive_ = false;
    AudioVoice main_;
    std::vector<AudioVoice> oneShots_;
};

}  // namespace sv
