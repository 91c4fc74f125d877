#pragma once
// Keeps an arena's background sound at a share of the match's effects, so the sound volume
// setting (which the match manager applies to its effects source, at the start and whenever
// the settings are saved) turns the wind and the gulls down with the gunfire.
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Object.hpp"

class AmbienceLevel : public sv::Component {
  public:
    sv::Ref<sv::AudioSource> follow;  // the effects source whose volume the setting sets
    float share = 0.5f;

    void OnFrame() override;
};
