#pragma once
// The game's music, made in code: a few looping pieces (chords on a pad, a bass line, an
// arpeggio or stabs, drums), each a whole number of bars long and rendered around a ring so
// the end runs into the start without a seam. Each piece lasts a length that divides the
// game's music clip (90 s), so the loop point of the clip also falls on a bar line.
#include <string>
#include <string_view>
#include <vector>

#include "app/window/SoundSynth.hpp"

namespace app {

// "menu", "battle", "tdm".
std::vector<std::string> MusicStyles();
// The style a clip name asks for ("music_menu" -> "menu"); a name with no style gets "battle".
std::string MusicStyleFor(std::string_view name);
// One loop of the style: loop set, recipe "music-<style>".
SoundClip SynthesizeMusic(std::string_view style, int sampleRate, uint64_t seed);

}  // namespace app
