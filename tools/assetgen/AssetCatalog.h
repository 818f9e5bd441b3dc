#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Pcm.h"

namespace assetgen {

// One output file. Exactly one of the two makers is set; the extension of
// `file` matches it (.png for pictures, .wav for sounds).
struct Asset {
    std::string file;
    std::function<Image()> picture;
    std::function<Pcm()> sound;
};

// Everything the game loads, in the order it is written.
const std::vector<Asset>& allAssets();

// Writes every asset into `outDir` (created if missing). Prints one line per
// written file to `out`. On the first failure prints a message naming the
// file to `err` and returns 1; returns 0 when everything was written.
int generateAssets(const std::filesystem::path& outDir, std::ostream& out, std::ostream& err);
// The same for any list of assets.
int generateAssets(const std::vector<Asset>& assets, const std::filesystem::path& outDir, std::ostream& out,
                   std::ostream& err);

// The web page's home-screen icons (not loaded by the game, so not packed
// with its data): written by `assetgen --web-icons OUTDIR`.
const std::vector<Asset>& webIcons();

}  // namespace assetgen
