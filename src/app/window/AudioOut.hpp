#pragma once
// The sound card, fed from the main thread: each frame tops the device's queue up to a short
// lead with freshly mixed samples. Without a usable device the game stays silent and says so.
#include <cstdint>
#include <string>
#include <vector>

#include "app/window/Mixer.hpp"

namespace app {

class AudioOut {
  public:
    AudioOut() = default;
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // False (with the reason) when no device can be opened.
    bool Open(int rate, std::string& error);
    bool open() const { return device_ != 0; }
    int rate() const { return rate_; }
    // Mixes and queues what the device will need until about leadSeconds from now, or longer
    // when frames come further apart (up to kMaxLead), so slow frames do not starve it.
    void Pump(Mixer& mixer, float leadSeconds = 0.05f);
    static constexpr float kMaxLead = 0.25f;
    // Pumps that found the queue already empty (the device ran dry and played silence).
    int underruns() const { return underruns_; }
    // Silences the device at once (what is queued is dropped) and stops pumping; resuming
    // starts again from the mix as it is then.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

  private:
    uint32_t device_ = 0;
    int rate_ = 44100;
    bool started_ = false;
    bool paused_ = false;
    uint64_t lastPump_ = 0;
    float recentGap_ = 0;
    int underruns_ = 0;
    std::vector<float> buffer_;
};

}  // namespace app
