/*
 * Lists the scene folder once, at construction, into a map from file stem to path, and answers
 * later lookups from that map alone.
 */
#include "platform/data/SceneCatalog.h"

#include <filesystem>
#include <system_error>

namespace cs {

SceneCatalog::SceneCatalog(const std::string& dataDir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A failed open or step sets ec and ends the loop, keeping the entries found so far.
    for (fs::directory_iterator it(fs::path(dataDir) / "scenes", ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        std::error_code typeError;
        if (file.extension() != ".json" || !it->is_regular_file(typeError))
            continue;
        paths_[file.stem().string()] = file.string();
    }
    for (const auto& [name, path] : paths_)
        names_.push_back(name);
}

const std::string* SceneCatalog::pathOf(const std::string& name) const
{
    auto it = paths_.find(name);
    return it == paths_.end() ? nullptr : &it->second;
}

}  // namespace cs
