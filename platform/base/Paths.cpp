/*
 * Finds the data and assets folders by trying candidates in order, those beside the binary first,
 * and taking the first that holds a marker file. An environment override is returned as given,
 * without looking for the marker. Names from data files are judged separately, by their text
 * alone, without touching the disk.
 */
#include "platform/base/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace cs {

namespace fs = std::filesystem;

namespace {

std::string firstExisting(const std::vector<fs::path>& candidates, const char* marker)
{
    for (const auto& c : candidates) {
        // With an error code, a candidate that cannot be examined counts as absent instead of
        // throwing.
        std::error_code ec;
        if (!c.empty() && fs::exists(c / marker, ec))
            return fs::weakly_canonical(c, ec).string();
    }
    return "";
}

std::vector<fs::path> besideBinary(const char* folder)
{
    std::vector<fs::path> out;
    const std::string exe = executableDir();
    if (!exe.empty()) {
        // A binary in /opt/game/bin gives /opt/game/bin/data, /opt/game/data and
        // /opt/game/share/cratestack/data, in that order.
        fs::path dir(exe);
        out.push_back(dir / folder);
        out.push_back(dir.parent_path() / folder);
        out.push_back(dir.parent_path() / "share" / "cratestack" / folder);
    }
    return out;
}

}  // namespace

std::string executableDir()
{
    std::error_code ec;
    // Where this link cannot be read the folder is unknown, and besideBinary() offers no
    // candidates.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? "" : exe.parent_path().string();
}

std::string findDataDir()
{
    if (const char* env = std::getenv("CRATESTACK_DATA"); env && *env)
        return env;
    auto candidates = besideBinary("data");
    candidates.push_back(fs::path(CS_INSTALL_SHARE) / "data");
    candidates.push_back(fs::path(CS_SOURCE_DIR) / "data");
    return firstExisting(candidates, "templates.json");
}

std::string findAssetsDir()
{
    if (const char* env = std::getenv("CRATESTACK_ASSETS"); env && *env)
        return env;
    auto candidates = besideBinary("assets");
    candidates.push_back(fs::path(CS_INSTALL_SHARE) / "assets");
    candidates.push_back(fs::path(CS_BUILD_DIR) / "assets");
    return firstExisting(candidates, "crate_default.png");
}

std::string assetNameFault(const std::string& field, const std::string& name)
{
    if (name.empty())
        return "";
    if (name.find('\0') != std::string::npos)
        return "field '" + field + "': a name with a NUL character is not a name inside the assets folder";
    const std::string problem = "field '" + field + "': \"" + name + "\" is not a name inside the assets folder";
    const bool driveLetter = name.size() >= 2 && name[1] == ':';
    if (name.front() == '/' || name.front() == '\\' || driveLetter)
        return problem + " (an absolute path)";
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = name.find_first_of("/\\", start);
        // Compares whole steps between slashes of either kind, so "a/../b" is refused while
        // "a..b.png" passes.
        if (name.compare(start, (end == std::string::npos ? name.size() : end) - start, "..") == 0)
            return problem + " (it climbs out with '..')";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return "";
}

}  // namespace cs
