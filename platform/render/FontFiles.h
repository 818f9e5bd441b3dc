#pragma once

#include <string>

namespace cs {

// The two font files texts are drawn with, found where the game is rather
// than at a path of one system. The first place that has them wins:
//   <assetsDir>/font.ttf, one face for both;
//   <assetsDir>/fonts/DejaVuSans.ttf and DejaVuSans-Bold.ttf (the browser
//   build ships its fonts there);
//   fontconfig's files for "DejaVu Sans" and "DejaVu Sans:bold" (a desktop),
//   or its nearest match when DejaVu is not installed.
// Either path is "" when nothing was found.
struct FontFiles {
    std::string regular;
    std::string bold;

    static FontFiles find(const std::string& assetsDir);
    // What find() looked at, for a warning when nothing was found.
    static std::string placesLookedAt(const std::string& assetsDir);
};

}  // namespace cs
