#include "platform/render/VideoPlayer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/render/RenderSystem.hpp"

namespace sv {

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
        return;  // the first frame shows the start of the clip
    }
    if (!playing_) return;
    time_ += static_cast<double>(dt) * std::max(0.0f, playbackSpeed);
    const double len = length();
    if (time_ < len) return;
    if (isLooping && len > 0) {
        time_ = std::fmod(time_, len);
    } else {
        time_ = len;
        playing_ = false;
    }
    loopPointReached.Invoke(*this);
}

}  // namespace sv
