#pragma once

#include <cstdint>
#include <vector>

#include "Pcm.h"

// Tiny additive synthesiser. Sounds are mixed in float at kSampleRate and
// only turned into 16-bit PCM at the very end by finishClip/finishLoop.
namespace assetgen {

// Mix target. A looping buffer wraps writes past the end onto its start, so
// anything still ringing at the loop point is heard where the loop restarts
// and the seam stays continuous.
struct Track {
    std::vector<float> data;
    bool loop = false;

    static Track ofSeconds(double seconds, bool loop = false);
    static Track ofSamples(std::size_t count, bool loop = false);
    void add(long index, float value);
};

long toSamples(double seconds);
float midiToHz(float note);

struct Partial {
    float ratio;  // multiple of the note frequency (need not be whole)
    float amp;
    float decay;  // exponential decay rate per second, 0 = sustained
};

struct Voice {
    std::vector<Partial> partials;
    float attack = 0.005f;   // seconds of linear rise
    float release = 0.05f;   // seconds of fade at the end of the note
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // fraction of the frequency
    float detune = 0.0f;        // >0 adds a second copy this many cents sharp
};

// Common voices, shared between effects and music.
Voice pluckVoice();
Voice padVoice();
Voice bassVoice();
Voice bellVoice();

// One note. `bendSemitones` glides the pitch over the note's length.
void addTone(Track& t, double start, double duration, float hz, float amp, const Voice& voice,
             float bendSemitones = 0.0f);

// Sine whose pitch falls exponentially from hz0 to hz1: kicks and thumps.
void addSweep(Track& t, double start, double duration, float hz0, float hz1, float amp, float decay);

// Decaying white noise, band-limited by one-pole filters (0 = filter off).
void addNoise(Track& t, double start, double duration, float amp, float decay, float lowpassHz, float highpassHz,
              std::uint32_t seed);

// Short effect: removes DC, fades in over a couple of milliseconds and out
// over `fadeSeconds`, then scales so the peak sits at `peakDb` dBFS.
Pcm finishClip(const Track& t, float peakDb, double fadeSeconds);

// Loop: only the mean is removed (a constant keeps the seam continuous) and
// the peak is scaled to `peakDb` dBFS. No fades.
Pcm finishLoop(const Track& t, float peakDb);

}  // namespace assetgen
