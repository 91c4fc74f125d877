#pragma once
// The audio engine side: advances every playing source with real time, holds the clip
// library, the listener's volume and pause, and a record of everything played (for tests and
// the headless run's summary).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/EngineSystem.hpp"

namespace sv {

struct PlayRecord {
    std::string clip;
    std::string source;  // the source's object name
    float volume = 1;    // the source's volume times a one-shot's scale
    float pitch = 1;
    bool oneShot = false;
    bool loop = false;
    bool muted = false;
    double realTime = 0;
    double time = 0;  // game (scaled) time
    uint64_t frame = 0;
};

class AudioSystem : public EngineSystem {
  public:
    // The listener: overall volume and a pause of everything (a menu over the game).
    float masterVolume = 1;
    bool paused = false;

    // Clips by name, for tables that name their sounds.
    void AddClip(AudioClipPtr clip);
    AudioClipPtr FindClip(std::string_view name) const;

    // The most recent plays, oldest first (the oldest are dropped beyond maxRecords).
    const std::deque<PlayRecord>& played() const { return played_; }
    size_t CountPlayed(std::string_view clip) const;
    const PlayRecord* LastPlayed(std::string_view clip = {}) const;
    void ClearPlayed() { played_.clear(); }
    size_t maxRecords = 10000;

    // Sources with something playing (for the mixer).
    std::vector<AudioSource*> PlayingSources() const;

    // Engine side.
    void Record(const AudioSource& source, const AudioClip& clip, float volume, bool oneShot);
    void Activate(AudioSource& source);
    void OnAfterFrame(float dt) override;

  private:
    std::deque<PlayRecord> played_;
    std::unordered_map<std::string, AudioClipPtr> clips_;
    std::vector<Ref<AudioSource>> active_;
};

// The running engine's audio system.
inline AudioSystem& Audio() {
    return Engine::Current().System<AudioSystem>();
}

}  // namespace sv
