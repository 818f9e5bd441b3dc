#pragma once

#include <string>

namespace cs {

// Where the shipped level data and the generated assets are, wherever the
// binary was started from: beside the binary (build tree), in the install
// prefix's share folder, or in the source and build trees it was built from.
// CRATESTACK_DATA and CRATESTACK_ASSETS override the search.
std::string findDataDir();
std::string findAssetsDir();

// Folder of the running executable, or "" if unknown.
std::string executableDir();

}  // namespace cs
