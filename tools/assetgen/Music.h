#pragma once

#include "Pcm.h"

namespace assetgen {

constexpr int kMusicBpm = 100;
constexpr int kMusicBeatsPerBar = 4;
constexpr int kMusicBars = 12;  // I-V-vi-IV three times

// Loop length in samples: exactly kMusicBars bars, so a player restarting
// it stays on the beat.
long musicLoopSamples();

// Background loop in C major: pad, plucked melody, bass, kick and hi-hat.
// The end joins the start without a gap or click.
Pcm makeMusicLoop();

}  // namespace assetgen
