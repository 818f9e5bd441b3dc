#pragma once

#include "Canvas.h"

namespace assetgen {

enum class ButtonColor { Orange, Blue, Green };

// 256x96 rounded button with a 3D lip; transparent outside the shape.
Image makeButton(ButtonColor color);

// 400x500 translucent dark panel with a light border, rounded corners.
Image makePanel();

// 48x48 pyramid of three little crates for the HUD.
Image makeBoxIcon();

// 256x256 desktop icon: a rounded tile of sky with a little stack of crates
// on a strip of ground and one more crate swinging in on its rope.
Image makeAppIcon();

// The same picture as a phone's home-screen icon, `pixels` square: a rounded
// tile on a clear ground (the browser's icon), or full bleed, opaque to every
// edge with the picture inside the middle circle, 80% across (a maskable icon, which the
// launcher cuts to its own shape, and Apple's, which it rounds itself).
enum class IconShape { RoundedTile, FullBleed };
Image makeHomeScreenIcon(int pixels, IconShape shape);

// 64x64 pickups.
Image makeCoin();
Image makeRuby();

// 128x128 white ring (tinted and grown where it is used): a perfect landing.
Image makeRing();
// 64x64 gold star; drawn grey where a star is not earned.
Image makeStar();

}  // namespace assetgen
