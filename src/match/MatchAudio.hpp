#pragma once
// Null-safe sound calls for the match: a scene may leave any source or clip unset.
#include "platform/audio/AudioSource.hpp"

using AudioSourceRef = sv::Ref<sv::AudioSource>;
using Clip = sv::AudioClipPtr;

namespace audio {
inline void Play(sv::AudioSource* s) {
    if (s) s->Play();
}
inline void PlayOnce(sv::AudioSource* s, const Clip& c) {
    if (s && c) s->PlayOnce(c);
}
inline void SetVolume(sv::AudioSource* s, float v) {
    if (s) s->SetVolume(v);
}
inline void SetClip(sv::AudioSource* s, const Clip& c) {
    if (s) s->SetClip(c);
}
inline bool IsPlaying(const sv::AudioSource* s) { return s && s->isPlaying(); }
inline bool HasClip(const sv::AudioSource* s) { return s && s->clip() != nullptr; }
inline bool IsSet(const Clip& c) { return c != nullptr; }
}  // namespace audio
