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

// 64x64 pickups.
Image makeCoin();
Image makeRuby();

}  // namespace assetgen
