#include "Sounds.h"

#include "Noise.h"
#include "Synth.h"

namespace assetgen {

Pcm makeCoinSound() {
    Track t = Track::ofSeconds(0.25);
    Voice ding;
    ding.partials = {{1, 1.0f, 9.0f}, {2, 0.35f, 14.0f}, {3, 0.12f, 22.0f}, {4, 0.05f, 30.0f}};
    ding.attack = 0.002f;
    // B5 then E6: the classic rising fourth of a pickup.
    addTone(t, 0.0, 0.09, midiToHz(83), 0.7f, ding);
    addTone(t, 0.07, 0.18, midiToHz(88), 0.8f, ding);
    return finishClip(t, kPeakDb, 0.04);
}

Pcm makeLandSound() {
    Track t = Track::ofSeconds(0.2);
    // Body of the thump, a falling low sine...
    addSweep(t, 0.0, 0.2, 170.0f, 55.0f, 1.0f, 20.0f);
    // ...the scrape of wood on wood...
    addNoise(t, 0.0, 0.12, 0.55f, 45.0f, 900.0f, 80.0f, 7);
    // ...and the hollow ring of the board.
    Voice board;
    board.partials = {{1, 1.0f, 55.0f}, {2.3f, 0.4f, 80.0f}};
    board.attack = 0.001f;
    addTone(t, 0.0, 0.1, 420.0f, 0.25f, board);
    return finishClip(t, kPeakDb, 0.03);
}

Pcm makeCrashSound() {
    Track t = Track::ofSeconds(0.6);
    addSweep(t, 0.0, 0.35, 140.0f, 38.0f, 1.0f, 9.0f);
    addNoise(t, 0.0, 0.6, 0.6f, 6.0f, 2400.0f, 60.0f, 11);
    // Debris: a handful of smaller knocks after the first impact.
    Rng rng(13);
    for (int i = 0; i < 6; ++i) {
        const double at = 0.05 + 0.07 * i + rng.uniform(0.0f, 0.04f);
        const float level = 0.6f - 0.07f * static_cast<float>(i);
        addSweep(t, at, 0.12, rng.uniform(150.0f, 260.0f), 60.0f, level, 30.0f);
        addNoise(t, at, 0.08, level * 0.7f, 50.0f, rng.uniform(1200.0f, 3000.0f), 200.0f, 100 + static_cast<std::uint32_t>(i));
    }
    return finishClip(t, kPeakDb, 0.12);
}

Pcm makeLostSound() {
    Track t = Track::ofSeconds(1.2);
    Voice sad;
    // Mostly odd harmonics: a hollow, muted-trumpet colour.
    sad.partials = {{1, 1.0f, 0.8f}, {2, 0.18f, 1.5f}, {3, 0.33f, 1.5f}, {5, 0.12f, 2.5f}};
    sad.attack = 0.025f;
    sad.release = 0.07f;
    sad.vibratoHz = 5.0f;
    sad.vibratoDepth = 0.004f;
    // G4, F#4, F4, the last one drooping further.
    addTone(t, 0.00, 0.32, midiToHz(67), 0.8f, sad);
    addTone(t, 0.32, 0.32, midiToHz(66), 0.8f, sad);
    addTone(t, 0.64, 0.56, midiToHz(65), 0.85f, sad, -0.6f);
    return finishClip(t, kPeakDb, 0.18);
}

Pcm makeWonSound() {
    Track t = Track::ofSeconds(1.5);
    Voice brass;
    for (int k = 1; k <= 7; ++k) {
        brass.partials.push_back({static_cast<float>(k), 1.0f / static_cast<float>(k), 1.0f + 0.5f * static_cast<float>(k)});
    }
    brass.attack = 0.015f;
    brass.release = 0.08f;
    brass.vibratoHz = 5.5f;
    brass.vibratoDepth = 0.002f;
    // C5 E5 G5 climbing to C6, then the whole C major chord rings out.
    const float steps[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) addTone(t, 0.11 * i, 0.24, midiToHz(steps[i]), 0.55f, brass);
    addTone(t, 0.33, 1.17, midiToHz(84), 0.6f, brass);
    for (float note : {72.0f, 76.0f, 79.0f}) addTone(t, 0.33, 1.17, midiToHz(note), 0.3f, brass);
    Voice sparkle = bellVoice();
    addTone(t, 0.36, 0.6, midiToHz(96), 0.15f, sparkle);
    addTone(t, 0.45, 0.6, midiToHz(100), 0.12f, sparkle);
    return finishClip(t, kPeakDb, 0.3);
}

Pcm makeClickSound() {
    Track t = Track::ofSeconds(0.05);
    Voice tick;
    tick.partials = {{1, 1.0f, 110.0f}, {2.7f, 0.3f, 160.0f}};
    tick.attack = 0.0005f;
    tick.release = 0.005f;
    addTone(t, 0.0, 0.05, 1800.0f, 0.8f, tick);
    addNoise(t, 0.0, 0.02, 0.35f, 350.0f, 0.0f, 2500.0f, 17);
    return finishClip(t, kPeakDb, 0.01);
}

Pcm makeGemSound() {
    Track t = Track::ofSeconds(0.4);
    const Voice bell = bellVoice();
    // E6, B6, E7 in quick succession, then a faint high shimmer.
    addTone(t, 0.00, 0.40, midiToHz(88), 0.6f, bell);
    addTone(t, 0.06, 0.34, midiToHz(95), 0.5f, bell);
    addTone(t, 0.12, 0.28, midiToHz(100), 0.45f, bell);
    addNoise(t, 0.1, 0.3, 0.05f, 9.0f, 0.0f, 7000.0f, 19);
    return finishClip(t, kPeakDb, 0.08);
}

Pcm makePerfectNote(int step) {
    Track t = Track::ofSeconds(0.35);
    Voice bell = bellVoice();
    // The C major scale from C6: step 0 is C6, step 7 the C an octave up.
    static const int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12};
    const int degree = kScale[step < 0 ? 0 : step > 7 ? 7 : step];
    addTone(t, 0.0, 0.35, midiToHz(static_cast<float>(84 + degree)), 0.7f, bell);
    addTone(t, 0.0, 0.25, midiToHz(static_cast<float>(96 + degree)), 0.12f, bell);
    return finishClip(t, kPeakDb, 0.08);
}

