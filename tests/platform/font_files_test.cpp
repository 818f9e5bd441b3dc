#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/render/FontFiles.h"

namespace cs::test {
namespace {

namespace fs = std::filesystem;

// An assets folder holding the named files (their bytes do not matter here).
fs::path assetsWith(const std::vector<std::string>& files, const std::string& name)
{
    fs::path dir = fs::temp_directory_path() / ("cratestack-fonts-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "fonts");
    for (const std::string& file : files)
        std::ofstream(dir / file) << "font";
    return dir;
}

TEST(FontFiles, TheGamesOwnFontsComeFirstAndAHalfShippedPairIsNotUsed)
{
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string regular, bold;  // relative to the assets folder; "" for the system's
    };
    const Case cases[] = {
        {"own", {"font.ttf", "fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}, "font.ttf", "font.ttf"},
        {"shipped", {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}, "fonts/DejaVuSans.ttf",
         "fonts/DejaVuSans-Bold.ttf"},
        {"half", {"fonts/DejaVuSans.ttf"}, "", ""},
        {"none", {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = assetsWith(c.files, c.name);
        const FontFiles found = FontFiles::find(dir.string());
        if (!c.regular.empty()) {
            EXPECT_EQ(found.regular, (dir / c.regular).string());
            EXPECT_EQ(found.bold, (dir / c.bold).string());
        } else {
            // The desktop takes the fonts package the game depends on (found where it puts them,
            // or through fontconfig).
            EXPECT_EQ(fs::path(found.regular).filename(), "DejaVuSans.ttf");
            EXPECT_EQ(fs::path(found.bold).filename(), "DejaVuSans-Bold.ttf");
            EXPECT_TRUE(fs::is_regular_file(found.regular)) << found.regular;
        }
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace cs::test
