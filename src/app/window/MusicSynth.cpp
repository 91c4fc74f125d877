/*
 * Renders looping music from a table of songs, each a chord list plus step patterns for the
 * instruments. SynthesizeMusic picks a song, sizes a Builder to exactly one loop, switches on
 * wrapping and lets Play walk the bars and steps; Play calls the Band instruments, which add their
 * notes into the Builder's shared buffer. The finished mix is normalized and moved into a clip
 * marked as looping. The instruments also share the Builder's random generator, so the order of
 * the calls is part of what a seed produces.
 */
#include "app/window/MusicSynth.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/window/SynthTools.hpp"

namespace app {
namespace {
using namespace synth;

struct Chord {
    int root;  // MIDI note of the root in the pad's register
    bool minor;
};

// Sixteen steps a bar; 'x' plays, 'o' plays softly, anything else rests.
struct Song {
    // Both the lookup key and the text MusicStyleFor searches for in a lower-cased name, so it
    // must be lower case itself.
    const char* style;
    float bpm;
    std::vector<Chord> chords;  // one a bar
    // Play reads indices 0 to 15 of each pattern without checking, so each string needs sixteen
    // characters.
    const char *kick, *snare, *hat, *bass, *arp, *stab;
    float padGain, bassGain, arpGain, stabGain, drumGain;
    int arpOctave;  // above the pad
};

// Order matters: SynthesizeMusic falls back to index 1, so battle must stay second, and
// MusicStyleFor takes the first match. The table is built on the first call, which the language
// makes safe across threads.
const std::vector<Song>& Songs() {
    // Lengths: menu 8 bars at 64 bpm = 30 s, battle 8 at 128 = 15 s, tdm 12 at 160 = 18 s.
    static const std::vector<Song> songs = {
        {"menu",
         64.0f,
         {{57, true},
          {53, false},
          {48, false},
          {55, false},
          {57, true},
          {53, false},
          {50, true},
          {52, false}},
         "x.......o.......",
         "................",
         "..o...o...o...o.",
         "x.......o.......",
         "xoxoxoxoxoxoxoxo",
         "................",
         0.30f,
         0.55f,
         0.22f,
         0.0f,
         0.35f,
         12},
        {"battle",
         128.0f,
         {{50, true}, {50, true}, {46, false}, {48, false}, {50, true}, {50, true}, {46, false}, {45, false}},
         "x...x...x...x...",
         "....x.......x...",
         "o.x.o.x.o.x.o.xo",
         "x.xx.xx.x.xx.xx.",
         "................",
         "..x...x...x..x..",
         0.16f,
         0.4f,
         0.0f,
         0.32f,
         0.6f,
         12},
        {"tdm",
         160.0f,
         {{52, true},
          {48, false},
          {50, false},
          {47, false},
          {52, true},
          {48, false},
          {50, false},
          {47, false},
          {45, true},
          {48, false},
          {47, false},
          {47, false}},
         "x.....x...x.....",
         "....x.......x..o",
         "x.x.x.x.x.x.x.xx",
         "x..x..x...x..x..",
         "x.x.x.x.x.x.x.x.",
         "................",
         0.14f,
         0.35f,
         0.32f,
         0.0f,
         0.55f,
         24},
    };
    return songs;
}

// Zero doubles as "no note": Play tests the result as a condition and uses it as a gain.
float Velocity(char c) {
    return c == 'x' ? 1.0f : (c == 'o' ? 0.55f : 0.0f);
}

// The instruments write around the ring (the builder wraps), so tails cross the loop point.
struct Band {
    Builder& b;

