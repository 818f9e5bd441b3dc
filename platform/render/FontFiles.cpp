#include "platform/render/FontFiles.h"

#include <filesystem>

#ifdef CS_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace cs {

namespace {

// Debian's fonts-dejavu-core.
constexpr const char* kPackagedFontsDir = "/usr/share/fonts/truetype/dejavu";

bool isFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

#ifdef CS_HAVE_FONTCONFIG
// The file fontconfig picks for a pattern such as "DejaVu Sans:bold".
std::string matchedFile(FcConfig* config, const char* name)
{
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (pattern == nullptr)
        return file;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

FontFiles systemFonts()
{
    // Asked once per run: every renderer (a window, each screenshot) gets
    // the same answer, and loading the font list is not free.
    static const FontFiles found = [] {
        FontFiles files;
        if (FcConfig* config = FcInitLoadConfigAndFonts()) {
            files.regular = matchedFile(config, "DejaVu Sans");
            files.bold = matchedFile(config, "DejaVu Sans:bold");
            FcConfigDestroy(config);
        }
        return files;
    }();
    return found;
}
#endif

}  // namespace

FontFiles FontFiles::find(const std::string& assetsDir)
{
    const std::string own = assetsDir + "/font.ttf";
    if (isFile(own))
        return {own, own};
    const FontFiles shipped{assetsDir + "/fonts/DejaVuSans.ttf", assetsDir + "/fonts/DejaVuSans-Bold.ttf"};
    if (isFile(shipped.regular) && isFile(shipped.bold))
        return shipped;
    // Where the fonts package the game depends on puts them: asking
    // fontconfig first loads its whole configuration and font list (about
    // 6 ms of the start-up, beside the window being made) to name these files.
    const FontFiles packaged{std::string(kPackagedFontsDir) + "/DejaVuSans.ttf",
                             std::string(kPackagedFontsDir) + "/DejaVuSans-Bold.ttf"};
    if (isFile(packaged.regular) && isFile(packaged.bold))
        return packaged;
#ifdef CS_HAVE_FONTCONFIG
    FontFiles system = systemFonts();
    if (isFile(system.regular) && isFile(system.bold))
        return system;
#endif
    return {};
}

std::string FontFiles::placesLookedAt(const std::string& assetsDir)
{
    std::string places = assetsDir + "/font.ttf, " + assetsDir + "/fonts/, " + kPackagedFontsDir + "/";
#ifdef CS_HAVE_FONTCONFIG
    places += ", fontconfig's DejaVu Sans";
#endif
    return places;
}

}  // namespace cs
