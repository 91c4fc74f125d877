#pragma once
// Video playback as state: a clip of known length, preparation, a play position that moves
// with time, and the two events the game listens to. The window shows the frame at time();
// headless runs need no decoder at all.
#include <optional>
#include <string>

#include "platform/core/Object.hpp"
#include "platform/core/Signal.hpp"

namespace sv {

struct VideoClip {
    std::string name;
    double length = 0;  // seconds
    int width = 0;
    int height = 0;
};

enum class VideoClock { RealTime, GameTime };

class VideoPlayer : public Component {
  public:
    std::optional<VideoClip> clip;
    bool playOnAwake = true;
    bool isLooping = false;
    float playbackSpeed = 1;
    // Real time by default, so a video keeps playing while the game is paused.
    VideoClock timeSource = VideoClock::RealTime;
    // How long preparing takes (0: it completes on the next frame, never inside the call).
    float prepareSeconds = 0;

    Signal<VideoPlayer&> prepareCompleted;
    // Raised each time playback reaches the end of the clip (every loop when looping).
    Signal<VideoPlayer&> loopPointReached;

    void Prepare();
    // Prepares first when needed, then plays; resumes when paused.
    void Play();
    void Pause();
    // Back to the start, released: it must be prepared again.
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPreparing() const { return preparing_; }
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }
    void SetTime(double t);
    double length() const { return clip ? clip->length : 0.0; }

    // Engine side.
    void Advance(float dt);

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    bool prepared_ = false;
    bool preparing_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool playWhenPrepared_ = false;
    float prepareLeft_ = 0;
    double time_ = 0;
};

}  // namespace sv
