#include "app/window/SoundBank.hpp"

namespace app {

SoundBank::SoundBank(int rate) : rate_(rate) {
    for (const std::string& n : StandardClipNames()) Get(n);
}

std::shared_ptr<const SoundClip> SoundBank::Get(std::string_view name) {
    auto it = clips_.find(std::string(name));
    if (it != clips_.end()) return it->second;
    auto clip = std::make_shared<const SoundClip>(SynthesizeClip(name, rate_));
    clips_.emplace(std::string(name), clip);
    return clip;
}

}  // namespace app
