#include "app/window/AudioOut.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.hpp"

namespace app {

AudioOut::~AudioOut() {
    if (underruns_ > 0) sv::Log::Info("sound: the device ran dry " + std::to_string(underruns_) + " times");
    if (device_) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (started_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool AudioOut::Open(int rate, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    started_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = nullptr;  // queued from the main thread
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        error = std::string("no sound device: ") + SDL_GetError();
        return false;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOut::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!device_) return;
    if (paused) SDL_ClearQueuedAudio(device_);
    lastPump_ = 0;  // the time away is not a frame gap
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOut::Pump(Mixer& mixer, float lead) {
    if (!device_ || paused_) return;
    const size_t frameBytes = 2 * sizeof(float);
    const size_t queued = SDL_GetQueuedAudioSize(device_) / frameBytes;
    // The queue must outlast the gap until the next frame: on a slow machine a frame takes
    // longer than the lead, and a dry queue is heard as a gap. Keep one and a half of the
    // longest recent gap, within reason: a single long frame (a scene loading) counts as
    // 150 ms and is soon forgotten, so the sound does not lag the game for long after it.
    const uint64_t now = SDL_GetPerformanceCounter();
    if (lastPump_ != 0) {
        const float gap = float(double(now - lastPump_) / double(SDL_GetPerformanceFrequency()));
        recentGap_ = std::max(std::min(gap, 0.15f), recentGap_ * 0.95f);
        if (queued == 0) ++underruns_;
    }
    lastPump_ = now;
    lead = std::clamp(std::max(lead, 1.5f * recentGap_), 0.0f, kMaxLead);
    const size_t want = size_t(float(rate_) * lead);
    if (queued >= want) return;
    const size_t frames = want - queued;
    buffer_.resize(frames * 2);
    mixer.Mix(buffer_.data(), frames);
    SDL_QueueAudio(device_, buffer_.data(), Uint32(frames * frameBytes));
}

}  // namespace app
