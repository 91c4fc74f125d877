/*
 * Tracks the sources that have voices and moves them on after each frame. A source registers
 * through Activate and stays listed until it is destroyed or has no voices left, so a paused one
 * keeps its place. Beside that list are a clip library keyed by name and a bounded log of plays.
 */
#include "platform/audio/AudioSystem.hpp"

#include <algorithm>

namespace sv {

void AudioSystem::AddClip(AudioClipPtr clip) {
    if (!clip) return;
    // A clip of the same name is replaced. The name is read before the assignment takes over the
    // pointer.
    clips_[clip->name()] = std::move(clip);
}

AudioClipPtr AudioSystem::FindClip(std::string_view name) const {
    auto it = clips_.find(std::string(name));
    return it == clips_.end() ? nullptr : it->second;
}

size_t AudioSystem::CountPlayed(std::string_view clip) const {
    return static_cast<size_t>(
        std::count_if(played_.begin(), played_.end(), [&](const PlayRecord& r) { return r.clip == clip; }));
}

const PlayRecord* AudioSystem::LastPlayed(std::string_view clip) const {
    // Searches from the newest back; an empty name matches the first record met. The pointer holds
    // until that record is dropped or cleared.
    for (auto it = played_.rbegin(); it != played_.rend(); ++it)
        if (clip.empty() || it->clip == clip) return &*it;
    return nullptr;
}

std::vector<AudioSource*> AudioSystem::PlayingSources() const {
    std::vector<AudioSource*> out;
    for (auto& r : active_)
        if (AudioSource* s = r.get(); s && s->isPlaying()) out.push_back(s);
    return out;
}

void AudioSystem::Record(const AudioSource& source, const AudioClip& clip, float volume, bool oneShot) {
    if (maxRecords == 0) return;
    const Clock& clock = Engine::Current().clock;
    PlayRecord r;
    r.clip = clip.name();
    r.source = source.name();
    r.volume = volume;
    r.pitch = source.pitch();
    r.oneShot = oneShot;
    r.loop = !oneShot && source.loop;
    r.muted = source.mute;
    r.realTime = clock.RealTime();
    r.time = clock.Time();
    r.frame = clock.FrameCount();
    played_.push_back(std::move(r));
    while (played_.size() > maxRecords) played_.pop_front();
}

void AudioSystem::Activate(AudioSource& source) {
    // A second entry for the same source would advance it twice a frame.
    for (auto& r : active_)
        if (r.get() == &source) return;
    active_.emplace_back(&source);
}

void AudioSystem::OnAfterFrame(float) {
    if (paused || active_.empty()) return;
    const Clock& clock = Engine::Current().clock;
    const float dt = clock.RealFrameTime();
    const uint64_t frame = clock.FrameCount();
    for (auto& r : active_)
        if (AudioSource* s = r.get()) s->Advance(dt, frame);
    // Runs after the advance, so voices that ended this frame release their source at once.
    std::erase_if(active_, [](const Ref<AudioSource>& r) { return !r || !r->hasVoices(); });
}

}  // namespace sv
