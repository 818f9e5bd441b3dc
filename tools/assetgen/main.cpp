// Generates the game's pictures and sounds: `assetgen OUTDIR`.
// The build runs this so no binary art has to live in the repository.
#include <iostream>

#include "AssetCatalog.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: assetgen OUTDIR\n";
        return 1;
    }
    return assetgen::generateAssets(argv[1], std::cout, std::cerr);
}