Pcm makeMissSound() {
    Track t = Track::ofSeconds(0.18);
    // A dull, short downward blip: not the landing's knock, not a note.
    addSweep(t, 0.0, 0.16, 330.0f, 180.0f, 0.8f, 18.0f);
    addNoise(t, 0.0, 0.05, 0.2f, 60.0f, 600.0f, 90.0f, 23);
    return finishClip(t, kPeakDb, 0.04);
}

// The release: a short rush of air, falling in pitch as the crate leaves the
// hook, so the tap is heard at once and not only the landing a second later.
Pcm makeDropSound() {
    Track t = Track::ofSeconds(0.22);
    addNoise(t, 0.0, 0.22, 0.5f, 14.0f, 1800.0f, 300.0f, 23);
    addSweep(t, 0.0, 0.16, 620.0f, 240.0f, 0.45f, 18.0f);
    return finishClip(t, kPeakDb, 0.05);
}

// A run of coin dings climbing a major arpeggio, brighter than one counted
// crate's coin: fifty coins at once.
Pcm makeRewardSound() {
    Track t = Track::ofSeconds(0.75);
    Voice ding;
    ding.partials = {{1, 1.0f, 8.0f}, {2, 0.35f, 13.0f}, {3, 0.12f, 20.0f}};
    ding.attack = 0.002f;
    const float notes[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i)
        addTone(t, 0.07 * i, 0.3, midiToHz(notes[i]), 0.55f + 0.05f * static_cast<float>(i), ding);
    addNoise(t, 0.3, 0.4, 0.04f, 6.0f, 0.0f, 6000.0f, 29);
    return finishClip(t, kPeakDb, 0.15);
}

// The till: a low knock of the drawer, then a two-bell chime.
Pcm makePurchaseSound() {
    Track t = Track::ofSeconds(0.6);
    addSweep(t, 0.0, 0.08, 220.0f, 110.0f, 0.6f, 40.0f);
    addNoise(t, 0.0, 0.05, 0.3f, 60.0f, 3000.0f, 400.0f, 31);
    const Voice bell = bellVoice();
    addTone(t, 0.06, 0.5, midiToHz(91), 0.6f, bell);
    addTone(t, 0.16, 0.44, midiToHz(96), 0.7f, bell);
    return finishClip(t, kPeakDb, 0.12);
}

}  // namespace assetgen
