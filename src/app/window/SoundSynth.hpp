#pragma once
// Sounds made in code, so the game needs no audio files: gunshots, explosions, reloads,
// impacts and footsteps by surface, voice-cue stand-ins, pain, interface clicks, pickups and a
// music loop. A clip's name picks its recipe by the words it is made of, as sprite names do:
//
//   music, theme, ambience        a soft looping chord pad
//   voice, cue, announce          a spoken-cue stand-in (below)
//   reload, magazine, mag, clip   magazine out, magazine in, bolt
//   explosion, blast, launcher, rocket, grenade, bomb   a deep blast
//   shotgun; sniper, snniper, srs; pistol, revolver; shot, fire, gun, rifle, weapon ...  gunshots
//   empty, dry                    the click of an empty gun
//   step, footstep, walk, run     a footstep (dirt, wood, concrete, metal, sand)
//   impact, hit, bullet, ricochet a bullet impact (the same surfaces, plus body / flesh)
//   pain, hurt, grunt, death, die a grunt
//   voice, cue, announce, headshot, kill, warning, reloading, ... (any other word)  a spoken-cue
//       stand-in: a few buzzy syllables whose pitch and vowels follow from the name
//   click, button, tap, ui        an interface click; back, cancel, close a lower one
//   coin, pickup, reward, buy, star, level   a rising chime
//
// Clips are the same on every run: their noise is seeded from their name, never from the
// game's random source, so sound never changes what the game does.
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct SoundClip {
    std::string name;
    std::string recipe;  // which recipe made it, for logs and tests
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1 to 1
    bool loop = false;           // made to repeat seamlessly
    float seconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};

SoundClip SynthesizeClip(std::string_view name, int sampleRate = 44100);

// The clips the game uses everywhere, made once at start-up.
std::vector<std::string> StandardClipNames();

}  // namespace app
