/*
 * Mixes notes, pitch sweeps and filtered noise into a float Track, then turns the Track into
 * 16-bit samples. The generators work sample by sample and hand each value to Track::add, which
 * adds it to what is there, so sounds may overlap and come in any order. finishClip and finishLoop
 * work on a copy of the mix and pass it to quantise, which scales by the loudest sample. The
 * amplitudes given to the generators therefore set only the balance within one sound, not its
 * final loudness.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "Noise.h"

namespace assetgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Scale for a one-pole lowpass with the given corner frequency.
float onePole(float hz) { return static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kSampleRate)); }

// Finds the loudest sample first, then scales everything by one gain so that sample lands on the
// target. At peakDb -6 the target is 10^(-0.3), about 0.501: a mix peaking at 2.0 gets a gain of
// about 0.25 and its loudest sample becomes 16422.
std::vector<std::int16_t> quantise(const std::vector<float>& x, float peakDb) {
    float peak = 0.0f;
    for (float v : x) peak = std::max(peak, std::abs(v));
    const float target = std::pow(10.0f, peakDb / 20.0f);
    // A silent or empty mix has no peak to divide by; gain 0 gives plain zeros instead.
    const float gain = peak > 0.0f ? target / peak : 0.0f;
    std::vector<std::int16_t> out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Keeps the cast to 16 bits in range even when peakDb is above 0.
        const float s = std::clamp(x[i] * gain * 32767.0f, -32767.0f, 32767.0f);
        out[i] = static_cast<std::int16_t>(std::lround(s));
    }
    return out;
}

}  // namespace

Track Track::ofSeconds(double seconds, bool loop) { return ofSamples(static_cast<std::size_t>(toSamples(seconds)), loop); }

Track Track::ofSamples(std::size_t count, bool loop) {
    Track t;
    t.data.assign(count, 0.0f);
    t.loop = loop;
    return t;
}

// In a looping track of 100 samples, index 205 lands on 5 and -3 on 97. Without looping, writes
// outside the buffer are dropped, so a note may start early or ring past the end.
void Track::add(long index, float value) {
    const long n = static_cast<long>(data.size());
    if (loop) {
        index %= n;
        // The remainder of a negative index is zero or negative in C++, so it is moved up into
        // range.
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    data[static_cast<std::size_t>(index)] += value;
}

long toSamples(double seconds) { return std::lround(seconds * kSampleRate); }

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz. Fractions of a note work too.
float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

Voice pluckVoice() {
    Voice v;
    // Upper harmonics die away faster, which is what makes a pluck sound
    // like a string or a marimba rather than an organ.
    for (int k = 1; k <= 8; ++k) {
        // The first harmonic decays at 5.4 per second, the eighth at 22.2.
        v.partials.push_back({static_cast<float>(k), 1.0f / std::pow(static_cast<float>(k), 1.4f),
                              3.0f + 2.4f * static_cast<float>(k)});
    }
    v.attack = 0.004f;
    v.release = 0.08f;
    return v;
}

Voice padVoice() {
    Voice v;
    for (int k = 1; k <= 6; ++k) {
        // Decay 0 holds each partial at its level; only attack and release shape the note.
        v.partials.push_back({static_cast<float>(k), 1.0f / std::pow(static_cast<float>(k), 1.6f), 0.0f});
    }
    v.attack = 0.45f;
    v.release = 0.5f;
    v.vibratoHz = 0.3f;
    v.vibratoDepth = 0.0015f;
    v.detune = 7.0f;  // slow beating between the copies gives a soft chorus
    return v;
}

Voice bassVoice() {
    Voice v;
    v.partials = {{1, 1.0f, 2.5f}, {2, 0.4f, 4.0f}, {3, 0.12f, 7.0f}};
    v.attack = 0.008f;
    v.release = 0.06f;
    return v;
}

Voice bellVoice() {
    Voice v;
    // Inharmonic ratios of a small metal bar.
    v.partials = {{1, 1.0f, 7.0f}, {2.76f, 0.4f, 12.0f}, {5.4f, 0.18f, 20.0f}, {8.93f, 0.07f, 30.0f}};
    v.attack = 0.002f;
    v.release = 0.05f;
    return v;
}

// Runs one phase per copy and derives every partial from it, so bend and vibrato move all partials
// together.
void addTone(Track& t, double start, double duration, float hz, float amp, const Voice& voice, float bendSemitones) {
    const long first = toSamples(start);
    const long count = toSamples(duration);
    // A short note gives at most half its length to the release.
    const float release = std::min(voice.release, static_cast<float>(duration) * 0.5f);
    const int copies = voice.detune > 0.0f ? 2 : 1;
    // Per-sample decay factors, so the inner loop multiplies instead of
    // calling exp() for every partial of every sample.
    std::vector<float> step(voice.partials.size());
    for (std::size_t k = 0; k < step.size(); ++k) step[k] = std::exp(-voice.partials[k].decay / kSampleRate);
    std::vector<float> level(voice.partials.size());
    bool harmonicOnly = true;
    int maxHarmonic = 1;
    for (const Partial& p : voice.partials) {
        // The fast path below uses the ratio as a table index, so it needs whole ratios from 1 to
        // 16. One partial such as the bell's 2.76 sends the whole voice down the slower path.
        harmonicOnly = harmonicOnly && p.ratio >= 1.0f && p.ratio == std::floor(p.ratio) && p.ratio <= 16.0f;
        maxHarmonic = std::max(maxHarmonic, static_cast<int>(p.ratio));
    }
    std::vector<double> harmonic(static_cast<std::size_t>(maxHarmonic) + 2);
    for (int copy = 0; copy < copies; ++copy) {
        // The second copy is sharp by `detune` cents: 7 cents turns 440 Hz into about 441.8, a
        // beat of nearly two a second.
        const float baseHz = hz * (copy == 0 ? 1.0f : std::pow(2.0f, voice.detune / 1200.0f));
        const float gain = amp / static_cast<float>(copies);
        // The loop below wears the levels down, so each copy starts from fresh ones.
        for (std::size_t k = 0; k < level.size(); ++k) level[k] = voice.partials[k].amp;
        double phase = 0.0;
        for (long n = 0; n < count; ++n) {
            const float time = static_cast<float>(n) / kSampleRate;
            const float left = static_cast<float>(count - n) / kSampleRate;
            // The lower of the two ramps wins. A 0.5 s pad note has its release cut to 0.25 s and,
            // with an attack of 0.45 s, peaks at about 0.71. The 1e-4 floors prevent division by
            // zero.
            const float env = std::min({1.0f, time / std::max(voice.attack, 1e-4f), left / std::max(release, 1e-4f)});
            double hzNow = baseHz;
            if (bendSemitones != 0.0f) hzNow *= std::pow(2.0, bendSemitones * time / duration / 12.0);
            if (voice.vibratoDepth > 0.0f) hzNow *= 1.0 + voice.vibratoDepth * std::sin(kTwoPi * voice.vibratoHz * time);
            // Adding up the phase keeps the wave unbroken while the frequency changes; computing
            // it from time alone would make it jump.
            phase += kTwoPi * hzNow / kSampleRate;
            float sum = 0.0f;
            if (harmonicOnly) {
                // sin(k x) for every whole k from one sin/cos pair:
                // sin(k x) = 2 cos(x) sin((k-1) x) - sin((k-2) x).
                const double s1 = std::sin(phase);
                const double twoCos = 2.0 * std::cos(phase);
                double prev = 0.0;
                double cur = s1;
                for (int k = 1; k <= maxHarmonic; ++k) {
                    harmonic[static_cast<std::size_t>(k)] = cur;
                    const double next = twoCos * cur - prev;
                    prev = cur;
                    cur = next;
                }
                for (std::size_t k = 0; k < level.size(); ++k) {
                    const auto index = static_cast<std::size_t>(voice.partials[k].ratio);
                    sum += level[k] * static_cast<float>(harmonic[index]);
                    level[k] *= step[k];
                }
            } else {
                for (std::size_t k = 0; k < level.size(); ++k) {
                    // Partials too faint to hear skip the costly sine.
                    if (level[k] >= 1e-5f) sum += level[k] * static_cast<float>(std::sin(phase * voice.partials[k].ratio));
                    level[k] *= step[k];
                }
            }
            t.add(first + n, gain * env * sum);
        }
    }
}

void addSweep(Track& t, double start, double duration, float hz0, float hz1, float amp, float decay) {
    const long first = toSamples(start);
    const long count = toSamples(duration);
    double phase = 0.0;
    for (long n = 0; n < count; ++n) {
        const float time = static_cast<float>(n) / kSampleRate;
        const float frac = static_cast<float>(n) / static_cast<float>(count);
        // Equal times give equal pitch ratios: from 160 to 40 Hz, the halfway point is 80. Both
        // frequencies must be above zero.
        const float hz = hz0 * std::pow(hz1 / hz0, frac);
        phase += kTwoPi * hz / kSampleRate;
        // A 1 ms rise keeps the start from clicking.
        const float env = std::min(1.0f, time / 0.001f) * std::exp(-decay * time) * std::min(1.0f, (1.0f - frac) * 20.0f);
        t.add(first + n, amp * env * static_cast<float>(std::sin(phase)));
    }
}

void addNoise(Track& t, double start, double duration, float amp, float decay, float lowpassHz, float highpassHz,
              std::uint32_t seed) {
    const long first = toSamples(start);
    const long count = toSamples(duration);
    Rng rng(seed);
    const float lp = lowpassHz > 0 ? onePole(lowpassHz) : 1.0f;
    const float hp = highpassHz > 0 ? onePole(highpassHz) : 0.0f;
    float low = 0.0f;
    float rumble = 0.0f;
    for (long n = 0; n < count; ++n) {
        const float time = static_cast<float>(n) / kSampleRate;
        const float white = rng.uniform(-1.0f, 1.0f);
        // `low` follows the noise and `rumble` follows `low`; their difference is what lies
        // between the two corners. With the filters off, lp = 1 passes the noise through and hp =
        // 0 leaves `rumble` at zero.
        low += lp * (white - low);
        rumble += hp * (low - rumble);
        const float frac = static_cast<float>(n) / static_cast<float>(count);
        // The last factor stays at 1 until the final 5% of the length, then falls to silence.
        const float env = std::min(1.0f, time / 0.0005f) * std::exp(-decay * time) * std::min(1.0f, (1.0f - frac) * 20.0f);
        t.add(first + n, amp * env * (low - rumble));
    }
}

// The order matters: the DC blocker runs before the fades, so the clip still ends at zero, and the
// peak is measured last, on what will be heard.
Pcm finishClip(const Track& t, float peakDb, double fadeSeconds) {
    std::vector<float> x = t.data;
    // DC blocker (corner around 25 Hz): thumps and sweeps leave a small
    // offset that would otherwise show up as a pop when the clip stops.
    float prevIn = 0.0f;
    float prevOut = 0.0f;
    for (float& v : x) {
        const float out = v - prevIn + 0.9965f * prevOut;
        prevIn = v;
        prevOut = out;
        v = out;
    }
    const std::size_t fadeIn = std::min<std::size_t>(x.size(), static_cast<std::size_t>(toSamples(0.002)));
    for (std::size_t i = 0; i < fadeIn; ++i) x[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    const std::size_t fadeOut = std::min<std::size_t>(x.size(), static_cast<std::size_t>(toSamples(fadeSeconds)));
    for (std::size_t i = 0; i < fadeOut; ++i) {
        const double frac = static_cast<double>(i) / static_cast<double>(fadeOut - 1);  // 0 .. 1, last sample = 1
        // Half a cosine: 1 at the start of the fade, 0.5 midway and 0 on the last sample, with no
        // sharp corner at either end.
        x[x.size() - fadeOut + i] *= static_cast<float>(0.5 + 0.5 * std::cos(frac * kTwoPi * 0.5));
    }
    return Pcm{quantise(x, peakDb)};
}

// The DC blocker of finishClip would not do here: it starts from rest at the first sample, so the
// end would no longer meet the start.
Pcm finishLoop(const Track& t, float peakDb) {
    std::vector<float> x = t.data;
    const double mean = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
    for (float& v : x) v -= static_cast<float>(mean);
    return Pcm{quantise(x, peakDb)};
}

}  // namespace assetgen
