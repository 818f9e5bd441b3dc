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

// Pictures and sounds named in data files are relative names inside the assets
// folder ("crate01.png", "music/menu.ogg"). Returns "" for such a name (or an
// empty one, which names nothing), else what is wrong, for a message that
// starts with the field: an absolute path or a ".." step could reach any file.
std::string assetNameFault(const std::string& field, const std::string& name);

}  // namespace cs
