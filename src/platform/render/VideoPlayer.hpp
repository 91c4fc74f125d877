#pragma once
// Video playback as state: a clip of known length, preparation, a play position that moves
// with time, and the two events the game listens to. The window shows the frame at time();
// headless runs need no decoder at all.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Signal.hpp"

namespace sv {

// The pictures of a clip, one per frame: what a decoder hands a real player. Frames are
// asked for only when something shows them (windowed runs), one at a time as the play
// position reaches them.
class VideoFrameSource {
  public:
    virtual ~VideoFrameSource() = default;
    // Four bytes a pixel, rows top to bottom, width * height pixels of the clip.
    virtual void PaintFrame(int index, std::vector<uint8_t>& rgba) = 0;
};

struct VideoClip {
    VideoClip() = default;
    VideoClip(std::string clipName, double seconds, int w = 0, int h = 0)
        : name(std::move(clipName)), length(seconds), width(w), height(h) {}

    std::string name;
    double length = 0;  // seconds
    int width = 0;
    int height = 0;
    double frameRate = 0;                      // frames a second; 0: a clip without pictures
    std::shared_ptr<VideoFrameSource> frames;  // none: nothing to show, only the clock runs
    int frameCount() const;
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
    // The named picture the current frame is painted into (a texture an interface image can
    // show by that name). Painted in windowed runs only: headless ones never decode.
    std::string targetPicture;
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
    // The frame at time(), 0 to frameCount - 1 (0 for a clip without frames).
    int frame() const;
    // The frame last painted into targetPicture, -1 before the first.
    int paintedFrame() const { return paintedFrame_; }
    // Paints the current frame into targetPicture when it changed (or always with force).
    void PaintTarget(bool force = false);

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
    int paintedFrame_ = -1;
    std::vector<uint8_t> pixels_;
};

}  // namespace sv
