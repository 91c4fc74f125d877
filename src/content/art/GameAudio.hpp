#pragma once
// The game's sound clips by name. Clips are named lengths here; the window's mixer
// synthesises their sound.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace content {

// The clip of that name (made once per run and shared).
sv::AudioClipPtr GameClip(const std::string& name);
// name_1 .. name_n.
std::vector<sv::AudioClipPtr> GameClips(const std::string& name, int count);

}  // namespace content
