/*
 * Moves a clip's clock through preparing, playing, paused and stopped, and paints the matching
 * frame into a named picture. Play starts the preparation when it is needed; Advance counts that
 * down, then moves time_ and raises the events. The picture follows time_ through frame(), and in
 * headless runs Advance keeps the clock but skips the painting.
 */
#include "platform/render/VideoPlayer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/TextureLibrary.hpp"

namespace sv {

int VideoClip::frameCount() const {
    if (!frames || frameRate <= 0 || length <= 0) return 0;
    // A started frame counts as whole: 2.51 s at 10 a second is 25.1, so 26. The tiny subtraction
    // keeps rounding noise above a whole number from adding a frame.
    return std::max(1, static_cast<int>(std::ceil(length * frameRate - 1e-9)));
}

int VideoPlayer::frame() const {
    const int count = clip ? clip->frameCount() : 0;
    if (count == 0) return 0;
    // The clamp matters at the very end: 2 s at 30 a second gives 60 when time_ equals the length,
    // but the last index is 59.
    return std::clamp(static_cast<int>(std::floor(time_ * clip->frameRate + 1e-9)), 0, count - 1);
}

void VideoPlayer::PaintTarget(bool force) {
    if (targetPicture.empty() || !clip || clip->frameCount() == 0 || clip->width <= 0 || clip->height <= 0)
        return;
    const int f = frame();
    if (!force && f == paintedFrame_) return;
    pixels_.assign(static_cast<size_t>(clip->width) * static_cast<size_t>(clip->height) * 4, 0);
    clip->frames->PaintFrame(f, pixels_);
    textures::Repaint(targetPicture, clip->width, clip->height, pixels_);
    paintedFrame_ = f;
}

void VideoPlayer::OnCreate() {
    RenderSystem::Of(*this).Add(*this);
}

void VideoPlayer::OnEnabled() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisabled() {
    Stop();
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    if (!clip) {
        Log::Error("video player on \"" + object().name() + "\": no clip to prepare");
        return;
    }
    preparing_ = true;
    prepareLeft_ = std::max(0.0f, prepareSeconds);
}

void VideoPlayer::Play() {
    if (playing_) return;
    if (paused_) {
        paused_ = false;
        playing_ = true;
        return;
    }
    if (!prepared_) {
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    playing_ = true;
}

void VideoPlayer::Pause() {
    if (playing_) {
        playing_ = false;
        paused_ = true;
    } else if (preparing_) {
        // Preparing goes on; only the automatic start is called off.
        playWhenPrepared_ = false;
    }
}

void VideoPlayer::Stop() {
    playing_ = paused_ = preparing_ = prepared_ = playWhenPrepared_ = false;
    time_ = 0;
}

void VideoPlayer::SetTime(double t) {
    time_ = std::clamp(t, 0.0, length());
}

void VideoPlayer::Advance(float dt) {
    if (preparing_) {
        prepareLeft_ -= dt;
        if (prepareLeft_ > 0) return;
        preparing_ = false;
        prepared_ = true;
        Ref<VideoPlayer> self(this);
        prepareCompleted.Invoke(*this);
        if (!self.get() || !prepared_) return;  // a listener may stop or destroy it
        if (playWhenPrepared_) {
            playWhenPrepared_ = false;
            playing_ = true;
        }
        if (!Engine::Current().app.headless()) PaintTarget();
        return;  // the first frame shows the start of the clip
    }
    if (!playing_) return;
    time_ += static_cast<double>(dt) * std::max(0.0f, playbackSpeed);
    const double len = length();
    // Painted before the wrap below, so the step that crosses the end shows the last frame rather
    // than an early one of the next loop.
    if (!Engine::Current().app.headless()) PaintTarget();
    if (time_ < len) return;
    if (isLooping && len > 0) {
        // Keeps the overshoot: 10.3 in a clip of 10 s goes on from 0.3.
        time_ = std::fmod(time_, len);
    } else {
        time_ = len;
        playing_ = false;
    }
    // Raised last, with time and state settled, since a listener may stop, restart or destroy the
    // player.
    loopPointReached.Invoke(*this);
}

}  // namespace sv