    // Two detuned saws through a gentle low-pass, with a slow swell in and out.
    void Pad(float start, float length, float hz, float gain) {
        // The release runs 0.6 s past the given length, so one bar's chord fades out under the
        // next one's swell.
        const float release = 0.6f, attack = std::min(0.4f, length * 0.3f);
        const size_t n = size_t((length + release) * float(b.rate)), s0 = b.At(start);
        const float a = OnePole(1400.0f, b.rate);
        // Random starting phases keep the saws of a chord from lining up at the start of the note.
        float p1 = b.rng.Value(), p2 = b.rng.Value(), lp = 0, lp2 = 0;
        for (size_t i = 0; i < n; ++i) {
            const float t = b.T(i);
            float env = std::min(1.0f, t / attack);
            if (t > length) env *= std::max(0.0f, 1.0f - (t - length) / release);
            // Detuned by 0.3% each way: 220 Hz becomes 219.34 and 220.66, which beat about 1.3
            // times a second.
            p1 += hz * 0.997f / float(b.rate);
            p2 += hz * 1.003f / float(b.rate);
            if (p1 >= 1.0f) p1 -= 1.0f;
            if (p2 >= 1.0f) p2 -= 1.0f;
            // p1 + p2 - 1 is the mean of the two saws 2p - 1, so it stays within -1 to 1.
            lp += a * ((p1 + p2 - 1.0f) - lp);
            lp2 += a * (lp - lp2);
            b.Add(s0, i, gain * env * lp2);
        }
    }
    // A saw-and-square bass whose filter closes after each note starts.
    void Bass(float start, float length, float hz, float gain) {
        const size_t n = size_t((length + 0.03f) * float(b.rate)), s0 = b.At(start);
        // The decay time grows with the note, so long notes do not die early: at 0.2 s it is 0.35
        // s, leaving about 56% of the level at the note's end.
        const float kEnv = std::exp(-1.0f / ((length * 1.5f + 0.05f) * float(b.rate)));
        const float kCut = std::exp(-1.0f / (0.08f * float(b.rate))), perHz = kTau / float(b.rate);
        float p = 0, lp = 0, env = 1, cut = 1;
        for (size_t i = 0; i < n; ++i, env *= kEnv, cut *= kCut) {
            const float t = b.T(i);
            // A 2.5 ms rise and a 30 ms fall after the note keep its edges from clicking; n
            // includes those 30 ms.
            const float shape = std::min(1.0f, t * 400.0f) *
                                (t > length ? std::max(0.0f, 1.0f - (t - length) / 0.03f) : 1.0f);
            p += hz / float(b.rate);
            if (p >= 1.0f) p -= 1.0f;
            const float saw = 2.0f * p - 1.0f, sq = p < 0.5f ? 1.0f : -1.0f;
            // The cutoff slides from 1080 Hz towards 180 Hz. The cap at 1 keeps the filter from
            // overshooting its input at low sample rates.
            lp += std::min(1.0f, (180.0f + 900.0f * cut) * perHz) * (0.6f * saw + 0.4f * sq - lp);
            b.Add(s0, i, gain * env * shape * lp);
        }
    }
    // A plucked note: a few harmonics dying away, the upper ones faster (a turning phasor,
    // its square and cube give the harmonics without a sine a sample).
    void Pluck(float start, float hz, float gain, float decay) {
        // Five decay times leave under 1% of the level, so the cut at the end is not heard.
        const size_t n = size_t(decay * 5.0f * float(b.rate)), s0 = b.At(start);
        const float w = kTau * hz / float(b.rate), cr = std::cos(w), sr = std::sin(w);
        const float k1 = std::exp(-1.0f / (decay * float(b.rate))), k2 = k1 * k1, k3 = k2 * k1;
        float re = 1, im = 0, e1 = 1, e2 = 1, e3 = 1;
        // About 1.25 ms, 55 samples at 44100 Hz. If it comes to 0, the ramp below is skipped and
        // nothing is divided by it.
        const size_t rise = size_t(b.rate / 800);
        for (size_t i = 0; i < n; ++i, e1 *= k1, e2 *= k2, e3 *= k3) {
            // With im = sin and re = cos, these are the identities for sin(2x) and sin(3x).
            const float s1 = im, s2 = 2.0f * re * im, s3 = im * (3.0f - 4.0f * im * im);
            const float v = e1 * s1 + 0.4f * e2 * s2 + 0.2f * e3 * s3;
            b.Add(s0, i, gain * (i < rise ? float(i) / float(rise) : 1.0f) * v);
            const float nr = re * cr - im * sr;
            im = re * sr + im * cr;
            re = nr;
            // Each turn rounds a little, so the phasor's length would drift and change the
            // loudness; it is reset every 1024 samples.
            if ((i & 1023) == 0) {  // keep the phasor on the unit circle
                const float m = 1.0f / std::sqrt(re * re + im * im);
                re *= m;
                im *= m;
            }
        }
    }
    // A short chord of bright saws, for driving off-beats.
    void Stab(float start, const Chord& c, float gain) {
        const float kEnv = std::exp(-1.0f / (0.06f * float(b.rate))),
                    kCut = std::exp(-1.0f / (0.05f * float(b.rate)));
        // Root, minor or major third, fifth and octave; the factor 0.35 below allows for four saws
        // adding up.
        for (int k : {0, c.minor ? 3 : 4, 7, 12}) {
            const float hz = Midi(float(c.root + k));
            const size_t n = size_t(0.22f * float(b.rate)), s0 = b.At(start);
            float p = b.rng.Value(), lp = 0, env = 1, cut = 1;
            for (size_t i = 0; i < n; ++i, env *= kEnv, cut *= kCut) {
                p += hz / float(b.rate);
                if (p >= 1.0f) p -= 1.0f;
                lp += std::min(1.0f, (600.0f + 2500.0f * cut) * kTau / float(b.rate)) *
                      ((2.0f * p - 1.0f) - lp);
                b.Add(s0, i, gain * 0.35f * std::min(1.0f, b.T(i) * 500.0f) * env * lp);
            }
        }
    }
    void Kick(float start, float gain) {
        b.Tone(start, 0.16f, gain, 140.0f, 46.0f, 0.03f);
        b.NoiseBurst(start, 0.003f, gain * 0.4f, 3000.0f);
    }
    void Snare(float start, float gain) {
        b.NoiseBand(start, 0.11f, gain * 1.6f, 1900.0f, 0.7f);
        b.Tone(start, 0.05f, gain * 0.5f, 240.0f, 185.0f, 0.02f);
    }
    // Noise with its low half taken out.
    void Hat(float start, float gain, float decay) {
        const size_t n = size_t(decay * 7.0f * float(b.rate)), s0 = b.At(start);
        const float a = OnePole(6000.0f, b.rate), k = std::exp(-1.0f / (decay * float(b.rate)));
        float lp = 0, env = 1;
        for (size_t i = 0; i < n; ++i, env *= k) {
            const float x = b.Noise();
            lp += a * (x - lp);
            // Subtracting the low-passed noise from the noise itself leaves the high part.
            b.Add(s0, i, gain * env * (x - lp));
        }
    }
};

void Play(const Song& song, Builder& b) {
    Band band{b};
    // At 128 bpm a beat is 0.469 s, a step 0.117 s and a bar 1.875 s.
    const float beat = 60.0f / song.bpm, step = beat / 4.0f, bar = beat * 4.0f;
    for (size_t n = 0; n < song.chords.size(); ++n) {
        const Chord& c = song.chords[n];
        const float t0 = float(n) * bar;
        const int third = c.minor ? 3 : 4;
        if (song.padGain > 0)
            for (int k : {0, third, 7}) band.Pad(t0, bar, Midi(float(c.root + k)), song.padGain);
        // Up and back down the chord. The index moves only on steps that sound and starts again
        // each bar, so eight notes play all six and then the first two.
        const int arpNotes[] = {0, third, 7, 12, 7, third};
        int arpAt = 0;
        const bool lastBar = n + 1 == song.chords.size();
        for (int s = 0; s < 16; ++s) {
            const float t = t0 + float(s) * step;
            // Only the hat and the arpeggio take this delay; the drums under them, the bass and
            // the stabs stay on the grid.
            const float swing = (s % 2 == 1) ? step * 0.06f : 0.0f;  // a little push on the off-steps
            // Drawn on each step, rests included. Moving or skipping the draw shifts the later
            // random values and so changes the loop a seed gives.
            const float humanise = 0.9f + 0.1f * b.rng.Value();
            if (float v = Velocity(song.kick[s])) band.Kick(t, song.drumGain * v * humanise);
            float snare = Velocity(song.snare[s]);
            // Replaces the pattern on steps 12 to 15 with 0.5, 0.62, 0.74 and 0.86; the menu piece
            // at 64 bpm is too slow to qualify.
            if (lastBar && s >= 12 && song.bpm > 100)
                snare = 0.5f + 0.12f * float(s - 12);  // a short roll into the top of the loop
            if (snare > 0) band.Snare(t, song.drumGain * 0.6f * snare * humanise);
            if (float v = Velocity(song.hat[s]))
                band.Hat(t + swing, song.drumGain * 0.22f * v * humanise, 0.025f);
            if (float v = Velocity(song.bass[s])) {
                // A note lasts through the rests after it, up to eight steps and never past the
                // bar. In "x.xx" the first note gets two steps, shortened to 90% to leave a gap.
                int len = 1;
                while (s + len < 16 && Velocity(song.bass[s + len]) == 0 && len < 8) ++len;
                // In the fast pieces the bass jumps an octave halfway through each beat, on steps
                // 2, 6, 10 and 14.
                const int octave = (s % 4 == 2 && song.bpm > 100) ? 12 : 0;
                band.Bass(t, float(len) * step * 0.9f, Midi(float(c.root - 24 + octave)), song.bassGain * v);
            }
            if (float v = Velocity(song.arp[s])) {
                const int note = c.root + song.arpOctave + arpNotes[arpAt++ % 6];
                band.Pluck(t + swing, Midi(float(note)), song.arpGain * v * humanise, 0.18f);
            }
            if (float v = Velocity(song.stab[s])) band.Stab(t, c, song.stabGain * v);
        }
    }
}

}  // namespace

std::vector<std::string> MusicStyles() {
    std::vector<std::string> out;
    for (const Song& s : Songs()) out.push_back(s.style);
    return out;
}

std::string MusicStyleFor(std::string_view name) {
    std::string lower;
    // The cast matters: tolower is undefined for negative values, which a plain char may hold.
    for (char c : name) lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    for (const Song& s : Songs())
        if (lower.find(s.style) != std::string::npos) return s.style;
    if (lower.find("team") != std::string::npos || lower.find("deathmatch") != std::string::npos)
        return "tdm";
    return "battle";
}

SoundClip SynthesizeMusic(std::string_view style, int rate, uint64_t seed) {
    const Song* song = &Songs()[1];
    for (const Song& s : Songs())
        if (style == s.style) song = &s;
    const float seconds = float(song->chords.size()) * 4.0f * 60.0f / song->bpm;
    Builder b(rate, seconds, seed);
    // The buffer must be exactly one loop long, since notes wrap at its end: 30 s at 44100 Hz is
    // 1323000 samples. Size and wrap must both be set before Play writes.
    b.s.resize(size_t(std::lround(double(seconds) * rate)));
    b.wrap = true;
    Play(*song, b);
    b.Normalize(0.75f);
    SoundClip clip;
    // The name keeps the style asked for while the recipe names the song used, so an unknown style
    // shows up as "music-battle".
    clip.name = std::string(style);
    clip.recipe = std::string("music-") + song->style;
    clip.sampleRate = rate;
    clip.loop = true;
    clip.samples = std::move(b.s);
    return clip;
}

}  // namespace app
