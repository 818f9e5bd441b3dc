#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Pcm.h"

namespace assetgen {

// Both writers return an empty string on success and a human-readable
// reason on failure, so the caller can put the file name in front of it.
std::string writePng(const Image& image, const std::string& path);

// Complete RIFF/WAVE file (PCM, mono, 16-bit, kSampleRate) as bytes.
std::vector<std::uint8_t> encodeWav(const Pcm& pcm);
std::string writeWav(const Pcm& pcm, const std::string& path);

}  // namespace assetgen
