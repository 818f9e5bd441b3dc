#pragma once

#include "Canvas.h"

namespace assetgen {

// 270x480 backdrop: deep blue at the top fading to light cyan, with faint
// distant hills along the bottom. Opaque.
Image makeSky();
// 270x480 the same sky without its hills, and 540x100 the hills alone on
// transparency: the hills stand in the world and fall away as the view climbs.
Image makeDaySky();
Image makeHills();
// 270x480 scattered white stars on transparency, for the night sky.
Image makeStars();

// 256x128 puffy white cloud with soft transparent edges.
Image makeCloud();

// 512x128 ground slab: grass on top, earth and stones below. Repeats
// seamlessly when laid side by side.
Image makePlatform();

}  // namespace assetgen
