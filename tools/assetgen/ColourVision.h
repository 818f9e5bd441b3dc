#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

// The three dichromacies, by the cone that is missing: red (protanopia),
// green (deuteranopia), blue (tritanopia).
enum class ColourVision { Protanopia, Deuteranopia, Tritanopia };

inline constexpr ColourVision kAllColourVisions[] = {ColourVision::Protanopia, ColourVision::Deuteranopia,
                                                     ColourVision::Tritanopia};

// "protanopia", "deuteranopia", "tritanopia".
const char* nameOf(ColourVision vision);
std::optional<ColourVision> colourVisionNamed(const std::string& name);

// The picture as a person with that dichromacy sees it: the colour matrix
// of Machado, Oliveira and Fernandes (2009) at full severity, applied in
// linear light. Alpha is kept.
Image simulate(const Image& picture, ColourVision vision);

// The pictures side by side in rows of `columns`, `gap` pixels apart, on
// `background`; every cell is as big as the largest picture.
Image contactSheet(const std::vector<Image>& pictures, int columns, int gap, Color background);

// How far apart two equally sized pictures are in their pattern alone:
// each picture's lightness is brought to mean 0 and spread 1, then the
// mean absolute difference is taken (0: the same pattern in any colour).
float patternDistance(const Image& a, const Image& b);

// `assetgen --colour-vision OUTDIR`: the default crate and the twelve shop
// skins on one sheet as seen normally and under each dichromacy
// (skins_normal.png, skins_protanopia.png, ...). 0, or 1 after a message.
int writeColourVisionSheets(const std::string& outDir, std::ostream& out, std::ostream& err);
// `assetgen --simulate KIND IN.png OUT.png`: any picture (a screenshot of the
// game) as seen with that dichromacy. 0, or 1 after a message.
int simulateFile(const std::string& kind, const std::string& in, const std::string& outPath, std::ostream& err);

}  // namespace assetgen
