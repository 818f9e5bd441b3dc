#include "Music.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Synth.h"

namespace assetgen {
namespace {

// 44100 * 60 / 100 is a whole number, so beats fall on exact samples and the
// loop never drifts against the tempo.
constexpr long kSamplesPerBeat = static_cast<long>(kSampleRate) * 60 / kMusicBpm;
static_assert(static_cast<long>(kSampleRate) * 60 % kMusicBpm == 0, "beat must be a whole number of samples");

constexpr double kBeat = 60.0 / kMusicBpm;
constexpr double kBar = kBeat * kMusicBeatsPerBar;
constexpr double kLoop = kBar * kMusicBars;

struct Chord {
    int bassRoot;
    std::array<int, 3> pad;  // voiced close together so the pad moves smoothly
};

// I, V, vi, IV in C major.
constexpr std::array<Chord, 4> kChords{{
    {36, {60, 64, 67}},  // C:  C4 E4 G4
    {43, {59, 62, 67}},  // G:  B3 D4 G4
    {45, {60, 64, 69}},  // Am: C4 E4 A4
    {41, {60, 65, 69}},  // F:  C4 F4 A4
}};

struct Note {
    double beat;    // start within the bar
    double length;  // in beats
    int midi;
};
using Bar = std::vector<Note>;

// The tune: a four-bar phrase, an answering phrase that climbs higher, then
// the first phrase again with an ending that leads back to the top.
const Bar kA1{{0, 1, 76}, {1, 1, 79}, {2, 0.5, 76}, {2.5, 0.5, 74}, {3, 1, 72}};
const Bar kA2{{0, 1, 71}, {1, 1, 74}, {2, 1.5, 79}, {3.5, 0.5, 77}};
const Bar kA3{{0, 1, 76}, {1, 0.5, 72}, {1.5, 0.5, 76}, {2, 1, 81}, {3, 1, 79}};
const Bar kA4{{0, 1, 77}, {1, 0.5, 76}, {1.5, 0.5, 74}, {2, 2, 72}};
const Bar kB1{{0, 0.5, 79}, {0.5, 0.5, 84}, {1, 0.5, 83}, {1.5, 0.5, 79}, {2, 1, 76}, {3, 1, 79}};
const Bar kB2{{0, 0.5, 79}, {0.5, 0.5, 81}, {1, 0.5, 79}, {1.5, 0.5, 74}, {2, 1, 71}, {3, 1, 74}};
const Bar kB3{{0, 0.5, 72}, {0.5, 0.5, 76}, {1, 1, 81}, {2, 1, 84}, {3, 0.5, 83}, {3.5, 0.5, 81}};
const Bar kB4{{0, 1, 81}, {1, 1, 77}, {2, 1, 72}, {3, 1, 74}};
const Bar kEnd{{0, 1, 77}, {1, 0.5, 81}, {1.5, 0.5, 79}, {2, 1, 77}, {3, 1, 74}};
const std::array<const Bar*, kMusicBars> kMelody{&kA1, &kA2, &kA3, &kA4, &kB1, &kB2, &kB3, &kB4,
                                                 &kA1, &kA2, &kA3, &kEnd};

const Bar kBassPattern{{0, 1.5, 0}, {1.5, 0.5, 12}, {2, 1, 7}, {3, 1, 0}};

double barStart(int bar) { return kBar * bar; }

// Every note is cut to end by the loop point, so nothing is left hanging
// when the file starts over.
double fitInLoop(double start, double duration) { return std::min(duration, kLoop - start); }

Track newStem() { return Track::ofSamples(static_cast<std::size_t>(musicLoopSamples()), true); }

Track melodyStem() {
    Track t = newStem();
    const Voice pluck = pluckVoice();
    for (int bar = 0; bar < kMusicBars; ++bar) {
        for (const Note& n : *kMelody[static_cast<std::size_t>(bar)]) {
            const double start = barStart(bar) + n.beat * kBeat;
            // Let the string ring a little past its written length.
            addTone(t, start, fitInLoop(start, n.length * kBeat + 0.35), midiToHz(static_cast<float>(n.midi)), 0.32f,
                    pluck);
        }
    }
    // Dotted-eighth echo. Taps read around the loop, so the echo of the last
    // notes lands at the start the way it would on a repeat.
    const long delay = kSamplesPerBeat * 3 / 4;
    const std::vector<float> dry = t.data;
    const long size = static_cast<long>(dry.size());
    float gain = 1.0f;
    for (int tap = 1; tap <= 3; ++tap) {
        gain *= 0.3f;
        for (long i = 0; i < size; ++i) {
            const long from = ((i - delay * tap) % size + size) % size;
            t.data[static_cast<std::size_t>(i)] += gain * dry[static_cast<std::size_t>(from)];
        }
    }
    return t;
}

Track padStem() {
    Track t = newStem();
    const Voice pad = padVoice();
    for (int bar = 0; bar < kMusicBars; ++bar) {
        const Chord& chord = kChords[static_cast<std::size_t>(bar % 4)];
        // Overlap into the next bar so chords crossfade instead of pulsing.
        const double start = barStart(bar);
        for (int note : chord.pad) {
            addTone(t, start, fitInLoop(start, kBar + 0.35), midiToHz(static_cast<float>(note)), 0.1f, pad);
        }
    }
    return t;
}

Track bassStem() {
    Track t = newStem();
    const Voice bass = bassVoice();
    for (int bar = 0; bar < kMusicBars; ++bar) {
        const int root = kChords[static_cast<std::size_t>(bar % 4)].bassRoot;
        for (const Note& n : kBassPattern) {
            const double start = barStart(bar) + n.beat * kBeat;
            addTone(t, start, fitInLoop(start, n.length * kBeat * 0.9), midiToHz(static_cast<float>(root + n.midi)),
                    0.42f, bass);
        }
    }
    return t;
}

Track drumStem() {
    Track t = newStem();
    std::uint32_t seed = 1000;
    for (int bar = 0; bar < kMusicBars; ++bar) {
        const double start = barStart(bar);
        for (int beat : {0, 2}) addSweep(t, start + beat * kBeat, 0.3, 105.0f, 45.0f, 0.6f, 11.0f);
        // Hi-hat on every eighth, accented off the beat; the last bar of each
        // phrase gets a little sixteenth-note fill.
        const bool fill = bar % 4 == 3;
        for (int step = 0; step < 16; ++step) {
            const bool eighth = step % 2 == 0;
            const bool offbeat = step % 4 == 2;
            if (!eighth && !(fill && step >= 12)) continue;
            const float level = offbeat ? 0.1f : (eighth ? 0.05f : 0.04f);
            addNoise(t, start + step * kBeat / 4, 0.06, level, 70.0f, 0.0f, 6000.0f, seed++);
        }
    }
    return t;
}

}  // namespace

long musicLoopSamples() { return kSamplesPerBeat * kMusicBeatsPerBar * kMusicBars; }

Pcm makeMusicLoop() {
    const Track stems[] = {melodyStem(), padStem(), bassStem(), drumStem()};
    const float levels[] = {1.0f, 1.0f, 0.85f, 0.7f};
    Track mix = newStem();
    for (std::size_t s = 0; s < std::size(stems); ++s) {
        for (std::size_t i = 0; i < mix.data.size(); ++i) mix.data[i] += levels[s] * stems[s].data[i];
    }
    return finishLoop(mix, kPeakDb);
}

}  // namespace assetgen
