#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameClasses.h"
#include "platform/base/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/data/SceneCatalog.h"
#include "platform/data/SceneLoader.h"

namespace cs::test {

// The shipped scene files as the loader reads them, with the shipped
// templates: for tests that look at what the files lay out, not at play.
class ShippedScenes : public ::testing::Test {
protected:
    ShippedScenes()
    {
        registerGameClasses();
        rt.log().setEcho(false);
        EXPECT_EQ(SceneLoader::loadTemplates((std::filesystem::path(data) / "templates.json").string(), rt.templates()),
                  "");
    }
    LoadedScene load(const std::string& name)
    {
        LoadedScene scene;
        EXPECT_EQ(SceneLoader::loadScene(*catalog.pathOf(name), rt.templates(), scene), "") << name;
        return scene;
    }

    Runtime rt;
    std::string data = findDataDir();
    SceneCatalog catalog{data};
};

}  // namespace cs::test
