// Generates the game's pictures and sounds: `assetgen OUTDIR`; the web
// page's home-screen icons: `assetgen --web-icons OUTDIR`.
// The build runs this so no binary art has to live in the repository.
// By hand, to check the pictures for colour-blind players:
//   assetgen --colour-vision OUTDIR           the crate skins under each dichromacy
//   assetgen --simulate KIND IN.png OUT.png   any picture (a screenshot) under one
#include <iostream>
#include <string>

#include "AssetCatalog.h"
#include "ColourVision.h"

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--web-icons" && argc == 3)
        return assetgen::generateAssets(assetgen::webIcons(), argv[2], std::cout, std::cerr);
    if (first == "--colour-vision" && argc == 3)
        return assetgen::writeColourVisionSheets(argv[2], std::cout, std::cerr);
    if (first == "--simulate" && argc == 5)
        return assetgen::simulateFile(argv[2], argv[3], argv[4], std::cerr);
    if (argc != 2 || first.rfind("--", 0) == 0) {
        std::cerr << "usage: assetgen OUTDIR | --web-icons OUTDIR | --colour-vision OUTDIR | --simulate KIND IN.png OUT.png\n";
        return 1;
    }
    return assetgen::generateAssets(argv[1], std::cout, std::cerr);
}
