#pragma once
// Sounds made in code, so the game needs no audio files. A clip's name picks its recipe by
// the words it is made of, as sprite names do (first match wins):
//
//   music, theme, song            a music loop (MusicSynth: menu, battle, tdm)
//   ambience, ambient             an arena's background loop (AmbienceSynth, by arena number)
//   voice, cue, announce          a spoken-cue stand-in (below)
//   reload, magazine, mag, clip   magazine out ("out"), seated and bolt ("in"), or the whole
//                                 reload; pitched by the gun's size
//   explosion, blast, bomb, boom  a deep blast with debris
//   empty, dry                    the click of an empty gun
//   weapon + switch, equip        a gun taken in hand
//   a gun's name or shot, fire    (not in an interface name) its class's shot: pistol, revolver, smg, rifle,
//   heavy,
//                                 shotgun, sniper, crossbow, launcher, throw (a grenade)
//   step, footstep, walk, run     a footstep by surface (concrete, sand, dirt, wood, metal,
//                                 grass, snow, water)
//   impact, hit, bullet, ricochet a bullet impact (the same surfaces, plus body)
//   pain, hurt, grunt, death, die a hurt grunt (an enemy's lower)
//   back, cancel, close; whoosh   a lower interface click; a swish
//   click, button, tap, ui, tick  an interface click
//   coin, pickup, reward, buy ... a rising chime
//   any other word                a spoken-cue stand-in: a few buzzy syllables whose pitch and
//                                 vowels follow from the name ("headshot", "low ammo" ...)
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

// The kinds of gun with a shot of their own (recipe "shot-<kind>"), and the surfaces with a
// footstep and an impact of their own ("footstep-<surface>", "impact-<surface>").
std::vector<std::string> WeaponSoundClasses();
std::vector<std::string> SoundSurfaces();

// The clips the game uses everywhere, made once at start-up.
std::vector<std::string> StandardClipNames();

}  // namespace app
