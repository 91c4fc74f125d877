#pragma once
// Keeps the mixer in step with the game's audio sources: every voice a source plays (its clip
// and its one-shots) becomes a mixer voice at the source's volume, pitch and position; voices
// the sources dropped stop. Clips that carry samples play them; clips known by name only are
// synthesized (SoundBank) and fitted to the clip's length.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "app/window/Mixer.hpp"
#include "app/window/SoundBank.hpp"
#include "platform/audio/AudioClip.hpp"

namespace sv {
class AudioSystem;
class AudioSource;
struct AudioVoice;
class Transform;
}  // namespace sv

namespace app {

// A clip made to last the given length: a loop repeats itself to fill it (a loop that fits a
// whole number of times is kept as it is), a one-shot is cut (with a short fade) or padded
// with silence.
std::shared_ptr<const SoundClip> FitToLength(const std::shared_ptr<const SoundClip>& clip, float seconds,
                                             bool loop);

class AudioFeed {
  public:
    AudioFeed(Mixer& mixer, SoundBank& bank) : mixer_(mixer), bank_(bank) {}
    // listener: where the player hears from (the main camera), for the stereo side of sounds
    // placed in the world; nullptr hears everything from the middle.
    void Sync(sv::AudioSystem& audio, const sv::Transform* listener);
    size_t voiceCount() const { return voices_.size(); }

  private:
    using Key = std::tuple<uint32_t, uint32_t, bool, uint64_t, const sv::AudioClip*>;
    std::shared_ptr<const SoundClip> ClipFor(const sv::AudioClipPtr& clip);

    Mixer& mixer_;
    SoundBank& bank_;
    struct Playing {
        uint64_t id;    // the mixer's voice
        float seconds;  // the length of the clip it plays
    };
    std::map<Key, Playing> voices_;  // the game's voice -> mixer voice
    struct Cached {
        sv::AudioClipPtr clip;  // kept alive so its address is not reused
        std::shared_ptr<const SoundClip> sound;
    };
    std::unordered_map<const sv::AudioClip*, Cached> clips_;
};

}  // namespace app
