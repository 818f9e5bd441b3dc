#pragma once

namespace cs {

// The portrait reference canvas the screen is laid out on. UI positions,
// pointer positions, ad rectangles and the window's logical size are all in
// its pixels (origin top-left, y down); a window of another shape shows it
// letterboxed. The default window is this size too.
inline constexpr int kCanvasWidth = 540;
inline constexpr int kCanvasHeight = 960;

}  // namespace cs
