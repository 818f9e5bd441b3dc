#pragma once

#include <string>

#include "Canvas.h"

namespace assetgen {

constexpr int kCrateSize = 128;
constexpr int kCrateSkinCount = 12;

// Skin 0 is the default pine crate, 1..kCrateSkinCount the shop skins. The
// picture covers the whole square because the crate's physics body is a
// full 1x1 box.
Image makeCratePicture(int skin);

// "crate_default.png" for skin 0, "crate01.png" ... "crate12.png" after.
std::string crateFileName(int skin);

}  // namespace assetgen
