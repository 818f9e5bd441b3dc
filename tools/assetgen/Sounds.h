#pragma once

#include "Pcm.h"

// Short game effects. All peak at kPeakDb and end in a fade to silence.
namespace assetgen {

Pcm makeCoinSound();   // bright two-note ding
Pcm makeLandSound();   // wooden knock when a crate lands
Pcm makeCrashSound();  // crates tumbling down
Pcm makeLostSound();   // sad descending phrase
Pcm makeWonSound();    // happy rising fanfare
Pcm makeClickSound();  // UI tick
Pcm makeGemSound();    // sparkly chime
Pcm makePerfectNote(int step);  // a bell note, `step` (0 to 7) degrees up the scale from C6
Pcm makeMissSound();   // short low blip: a streak has ended
Pcm makeDropSound();     // soft whoosh as a crate is let go
Pcm makeRewardSound();   // coins pouring in: the video's reward is paid
Pcm makePurchaseSound(); // register chime: a crate is bought

}  // namespace assetgen
