#pragma once

#include <map>
#include <string>
#include <vector>

namespace cs {

// The scenes the game knows: one per data/scenes/<Name>.json, named by the
// file's stem. Scene names are never turned into paths; every lookup goes
// through this map, so a name from anywhere else can only pick a listed file.
class SceneCatalog {
public:
    // Lists <dataDir>/scenes/*.json; a missing folder gives an empty catalogue.
    explicit SceneCatalog(const std::string& dataDir);

    // Sorted.
    const std::vector<std::string>& names() const { return names_; }
    // The file of a scene, or null if there is no scene of that name.
    const std::string* pathOf(const std::string& name) const;

private:
    std::vector<std::string> names_;
    std::map<std::string, std::string> paths_;
};

}  // namespace cs
