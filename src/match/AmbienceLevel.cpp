/*
 * Sets its own source to share times the followed volume, only on change: 0.5 of 0.8 gives 0.4.
 */
#include "match/AmbienceLevel.hpp"

#include <algorithm>

void AmbienceLevel::OnFrame() {
    auto* own = object().Get<sv::AudioSource>();
    auto* effects = follow.get();
    if (!own || !effects) return;
    const float want = std::clamp(share * effects->volume(), 0.0f, 1.0f);
    if (own->volume() != want) own->SetVolume(want);
}
