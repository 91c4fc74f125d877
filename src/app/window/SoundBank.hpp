#pragma once
// Every synthesized clip by name. The standard set is made once at start-up; a name the game
// asks for later is made on first use and kept.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/window/SoundSynth.hpp"

namespace app {

class SoundBank {
  public:
    // Without the standard set (a run that plays no sound) every clip is made on first use.
    explicit SoundBank(int sampleRate = 44100, bool makeStandardSet = true);
    std::shared_ptr<const SoundClip> Get(std::string_view name);
    size_t size() const { return clips_.size(); }
    int sampleRate() const { return rate_; }

  private:
    int rate_;
    std::unordered_map<std::string, std::shared_ptr<const SoundClip>> clips_;
};

}  // namespace app
