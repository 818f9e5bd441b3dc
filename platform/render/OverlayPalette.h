#pragma once

#include "platform/base/Vec3.h"

namespace cs {

// The colours shared by the screens drawn over the game (ad overlays, the
// save notice), so that they read as one family.
namespace overlay {
constexpr Color kNight{22, 26, 44, 255};
constexpr Color kGold{255, 205, 70, 255};
constexpr Color kWhite{255, 255, 255, 255};
}  // namespace overlay

}  // namespace cs
