/*
 * Runs the data folder's JSON files through the loaders and collects the messages they return,
 * going on after a fault so that one run covers the whole folder. Templates come first, because
 * the scenes are loaded against the object that holds them; the scenes and the ad settings follow.
 * Paths handled so far are kept in a set, and the JSON files left over get a plain check at the
 * end. An empty result means no problem was found.
 */
#include "platform/data/DataCheck.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/data/AdConfigLoader.h"
#include "platform/core/Runtime.h"
#include "platform/data/SceneCatalog.h"
#include "platform/data/SceneLoader.h"

namespace cs {

namespace {

namespace fs = std::filesystem;

// Every *.json below dataDir that is not one of `checked`, sorted.
std::vector<std::string> otherJsonFiles(const std::string& dataDir, const std::set<fs::path>& checked)
{
    std::vector<std::string> files;
    std::error_code ec;
    // An error, such as a missing folder, ends the walk without throwing, and the files found up
    // to then are returned.
    for (fs::recursive_directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->path().extension() == ".json" && it->is_regular_file(typeError) &&
            checked.count(it->path().lexically_normal()) == 0)
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> checkData(const std::string& dataDir)
{
    std::vector<std::string> problems;
    auto report = [&problems](std::string message) {
        if (!message.empty())
            problems.push_back(std::move(message));
    };

    // The classes the files name must each have one name of their own.
    for (const std::string& clash : ClassRegistry::instance().problems())
        report("classes: " + clash);

    const fs::path templatesFile = fs::path(dataDir) / "templates.json";
    GameObject runWide("Templates");
    report(SceneLoader::loadTemplates(templatesFile.string(), runWide));
    std::set<fs::path> checked{templatesFile.lexically_normal()};

    SceneCatalog catalog(dataDir);
    if (catalog.names().empty())
        report((fs::path(dataDir) / "scenes").string() + ": no scene files (*.json)");
    for (const std::string& name : catalog.names()) {
        const std::string& path = *catalog.pathOf(name);
        LoadedScene scene;
        report(SceneLoader::loadScene(path, runWide, scene));
        checked.insert(fs::path(path).lexically_normal());
    }

    // The ad network's settings, read as the game reads them.
    const fs::path adsFile = fs::path(dataDir) / "ads.json";
    AdConfig ads;
    report(AdConfigLoader::load(adsFile.string(), ads));
    // Added even if loading failed, so that the file isn't checked a second time below.
    checked.insert(adsFile.lexically_normal());

    for (const std::string& path : otherJsonFiles(dataDir, checked))
        report(SceneLoader::checkJsonFile(path));
    return problems;
}

}  // namespace cs
