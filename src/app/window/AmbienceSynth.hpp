#pragma once
// The background sound of each arena, made in code: a looping bed (wind, water, a town's hum)
// with the odd event in it (birds, crickets, gulls, a foghorn, drips, a distant siren).
// Arenas are known by their index in the environment table (1-5); the theme each one gets is
// the table below, so a re-themed arena changes one line here.
#include <string>
#include <string_view>
#include <vector>

#include "app/window/SoundSynth.hpp"

namespace app {

// Seconds in one ambience loop; the game's ambience clips have the same length.
constexpr float kAmbienceSeconds = 24.0f;

// "desert", "forest", "snow", "harbour", "city": the theme of arena 1, 2, 3, 4, 5.
const std::vector<std::string>& AmbienceThemes();
// The theme a clip name asks for: "ambience_3" -> "snow", "ambience_harbour" -> "harbour";
// an unknown arena gets the first theme.
std::string AmbienceThemeFor(std::string_view name);
// One loop of the theme: loop set, recipe "ambience-<theme>".
SoundClip SynthesizeAmbience(std::string_view theme, int sampleRate, uint64_t seed);

}  // namespace app
