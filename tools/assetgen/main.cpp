// Generates the game's pictures and sounds: `assetgen OUTDIR`; the web
// page's home-screen icons: `assetgen --web-icons OUTDIR`.
// The build runs this so no binary art has to live in the repository.
#include <iostream>
#include <string>

#include "AssetCatalog.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--web-icons")
        return assetgen::generateAssets(assetgen::webIcons(), argv[2], std::cout, std::cerr);
    if (argc != 2) {
        std::cerr << "usage: assetgen OUTDIR | assetgen --web-icons OUTDIR\n";
        return 1;
    }
    return assetgen::generateAssets(argv[1], std::cout, std::cerr);
}
