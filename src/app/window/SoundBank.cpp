#include "app/window/SoundBank.hpp"

#include <algorithm>
#include <thread>

namespace app {

SoundBank::SoundBank(int rate, bool makeStandardSet) : rate_(rate) {
    if (!makeStandardSet) return;
    // The standard set is made on a few threads (the loops take most of the time); every clip
    // depends only on its name, so the result is the same however the work is shared.
    const std::vector<std::string> names = StandardClipNames();
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::shared_ptr<const SoundClip>> made(names.size());
    auto work = [&](size_t first) {
        for (size_t i = first; i < names.size(); i += workers)
            made[i] = std::make_shared<const SoundClip>(SynthesizeClip(names[i], rate_));
    };
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers; ++w) threads.emplace_back(work, w);
    work(0);
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < names.size(); ++i) clips_.emplace(names[i], made[i]);
}

std::shared_ptr<const SoundClip> SoundBank::Get(std::string_view name) {
    auto it = clips_.find(std::string(name));
    if (it != clips_.end()) return it->second;
    auto clip = std::make_shared<const SoundClip>(SynthesizeClip(name, rate_));
    clips_.emplace(std::string(name), clip);
    return clip;
}

}  // namespace app
